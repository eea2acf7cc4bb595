/*
 * Writes, compiles, links and caches the programs that skin vertices and capture them through
 * transform feedback. A key of channels, bones per vertex, storage method and bone count
 * determines the vertex shader text, while one trivial fragment shader serves every program. A
 * lookup returns a pointer into the cache, and a failed build returns null and is not stored, so
 * the next request tries again. Clearing the cache deletes the GL objects and ends the life of
 * those pointers.
 */
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackPrograms.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
// A std::map keeps its entries in place as others are added, which lets callers hold pointers to
// them.
struct ProgramCache
{
    std::map<TransformFeedbackProgramKey, TransformFeedbackProgram> programs;
    GLuint fragmentShader = 0;
};

ProgramCache& Cache()
{
    static ProgramCache cache;
    return cache;
}

// OpenGL ES will not link a program without a fragment shader, even when just the captured
// vertices matter.
const char kFragmentText[] = "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\n"
                             "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";

/// At most 512 bytes of the shader's log.
std::string ShaderLog(GLuint shader)
{
    char log[512] = {};
    GLsizei length = 0;
    glGetShaderInfoLog(shader, sizeof(log), &length, log);
    // The length excludes the terminator and stays 0 if GL writes nothing, which gives an empty
    // string.
    return std::string(log, static_cast<size_t>(std::max(length, 0)));
}

// Returns 0 on failure, after logging and deleting the shader. The failure text is a format with
// one %s, which receives the log.
GLuint Compile(GLenum stage, const std::string& text, const char* failure)
{
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    ErrorString(FormatString(failure, ShaderLog(shader).c_str()));
    glDeleteShader(shader);
    return 0;
}

/// The three rows of bone idx from the bone storage, as a macro.
const char* MatrixSource(int kind)
{
    // Each macro stops inside an open mat4( that the caller closes with the fourth vector. The
    // bone's rows are passed as columns, so the matrix is transposed and must be applied as vector
    // * matrix.
    switch (kind)
    {
    case 1:
        return "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"
               "#define GET_MATRIX(idx) "
               "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    // Samples texel centres. Across, 0.166, 0.5 and 0.833 hit the three texels; down, bone 3 of 8
    // gives 3/8 + 1/16 = 0.4375, the middle of row 3 in a texture of max_bone_count rows.
    case 2:
        // Samplers default to low precision, which drivers may honour with
        // half floats: bone rows need full precision.
        return "uniform highp sampler2D bones;\n"
               "#define GET_MATRIX(idx) "
               "mat4("
               "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
               "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
               "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    default:
        return "uniform vec4 bones[max_bone_count*3];\n"
               "#define GET_MATRIX(idx) "
               "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    }
}
} // namespace

bool TransformFeedbackProgramKey::operator<(const TransformFeedbackProgramKey& other) const
{
    // All four fields take part because each changes the text, the captured outputs or the bone
    // setup; leaving one out would let different keys share a program.
    return std::tie(channelMask, bonesPerVertex, methodKind, boneCount) <
           std::tie(other.channelMask, other.bonesPerVertex, other.methodKind, other.boneCount);
}

std::string TransformFeedbackVertexText(const TransformFeedbackProgramKey& key)
{
    const bool normal = (key.channelMask & kSkinNormal) != 0;
    const bool tangent = (key.channelMask & kSkinTangent) != 0;
    std::string text = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(key.boneCount) +
                       ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
                       "const highp float half_texel = 0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normal)
        text += "in vec3 in_normal;\n";
    if (tangent)
        text += "in vec4 in_tangent;\n";
    // Any count other than 2 or 4 is treated as one bone per vertex: a single index and no
    // weights.
    if (key.bonesPerVertex == 2)
        text += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (key.bonesPerVertex == 4)
        text += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        text += "in int in_boneIndices;\n";
    // Declared whatever the mask says, because gl_Position is computed from it; the varyings set
    // before linking decide what is captured.
    text += "out vec3 out_pos;\n";
    if (normal)
        text += "out vec3 out_normal;\n";
    if (tangent)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    text += MatrixSource(key.methodKind);
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (key.bonesPerVertex == 2 || key.bonesPerVertex == 4)
    {
        // The first bone is applied without a test, the others only when their weight is above
        // zero. Weights of 0.7, 0.3, 0 and 0 thus fetch two matrices instead of four.
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n"
                "\tif(in_boneWeights[1] > 0.0)\n"
                "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (key.bonesPerVertex == 4)
            text += "\tif(in_boneWeights[2] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n "
                    "\tif(in_boneWeights[3] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
    }
    else
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 drops the bone's translation. The transformed w stays 0 too, so normalizing all
    // four components gives the same result as normalizing xyz.
    if (normal)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    // The tangent's own w is passed through unchanged.
    if (tangent)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                "in_tangent.w);\n";
    text += "}\n";
    return text;
}

const TransformFeedbackProgram* FindOrCreateTransformFeedbackProgram(const TransformFeedbackProgramKey& key)
{
    ProgramCache& cache = Cache();
    const auto found = cache.programs.find(key);
    if (found != cache.programs.end())
        return &found->second;
    if (cache.fragmentShader == 0)
    {
        cache.fragmentShader = Compile(GL_FRAGMENT_SHADER, kFragmentText,
                                       "ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s");
        if (cache.fragmentShader == 0)
            return nullptr;
    }
    TransformFeedbackProgram made;
    made.vertexShader = Compile(GL_VERTEX_SHADER, TransformFeedbackVertexText(key),
                                "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s");
    if (made.vertexShader == 0)
        return nullptr;
    made.program = glCreateProgram();
    glAttachShader(made.program, made.vertexShader);
    glAttachShader(made.program, cache.fragmentShader);
    // The order here is the order in the captured vertex, which the destination's layout has to
    // match: position, normal and tangent together take 3 + 3 + 4 floats, or 40 bytes.
    std::vector<const char*> varyings;
    if (key.channelMask & kSkinPosition)
        varyings.push_back("out_pos");
    if (key.channelMask & kSkinNormal)
        varyings.push_back("out_normal");
    if (key.channelMask & kSkinTangent)
        varyings.push_back("out_tangent");
    // Has to precede linking, since GL applies the list of captured outputs at link time.
    glTransformFeedbackVaryings(made.program, static_cast<GLsizei>(varyings.size()), varyings.data(),
                                GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(made.program);
    GLint linked = GL_FALSE;
    glGetProgramiv(made.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        char log[512] = {};
        GLsizei length = 0;
        glGetProgramInfoLog(made.program, sizeof(log), &length, log);
        ErrorString(FormatString("ERROR: Unable to link Transform Feedback shader! Error: \n%s",
                                 std::string(log, static_cast<size_t>(std::max(length, 0))).c_str()));
        // The shared fragment shader is kept, as other programs use it.
        glDeleteProgram(made.program);
        glDeleteShader(made.vertexShader);
        return nullptr;
    }
    if (key.methodKind == 1)
    {
        // For this kind the field holds a block index, not a uniform location. The lookup takes
        // the block's name, MtxBlock, rather than its instance name, Matrices.
        made.bonesLocation = static_cast<GLint>(glGetUniformBlockIndex(made.program, "MtxBlock"));
        glUniformBlockBinding(made.program, static_cast<GLuint>(made.bonesLocation), 0);
    }
    else
    {
        made.bonesLocation = glGetUniformLocation(made.program, "bones");
        if (key.methodKind == 2)
        {
            // glUniform1i writes to the current program, so this one is made current first,
            // through the state record so that it stays in step with GL. The sampler reads unit 0,
            // where the texture method binds its texture.
            GetGLProgramState().SetCurrentProgram(made.program);
            glUniform1i(made.bonesLocation, 0);
        }
    }
    // Inputs the text does not declare get -1, such as in_normal without the normal channel or
    // in_boneWeights with one bone per vertex.
    made.vertexLocation = glGetAttribLocation(made.program, "in_vertex");
    made.normalLocation = glGetAttribLocation(made.program, "in_normal");
    made.tangentLocation = glGetAttribLocation(made.program, "in_tangent");
    made.boneIndicesLocation = glGetAttribLocation(made.program, "in_boneIndices");
    made.boneWeightsLocation = glGetAttribLocation(made.program, "in_boneWeights");
    // Once per program, so the next draw's error state is its own.
    glGetError();
    // The address stays valid until ClearTransformFeedbackPrograms.
    return &cache.programs.emplace(key, made).first->second;
}

void ClearTransformFeedbackPrograms()
{
    ProgramCache& cache = Cache();
    for (auto& [key, program] : cache.programs)
    {
        // GL may give a deleted program's name to a new one, so a record still naming this program
        // as current must not outlive it.
        if (GetGLProgramState().GetCurrentProgram() == program.program)
            GetGLProgramState().Invalidate();
        glDeleteProgram(program.program);
        glDeleteShader(program.vertexShader);
    }
    cache.programs.clear();
    if (cache.fragmentShader != 0)
        glDeleteShader(cache.fragmentShader);
    // Zero makes the next lookup that misses compile the fragment shader again.
    cache.fragmentShader = 0;
}

size_t GetTransformFeedbackProgramCount()
{
    return Cache().programs.size();
}
