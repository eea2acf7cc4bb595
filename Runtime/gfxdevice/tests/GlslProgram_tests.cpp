// GLSL programs on Mesa's contexts of both levels: texts cut into stages,
// attributes and channels, uniforms into parameters, uploads through the
// uniform cache, fog variants, the failures, and the program-binary cache.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/GLSLAttributes.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/gles/GLSLProgramText.h"
#include "Runtime/gfxdevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/gfxdevice/gles/UniformCacheGLES.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/gfxdevice/programs/GpuProgramFactory.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"
#include "Runtime/gfxdevice/tests/FakePropertySheet.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using GfxDeviceTests::FakePropertySheet;
using GfxDeviceTests::GLContextTest;
using GfxDeviceTests::RecordingGfxDevice;

namespace
{
// Nested conditionals are counted, so the inner #endif belongs to X and stays in the body. The
// body begins with the line break after the opening line, while the text loses the block together
// with the line break after its #endif; after both cuts just "D\n" is left.
TEST(ExtractDefineBlock, NestedBlocksStayInTheBodyAndTheLineBreakGoes)
{
    std::string text = "#ifdef VERTEX\nA\n#ifdef X\nB\n#endif\n#endif\n#ifdef FRAGMENT\nC\n#endif\nD\n";
    const std::string vertex = ExtractDefineBlock("VERTEX", text);
    const std::string fragment = ExtractDefineBlock("FRAGMENT", text);
    EXPECT_EQ(vertex, "\nA\n#ifdef X\nB\n#endif\n");
    EXPECT_EQ(fragment, "\nC\n");
    EXPECT_EQ(text, "D\n");
    // The rest of the text followed by a body reads as one stage: the shared lines first, then the
    // stage's own.
    EXPECT_EQ(text + vertex, "D\n\nA\n#ifdef X\nB\n#endif\n");
}

TEST(ExtractDefineBlock, WithoutTheBlockOrItsEndNothingChanges)
{
    // The one #endif closes X, so VERTEX has no end. The result is empty and the text must stay
    // byte for byte as it was.
    std::string text = "#ifdef VERTEX\nA\n#ifdef X\nB\n#endif\n";
    EXPECT_EQ(ExtractDefineBlock("VERTEX", text), "");
    EXPECT_EQ(text, "#ifdef VERTEX\nA\n#ifdef X\nB\n#endif\n");
    EXPECT_EQ(ExtractDefineBlock("FRAGMENT", text), "");
    // Here the closing #endif has no line break after it, so the cut has to stop at the end of the
    // text.
    std::string last = "X\n#ifdef FRAGMENT\nC\n#endif";
    EXPECT_EQ(ExtractDefineBlock("FRAGMENT", last), "\nC\n");
    EXPECT_EQ(last, "X\n") << "a block that ends the text";
}

// GLSL wants #version before anything else and #extension before ordinary code, so the precision
// line cannot simply be put in front. The flag chooses highp when true and mediump when false.
TEST(FragmentPrecision, GoesAfterTheLeadingDirectives)
{
    EXPECT_EQ(InsertFragmentPrecision("#extension GL_OES_standard_derivatives : enable\nvoid main() {}\n", false),
              "#extension GL_OES_standard_derivatives : enable\nprecision mediump float;\nvoid main() {}\n");
    // Blank lines and indentation do not end the leading directives: the search passes the
    // indented #version, the empty line and the #define, and inserts before "out".
    EXPECT_EQ(InsertFragmentPrecision("\n  #version 300 es\n\n#define X 1\nout vec4 c;", true),
              "\n  #version 300 es\n\n#define X 1\nprecision highp float;\nout vec4 c;");
    EXPECT_EQ(InsertFragmentPrecision("void main() {}", false), "precision mediump float;\nvoid main() {}");
}

// The suffix of the Lod call becomes three spaces and that of the Grad call becomes ARB, so the
// replacements fit in place and nothing after them moves. GLSL allows spaces between a function's
// name and its parenthesis. Plain textureCube is left alone.
TEST(CubeLodWorkaround, RenamesKeepingTheLength)
{
    std::string source = "textureCubeLodEXT(s, v, 1.0) + textureCubeGradEXT(s, v, a, b) + textureCube(s, v)";
    EXPECT_TRUE(UsesCubeLodExtension(source));
    const size_t length = source.size();
    ReplaceCubeLodExtension(source);
    EXPECT_EQ(source, "textureCubeLod   (s, v, 1.0) + textureCubeGradARB(s, v, a, b) + textureCube(s, v)");
    EXPECT_EQ(source.size(), length);
    EXPECT_FALSE(UsesCubeLodExtension(source));
}

/// The GL answer for a uniform of the program.
Vector4f UniformValue(GLuint program, const char* name)
{
    // For a name the program does not have, the location is -1; GL then records an error and
    // writes nothing, so the result stays zero. GL writes as many floats as the uniform holds, so
    // this suits uniforms of up to four.
    Vector4f value(0, 0, 0, 0);
    glGetUniformfv(program, glGetUniformLocation(program, name), value.GetPtr());
    return value;
}

// Programs made here are really compiled and linked by the current context, while the textures,
// texture transforms and constant buffers they hand to the device are kept in the
// RecordingGfxDevice's lists for the tests to look at.
class GlslProgram : public GLContextTest
{
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        // Each test decides whether it wants the program-binary cache.
        ShutdownProgramBinaryCache();
        // The renderer has to match the context's level, as program texts are accepted or refused
        // by it: "!!GLES3" goes with level 3 and "!!GLES" with level 2.
        m_Device = std::make_unique<RecordingGfxDevice>(Level() >= 3 ? kGfxRendererOpenGLES30
                                                                     : kGfxRendererOpenGLES20);
    }
    void TearDown() override
    {
        // The device goes while its context is still current, the reverse of the order in SetUp.
        m_Device.reset();
        GLContextTest::TearDown();
    }

    /// The program of a text; the info keeps its parameters.
    std::unique_ptr<GlslGpuProgramGLES> Make(const std::string& text, GpuProgramCreateInfo& info)
    {
        // The caller of CreateGpuProgram owns the result, hence the unique_ptr. The cast is not
        // checked at run time; it relies on the tests passing GLSL texts of the device's level. A
        // null result stays null, which the tests check for.
        GpuProgram* program = m_Device->CreateGpuProgram(text, info);
        return std::unique_ptr<GlslGpuProgramGLES>(static_cast<GlslGpuProgramGLES*>(program));
    }
    std::string Textured() const { return GfxDeviceTests::ReadProgramFixture("textured", Level()); }
    /// A text of the level's kind from its parts: declarations shared by both stages go in common.
    std::string Program(const std::string& vertex, const std::string& fragment, const std::string& common = "") const
    {
        // Both stage parts must end in a line break, because the #endif is appended right behind
        // them and has to start its own line. _glesVertex is declared for the vertex part, and at
        // level 3 _glesFragColor for the fragment part, so a caller must not declare them again.
        const bool es3 = Level() >= 3;
        return std::string(es3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n") + common + "#ifdef VERTEX\n" +
               (es3 ? "in highp vec4 _glesVertex;\n" : "attribute highp vec4 _glesVertex;\n") + vertex +
               "#endif\n#ifdef FRAGMENT\n" + (es3 ? "out lowp vec4 _glesFragColor;\n" : "") + fragment + "#endif\n";
    }
    // GLSL ES 3.00 has no gl_FragColor, so level 3 writes to the output that Program declares.
    const char* FragColor() const { return Level() >= 3 ? "_glesFragColor" : "gl_FragColor"; }
    /// A fragment stage writing white.
    std::string WhiteFragment() const { return std::string("void main() { ") + FragColor() + " = vec4(1.0); }\n"; }

    std::unique_ptr<RecordingGfxDevice> m_Device;
};

TEST_P(GlslProgram, TheTexturedFixtureBindsItsAttributesUniformsAndSampler)
{
    GpuProgramCreateInfo info;
    auto program = Make(Textured(), info);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    const GLuint gl = program->GetGLProgram(kFogDisabled);
    ASSERT_NE(gl, 0u);
    // The driver does not pick these locations: position sits at 0 and the first texture
    // coordinate at 3, whichever attributes a program uses. Meshes can thus be fed the same way to
    // any program.
    EXPECT_EQ(glGetAttribLocation(gl, "_glesVertex"), 0);
    EXPECT_EQ(glGetAttribLocation(gl, "_glesMultiTexCoord0"), 3);

    const ChannelAssigns& channels = *info.GetChannelAssigns();
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompVertex), kShaderChannelVertex);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0), kShaderChannelTexCoord0);
    EXPECT_TRUE(channels.IsDirectlyWired());

    const GpuProgramParameters& params = *info.GetParameters();
    // _Tint is the one entry here: the matrix is recorded among the built-in parameters and the
    // sampler among the textures.
    ASSERT_EQ(params.GetValueParams().size(), 1u);
    const GpuProgramParameters::ValueParameter& tint = params.GetValueParams()[0];
    EXPECT_EQ(tint.m_Name, GetShaderPropertyID("_Tint"));
    EXPECT_EQ(tint.m_Index, glGetUniformLocation(gl, "_Tint"));
    EXPECT_EQ(tint.m_ColCount, 4);
    ASSERT_EQ(params.GetTextureParamCount(), 1);
    EXPECT_EQ(params.GetTextureParams()[0].m_Index, 0);
    EXPECT_EQ(params.GetTextureParams()[0].m_Dim, kTextureDimension2D);
    // Starting from -1 keeps a query that wrote nothing from passing as unit 0.
    GLint unit = -1;
    glGetUniformiv(gl, glGetUniformLocation(gl, "_MainTex"), &unit);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(params.GetBuiltinParams().mat[kInstanceMatrixMVP].gpuIndex, glGetUniformLocation(gl, "glstate_matrix_mvp"));
    const int mvp = params.GetBuiltinParams().mat[kInstanceMatrixMVP].gpuIndex;
    // Slots are indexed by uniform location, so the cache needs one more than the highest
    // location. With the matrix at 0 and _Tint at 1 that makes 2 slots.
    EXPECT_EQ(program->GetUniformCache(kFogDisabled).GetSlotCount(), std::max(tint.m_Index, mvp) + 1)
        << "the instance matrices are cached with the values";
    EXPECT_NE(program->GetVertexSource().find("gl_Position"), std::string::npos);
    // The stage's source is the text after its block was cut out, so the markers that divided the
    // stages must be gone.
    EXPECT_EQ(program->GetVertexSource().find("#ifdef"), std::string::npos);
}

TEST_P(GlslProgram, ApplyingUploadsThroughTheCacheAndBindsTheTexture)
{
    GpuProgramCreateInfo info;
    auto program = Make(Textured(), info);
    ASSERT_TRUE(program && program->IsSupported());
    GpuProgramParameters& params = *info.GetParameters();
    FakePropertySheet sheet;
    sheet.vectors[GetShaderPropertyID("_Tint")] = Vector4f(0.25f, 0.5f, 0.75f, 1);
    TexEnvData texture;
    texture.textureID = TextureID(55);
    texture.mipBias = -0.5f;
    texture.SetFlags(kTextureDimension2D, kTexGenDisabled, false);
    texture.matrix.SetScale(Vector3f(2, 2, 1));
    sheet.textures[GetShaderPropertyID("_MainTex")] = texture;
    // The buffer's size and layout come from this parameter list. PrepareValues fills it from the
    // sheet and ApplyProgram reads it back, so both must be given the same list.
    std::vector<uint8_t> buffer(params.GetValuesSize());
    params.PrepareValues(sheet, buffer.data(), buffer.data(), nullptr, nullptr);

    const GLuint gl = program->GetGLProgram(kFogDisabled);
    // The return value is the fog mode whose program was put to use, which need not be the one the
    // device asked for.
    EXPECT_EQ(program->ApplyProgram(params, buffer.data()), kFogDisabled);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), gl);
    EXPECT_EQ(UniformValue(gl, "_Tint"), Vector4f(0.25f, 0.5f, 0.75f, 1));
    // The program does not bind textures itself but passes them to the device, with the bias and
    // the matrix taken from the sheet's texture entry.
    ASSERT_EQ(m_Device->textures.size(), 1u);
    EXPECT_EQ(m_Device->textures[0].stage, kShaderStageFragment);
    EXPECT_EQ(m_Device->textures[0].texture, TextureID(55));
    EXPECT_EQ(m_Device->textures[0].bias, -0.5f);
    ASSERT_EQ(m_Device->transforms.size(), 1u);
    EXPECT_FALSE(m_Device->transforms[0].identity);
    EXPECT_EQ(m_Device->transforms[0].matrix[0], 2.0f);

    // Changed behind the cache's back, then applied again: the cache skips it.
    glUniform4f(glGetUniformLocation(gl, "_Tint"), 9, 9, 9, 9);
    program->ApplyProgram(params, buffer.data());
    EXPECT_EQ(UniformValue(gl, "_Tint"), Vector4f(9, 9, 9, 9));
    // The cache compares a new value with the one it last sent, not with what GL holds. (1, 0, 0,
    // 1) differs from the remembered tint and is uploaded, replacing the 9s. Code that sets
    // uniforms around the cache therefore leaves it with a stale idea of GL's state.
    sheet.vectors[GetShaderPropertyID("_Tint")] = Vector4f(1, 0, 0, 1);
    params.PrepareValues(sheet, buffer.data(), buffer.data(), nullptr, nullptr);
    program->ApplyProgram(params, buffer.data());
    EXPECT_EQ(UniformValue(gl, "_Tint"), Vector4f(1, 0, 0, 1));
}

TEST_P(GlslProgram, MatricesGoThroughTheCacheAsValuesDo)
{
    GpuProgramCreateInfo info;
    auto program = Make(Program("uniform highp mat4 _Warp;\nuniform highp mat3 _Turn;\n"
                                "void main() { gl_Position = _Warp * _glesVertex + vec4(_Turn * _glesVertex.xyz, 0.0); }\n",
                                WhiteFragment()),
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    const GLuint gl = program->GetGLProgram(kFogDisabled);
    // Uniform uploads go to the current program, so it has to be in use before the cache sends
    // anything.
    glUseProgram(gl);
    const GLint warp = glGetUniformLocation(gl, "_Warp");
    const GLint turn = glGetUniformLocation(gl, "_Turn");
    ASSERT_GE(warp, 0);
    ASSERT_GE(turn, 0);
    // GL writes 9 or 16 floats depending on the uniform, so the buffer is made for 16 and then cut
    // to the count that matters.
    auto read = [&](GLint location, int count) {
        std::vector<float> values(16, 0.0f);
        glGetUniformfv(gl, location, values.data());
        values.resize(static_cast<size_t>(count));
        return values;
    };
    // The three sets differ from one another both as 16 and as 9 floats: a is 1, 2, 3 and so on, b
    // is 0, 2, 4 and so on, and sneaked is all 7. Whatever is read back shows which upload came
    // last.
    std::vector<float> a(16), b(16), sneaked(16, 7.0f);
    for (int i = 0; i < 16; ++i)
    {
        a[static_cast<size_t>(i)] = static_cast<float>(i + 1);
        b[static_cast<size_t>(i)] = static_cast<float>(2 * i);
    }
    UniformCacheGLES cache;
    // This cache is apart from the program's own and starts without values, so the first SetMatrix
    // has to reach GL.
    cache.Create(std::max(warp, turn) + 1);
    struct Case
    {
        GLint location;
        int rows;
        int floats;
    };
    for (const Case& c : {Case{warp, 4, 16}, Case{turn, 3, 9}})
    {
        // The 3x3 case takes the first 9 floats, packed without padding: 1 to 9 from a, and 0 to
        // 16 in steps of 2 from b.
        const std::vector<float> first(a.begin(), a.begin() + c.floats), second(b.begin(), b.begin() + c.floats);
        cache.SetMatrix(c.location, c.rows, a.data());
        EXPECT_EQ(read(c.location, c.floats), first) << c.rows;
        cache.SetMatrix(c.location, c.rows, b.data());
        EXPECT_EQ(read(c.location, c.floats), second) << c.rows;
        // Changed behind the cache's back: the same value again is skipped, another one sent.
        if (c.rows == 4)
            glUniformMatrix4fv(c.location, 1, GL_FALSE, sneaked.data());
        else
            glUniformMatrix3fv(c.location, 1, GL_FALSE, sneaked.data());
        // b is what the cache last sent to this location, so nothing is uploaded and the 7s stay.
        cache.SetMatrix(c.location, c.rows, b.data());
        EXPECT_EQ(read(c.location, c.floats), std::vector<float>(static_cast<size_t>(c.floats), 7.0f)) << c.rows;
        // a was sent earlier, but just the latest value is remembered, so going back to it counts
        // as a change.
        cache.SetMatrix(c.location, c.rows, a.data());
        EXPECT_EQ(read(c.location, c.floats), first) << c.rows;
    }
    // Each location keeps its own: the 4x4 is still the one last sent to it.
    EXPECT_EQ(read(warp, 16), a);
}

TEST_P(GlslProgram, AProgramOfOnlyItsInstanceMatrixCachesIt)
{
    // Most sprite and text shaders read nothing else: a draw after draw of
    // the same matrix sent nothing new.
    GpuProgramCreateInfo info;
    auto program = Make(Program("uniform highp mat4 glstate_matrix_mvp;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n",
                                WhiteFragment()),
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    const GLuint gl = program->GetGLProgram(kFogDisabled);
    const int mvp = info.GetParameters()->GetBuiltinParams().mat[kInstanceMatrixMVP].gpuIndex;
    ASSERT_EQ(mvp, glGetUniformLocation(gl, "glstate_matrix_mvp"));
    // With no entry in the value list, the slot checked below can come from the built-in matrix
    // alone. A cache sized by the value list would have no room for it.
    ASSERT_TRUE(info.GetParameters()->GetValueParams().empty());
    // The program hands out its cache as const; the cast lets the test send through that very
    // cache and not a copy.
    UniformCacheGLES& cache = const_cast<UniformCacheGLES&>(program->GetUniformCache(kFogDisabled));
    ASSERT_GT(cache.GetSlotCount(), mvp);

    glUseProgram(gl);
    std::vector<float> sent(16, 2.0f), sneaked(16, 7.0f), read(16, 0.0f);
    cache.SetMatrix(mvp, 4, sent.data());
    glUniformMatrix4fv(mvp, 1, GL_FALSE, sneaked.data());
    // The cache remembers the 2s it sent, so the 7s written past it survive this call.
    cache.SetMatrix(mvp, 4, sent.data());
    glGetUniformfv(gl, mvp, read.data());
    EXPECT_EQ(read, sneaked) << "the same matrix again is not sent";
}

TEST_P(GlslProgram, EachFogModeGetsAVariantWithItsUniforms)
{
    GpuProgramCreateInfo info;
    auto program = Make(Textured(), info);
    ASSERT_TRUE(program && program->IsSupported());
    // A variant is a program linked on its own, and its uniforms may sit at other locations than
    // the main program's, so every mode gets a parameter list to itself.
    GpuProgramParameters variantParams[kFogModeCount];
    for (int mode = kFogLinear; mode < kFogModeCount; ++mode)
    {
        // Getting the asked mode back means the variant was built. A failed one answers
        // kFogDisabled.
        EXPECT_EQ(program->GetFogVariant(mode, variantParams[mode], &info), mode);
        const GLuint variant = program->GetGLProgram(mode);
        ASSERT_NE(variant, 0u) << mode;
        EXPECT_NE(variant, program->GetGLProgram(kFogDisabled));
        EXPECT_EQ(program->GetFogParamsLocation(mode), glGetUniformLocation(variant, "_velto_FogParams"));
        EXPECT_NE(program->GetFogColorLocation(mode), -1);
        EXPECT_EQ(variantParams[mode].GetStatus(), GpuProgramParameters::kStatusReady);
        EXPECT_NE(variantParams[mode].FindParam(GetShaderPropertyID("_Tint")), nullptr);
        // The fog uniforms are reached through their own locations and kept out of the parameter
        // list, so a property sheet has no entry through which to set them.
        EXPECT_EQ(variantParams[mode].FindParam(GetShaderPropertyID("_velto_FogParams")), nullptr);
    }
    EXPECT_EQ(program->GetFogVariant(kFogExp, variantParams[kFogExp], &info), kFogExp) << "made once";
    // kFogDisabled is a valid request too; it stands for the main program, which was linked when
    // the program was made.
    EXPECT_EQ(program->GetFogVariant(kFogDisabled, variantParams[0], &info), kFogDisabled);

    FakePropertySheet sheet;
    std::vector<uint8_t> buffer(variantParams[kFogExp].GetValuesSize());
    variantParams[kFogExp].PrepareValues(sheet, buffer.data(), buffer.data(), nullptr, nullptr);
    GfxFogParams fog;
    fog.mode = kFogExp;
    fog.density = 0.5f;
    fog.color = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    // The device's fog mode picks the program in ApplyProgram, so the list and buffer passed along
    // must be those of the same mode.
    m_Device->SetFog(fog);
    EXPECT_EQ(program->ApplyProgram(variantParams[kFogExp], buffer.data()), kFogExp);
    const GLuint variant = program->GetGLProgram(kFogExp);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), variant);
    const Vector4f params = UniformValue(variant, "_velto_FogParams");
    // The density is multiplied in before the upload: 0.5 gives about 0.6006 in x and 0.7213 in y.
    EXPECT_FLOAT_EQ(params.x, 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(params.y, 0.5f * 1.442695f);
    EXPECT_EQ(params.z, 0.0f);
    EXPECT_EQ(UniformValue(variant, "_velto_FogColor"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_P(GlslProgram, OnlyTheProgramOfTheFirstDrawsFogModeIsLinkedAndTheOthersTakeItsAttributeLocations)
{
    // A program built in the default way is the yardstick for the channels and attribute locations
    // below.
    GpuProgramCreateInfo reference;
    auto built = Make(Textured(), reference);
    ASSERT_TRUE(built && built->IsSupported());
    // Checked only: compiled to know it can run, nothing linked or read.
    for (int first : {int(kFogDisabled), int(kFogLinear), int(kFogExp2), GpuProgramCreateInfo::kCheckOnly})
    {
        GpuProgramCreateInfo info;
        // This must be set before the program is made, since creation decides by it what to link.
        info.m_FirstFogMode = first;
        auto program = Make(Textured(), info);
        ASSERT_TRUE(program && program->IsSupported()) << first;
        // Just the requested mode has a program. kCheckOnly equals none of the modes, so in that
        // round all of them must answer 0.
        for (int mode = kFogDisabled; mode < kFogModeCount; ++mode)
            EXPECT_EQ(program->GetGLProgram(mode) != 0, mode == first) << first << " " << mode;
        EXPECT_EQ(info.m_ParametersFogMode, first);
        // Meshes need the channels before anything is linked, so they have to be right even for a
        // program that was only checked.
        EXPECT_EQ(*info.GetChannelAssigns(), *reference.GetChannelAssigns()) << "what the meshes feed: " << first;
        if (first != GpuProgramCreateInfo::kCheckOnly)
        {
            // The list in the info is made ready before a lookup, while the lists GetFogVariant
            // fills already report kStatusReady.
            info.GetParameters()->MakeReady();
            EXPECT_NE(info.GetParameters()->FindParam(GetShaderPropertyID("_Tint")), nullptr) << first;
        }

        // Any other mode drawn later links then, with the same locations.
        const int later = first == kFogDisabled ? kFogExp : kFogDisabled;
        GpuProgramParameters params;
        // When the program started with a fog mode or as a check, asking for kFogDisabled links
        // the main program at this point.
        EXPECT_EQ(program->GetFogVariant(later, params, &info), later);
        EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusReady);
        EXPECT_NE(params.FindParam(GetShaderPropertyID("_Tint")), nullptr) << first;
        for (int i = 0; i < kGLSLAttributeCount; ++i)
        {
            const char* name = GetGLSLAttributes()[i].name;
            // A mesh's vertex layout must fit whichever mode is drawn, so locations may not shift
            // from one variant to the next. An attribute the text does not use gives -1 on both
            // sides and compares equal.
            EXPECT_EQ(glGetAttribLocation(program->GetGLProgram(later), name),
                      glGetAttribLocation(built->GetGLProgram(kFogDisabled), name))
                << name << " first " << first;
        }
    }
}

// With start 10 and end 20, z is -1 / (20 - 10) = -0.1 and w is 20 / (20 - 10) = 2. Distance * z +
// w then falls from 1 at distance 10 to 0 at distance 20.
TEST(FogParamsVector, LinearFogBetweenStartAndEnd)
{
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.density = 2;
    fog.start = 10;
    fog.end = 20;
    const Vector4f linear = ComputeFogParamsVector(fog);
    EXPECT_FLOAT_EQ(linear.z, -0.1f);
    EXPECT_FLOAT_EQ(linear.w, 2.0f);
    EXPECT_FLOAT_EQ(linear.x, 2 * 1.2011224f);
    // An end equal to the start would divide by zero. z and w become 0 instead, and the two
    // density terms are worked out as before.
    fog.end = 10;
    const Vector4f degenerate = ComputeFogParamsVector(fog);
    EXPECT_EQ(degenerate, Vector4f(2 * 1.2011224f, 2 * 1.442695f, 0, 0));
}

// GLSL ES 3.00 only: 1.00 has only the outputs the fog patch knows, and no uniform blocks.
using GlslProgramES3 = GlslProgram;

TEST_P(GlslProgramES3, AFogPatchThatFailsLeavesTheMainProgramForThatMode)
{
    testsupport::LogCapture log;
    GpuProgramCreateInfo info;
    // An output of its own name: the patch finds nothing to redirect.
    auto program = Make("!!GLES3\n#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
                        "void main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
                        "out lowp vec4 myColor;\nvoid main() { myColor = vec4(1.0); }\n#endif\n",
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    GpuProgramParameters params;
    // kFogDisabled tells the caller that the main program, with the main program's parameters, has
    // to draw for this mode.
    EXPECT_EQ(program->GetFogVariant(kFogLinear, params, &info), kFogDisabled);
    EXPECT_TRUE(log.Contains("failed to patch fog code into shader"));
    EXPECT_TRUE(program->HasFogVariantFailed(kFogLinear));
    log.Clear();
    // The failure is remembered for the mode, so asking again neither repeats the patch nor logs a
    // second time.
    EXPECT_EQ(program->GetFogVariant(kFogLinear, params, &info), kFogDisabled);
    EXPECT_EQ(log.Count(), 0u) << "never tried again";

    GfxFogParams fog;
    fog.mode = kFogLinear;
    m_Device->SetFog(fog);
    // The device asks for linear fog, but that variant has failed, so the main program is used.
    // The null buffer works because this text declares no uniforms and there are no values to
    // read.
    EXPECT_EQ(program->ApplyProgram(*info.GetParameters(), nullptr), kFogDisabled);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program->GetGLProgram(kFogDisabled));
}

TEST_P(GlslProgramES3, AFirstFogModeWhoseVariantFailsBuildsTheMainProgramForIt)
{
    testsupport::LogCapture log;
    GpuProgramCreateInfo info;
    // With a first mode set, the variant is attempted during creation, so the failure and the
    // fallback have both happened by the time Make returns.
    info.m_FirstFogMode = kFogLinear;
    auto program = Make("!!GLES3\n#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
                        "void main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
                        "out lowp vec4 myColor;\nvoid main() { myColor = vec4(1.0); }\n#endif\n",
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    EXPECT_TRUE(program->HasFogVariantFailed(kFogLinear));
    EXPECT_NE(program->GetGLProgram(kFogDisabled), 0u);
    EXPECT_EQ(info.m_ParametersFogMode, kFogLinear) << "the list of the mode it draws under";
}

// The print hook is a plain function and cannot carry state, so the lines it catches go into this
// shared list. It outlives a test, which is why tests clear it before they set the hook.
std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

// One call to print makes one entry with its line break kept, so the tests compare whole entries
// ending in "\n".
int KeepPrinted(int, const char* format, va_list args)
{
    Printed().push_back(VFormatString(format, args));
    return 0;
}

TEST_P(GlslProgram, ACompileErrorPrintsTheSourceAndLogAndLeavesItUnsupported)
{
    testsupport::LogCapture log;
    Printed().clear();
    SetPrintHook(&KeepPrinted);
    // The name appears in the warning and in the printed heading. It and the hook are global, so
    // both are put back before the first check that could leave the test early.
    SetCurrentLoadingShaderName("Tests/Broken");
    GpuProgramCreateInfo info;
    // Only the fragment stage has the syntax error, so the message must name that stage.
    auto program = Make(Program("void main() { gl_Position = _glesVertex; }\n",
                                std::string("void main() { ") + FragColor() + " = vec4(1.0) + ; }\n"),
                        info);
    SetCurrentLoadingShaderName(nullptr);
    SetPrintHook(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_TRUE(log.Contains("Warning: Creation of shader 'Tests/Broken' failed."));
    const auto printed = [](const std::string& line) {
        return std::find(Printed().begin(), Printed().end(), line) != Printed().end();
    };
    EXPECT_TRUE(printed("-------- Tests/Broken\n"));
    EXPECT_TRUE(printed("-------- failed compiling fragment shader:\n"));
    // The text given to Make has no such line; finding it shows that the printed source is the one
    // handed to the compiler, after the precision was inserted.
    EXPECT_TRUE(printed("precision mediump float;\n")) << "the source as compiled, line by line";
    EXPECT_TRUE(std::any_of(Printed().begin(), Printed().end(),
                            [](const std::string& line) { return line.rfind("-------- GLSL error: ", 0) == 0; }));
}

TEST_P(GlslProgram, TheLoadChecksCompileErrorLeavesItUnsupportedWithNothingLinked)
{
    testsupport::LogCapture log;
    GpuProgramCreateInfo info;
    // A check compiles the stages without linking them, which is enough to find a syntax error
    // when the shader is loaded.
    info.m_FirstFogMode = GpuProgramCreateInfo::kCheckOnly;
    auto program = Make(Program("void main() { gl_Position = _glesVertex; }\n",
                                std::string("void main() { ") + FragColor() + " = vec4(1.0) + ; }\n"),
                        info);
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_TRUE(log.Contains("Warning: Creation of shader"));
    EXPECT_EQ(program->GetGLProgram(kFogDisabled), 0u);
    EXPECT_EQ(program->GetFragmentSource(), "") << "nothing kept of a program that failed";
}

TEST_P(GlslProgram, TheCubeLodRenameIsTriedOnceWhereTheDriverNeedsIt)
{
    const std::string fragment = Level() >= 3
                                     ? "uniform lowp samplerCube _Sky;\nvoid main() { _glesFragColor = "
                                       "textureCubeLodEXT(_Sky, vec3(1.0), 0.0); }\n"
                                     : "uniform lowp samplerCube _Sky;\nvoid main() { gl_FragColor = "
                                       "textureCubeLodEXT(_Sky, vec3(1.0), 0.0); }\n";
    const std::string text = Program("void main() { gl_Position = _glesVertex; }\n", fragment);
    for (bool quirk : {false, true})
    {
        // This changes the shared capability record before the program is made. The context's
        // release in TearDown resets the record for the next test.
        GetGraphicsCaps().gles.buggyCubeLodExtension = quirk;
        Printed().clear();
        SetPrintHook(&KeepPrinted);
        ResetGLSLCompileCount();
        GpuProgramCreateInfo info;
        auto program = Make(text, info);
        SetPrintHook(nullptr);
        ASSERT_NE(program, nullptr);
        // Mesa takes the renamed call in GLSL ES 3.00 but not in 1.00 fragment programs.
        const bool rescued = quirk && Level() >= 3;
        EXPECT_EQ(program->IsSupported(), rescued);
        // Without the quirk the two stages are compiled once each. With it the failed fragment
        // stage is compiled a second time after the rename, which makes 3 whether or not that
        // helps.
        EXPECT_EQ(GetGLSLCompileCount(), quirk ? 3u : 2u);
        const bool announced = std::find(Printed().begin(), Printed().end(),
                                         "textureCubeLodEXT or textureCubeGradEXT usage detected.\n") != Printed().end();
        EXPECT_EQ(announced, quirk);
        // Source is printed when a compile fails in the end, so the renamed call, with its three
        // spaces, shows up just for level 2 with the quirk. At level 3 the second attempt succeeds
        // and no source appears.
        EXPECT_EQ(std::any_of(Printed().begin(), Printed().end(),
                              [](const std::string& line) { return line.find("textureCubeLod   (") != std::string::npos; }),
                  quirk && !rescued)
            << "the renamed source is what failed the second time";
    }
}

TEST_P(GlslProgram, MoreSamplersThanUnitsLeaveItUnsupported)
{
    testsupport::LogCapture log;
    // With no units allowed, the fixture's single sampler is already one too many. The shader
    // itself compiles, so it is the count that makes the program unsupported.
    GetGraphicsCaps().gles.maxTextureImageUnits = 0;
    GpuProgramCreateInfo info;
    auto program = Make(Textured(), info);
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_TRUE(log.Contains("exceeds the number of texture image units, marking as unsupported."));
}

TEST_P(GlslProgram, VertexTexturesWithoutSupportFail)
{
    Printed().clear();
    SetPrintHook(&KeepPrinted);
    GetGraphicsCaps().gles.hasVertexTextures = false;
    GpuProgramCreateInfo info;
    // Level 3 samples with texture(), so the comment at the end of the vertex text below puts the
    // word texture2D into it at both levels.
    const std::string sample = Level() >= 3 ? "texture(_Height, vec2(0.5))" : "texture2D(_Height, vec2(0.5))";
    auto program =
        Make(Program("uniform sampler2D _Height;\nvoid main() { gl_Position = _glesVertex + " + sample +
                         "; } // texture2D\n",
                     WhiteFragment()),
             info);
    SetPrintHook(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_NE(std::find(Printed().begin(), Printed().end(), "GLES20: vprog textures are used, but not supported.\n"),
              Printed().end());
    EXPECT_EQ(program->GetVertexSource(), "") << "nothing kept of a program that failed";
}

// The declaration and the use make two mentions of TANGENT. The tangent then takes the place of
// the third texture coordinate: the coordinates start at location 3, so TexCoord2 is 3 + 2 = 5.
TEST_P(GlslProgram, TwoTangentMentionsBindTheTangentToTheFirstFreeCoordinate)
{
    const std::string attribute = Level() >= 3 ? "in" : "attribute";
    GpuProgramCreateInfo info;
    auto program = Make(Program(attribute + " highp vec4 _glesTANGENT;\n" +
                                    "void main() { gl_Position = _glesVertex + _glesTANGENT; }\n",
                                WhiteFragment()),
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    EXPECT_EQ(glGetAttribLocation(program->GetGLProgram(kFogDisabled), "_glesTANGENT"), 5);
    EXPECT_EQ(info.GetChannelAssigns()->GetSourceForTarget(kVertexCompTexCoord2), kShaderChannelTangent);

    // A single mention, here in a comment, is not taken as a use, and -1 means that no channel
    // feeds that coordinate.
    GpuProgramCreateInfo once;
    auto single = Make(Program("// TANGENT\nvoid main() { gl_Position = _glesVertex; }\n",
                               WhiteFragment()),
                       once);
    ASSERT_TRUE(single && single->IsSupported());
    EXPECT_EQ(once.GetChannelAssigns()->GetSourceForTarget(kVertexCompTexCoord2), -1);
}

TEST_P(GlslProgram, TheChannelsReadWithoutBuildingAreTheOnesTheBuildRecords)
{
    // A variant waiting for its first request offers these channels to the
    // meshes: they must be what building it will record.
    const std::string in = Level() >= 3 ? "in" : "attribute";
    const std::string fragment = WhiteFragment();
    // Between them the texts cover position alone, a texture coordinate, the tangent's special
    // place, and colour, normal and second coordinate together.
    const std::string texts[] = {
        Textured(),
        Program(in + " highp vec4 _glesTANGENT;\nvoid main() { gl_Position = _glesVertex + _glesTANGENT; }\n",
                fragment),
        Program(in + " lowp vec4 _glesColor;\n" + in + " highp vec3 _glesNormal;\n" + in +
                    " highp vec4 _glesMultiTexCoord1;\nvoid main() { gl_Position = _glesVertex * _glesColor + "
                    "_glesMultiTexCoord1 + vec4(_glesNormal, 0.0); }\n",
                fragment),
        Program("void main() { gl_Position = _glesVertex; }\n", fragment),
    };
    for (const std::string& text : texts)
    {
        ChannelAssigns read;
        // This works from the text and the renderer alone; nothing is compiled until Make below,
        // whose record then serves as the reference.
        ASSERT_TRUE(ReadDeferrableProgramChannels(m_Device->GetRenderer(), text, read)) << text;
        GpuProgramCreateInfo info;
        auto program = Make(text, info);
        ASSERT_TRUE(program && program->IsSupported()) << text;
        EXPECT_TRUE(read == *info.GetChannelAssigns()) << text;
        EXPECT_FALSE(read.IsEmpty()) << text;
    }
    // Texts of the other level, other kinds and an empty program are built at once.
    ChannelAssigns none;
    // Each refused text fails for its own reason: the other level's header, a kind that is not
    // GLSL ES, and a header with nothing after it. A refusal must leave the channel list
    // untouched, as the last check shows.
    const std::string other = Level() >= 3 ? "!!GLES\nvoid main() {}" : "!!GLES3\nvoid main() {}";
    for (const std::string& text : {other, std::string("!!ARBfp1.0 x"), std::string(Level() >= 3 ? "!!GLES3" : "!!GLES")})
        EXPECT_FALSE(ReadDeferrableProgramChannels(m_Device->GetRenderer(), text, none)) << text;
    EXPECT_TRUE(none.IsEmpty());
}

TEST_P(GlslProgram, ArraysAreCutAt99ElementsUnderTheirName)
{
    testsupport::LogCapture log;
    GpuProgramCreateInfo info;
    // The loop reads all 120 elements, so the linker cannot shorten the array and the limit of 99
    // is really met.
    auto program = Make(Program("uniform highp float a[120];\nvoid main() {\n  highp float sum = 0.0;\n"
                                "  for (int i = 0; i < 120; ++i) sum += a[i];\n"
                                "  gl_Position = _glesVertex * sum;\n}\n",
                                WhiteFragment()),
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    EXPECT_TRUE(log.Contains("GLSL: array sizes larger than 99 not supported"));
    const int id = GetShaderPropertyID("a");
    int count = 0;
    const GLuint gl = program->GetGLProgram(kFogDisabled);
    for (const GpuProgramParameters::ValueParameter& param : info.GetParameters()->GetValueParams())
    {
        if (param.m_Name != id)
            continue;
        // The entries share the name "a" and differ in location. They come in element order, so
        // the running count is the element's index: the first is a[0] and the last a[98].
        EXPECT_EQ(param.m_Index, glGetUniformLocation(gl, ("a[" + std::to_string(count) + "]").c_str()));
        ++count;
    }
    EXPECT_EQ(count, 99);
}

TEST_P(GlslProgram, LightSourceMembersStandForTheBuiltinLightVectors)
{
    GpuProgramCreateInfo info;
    auto program = Make(Program("struct L { highp vec4 diffuse; highp vec4 position; };\n"
                                "uniform L _glesLightSource[2];\n"
                                "void main() { gl_Position = _glesVertex + _glesLightSource[0].diffuse + "
                                "_glesLightSource[1].position; }\n",
                                WhiteFragment()),
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    GpuProgramParameters& params = *info.GetParameters();
    params.MakeReady();
    EXPECT_NE(params.FindParam(GetShaderPropertyID("velto_LightColor0")), nullptr);
    EXPECT_NE(params.FindParam(GetShaderPropertyID("velto_LightPosition1")), nullptr);
    EXPECT_TRUE(IsBuiltinPropertyID(GetShaderPropertyID("velto_LightPosition1")));
}

TEST_P(GlslProgramES3, UniformBlocksBecomeAnnouncedConstantBuffers)
{
    // The flag has to be on before the program is made, since the blocks are read while it is
    // built.
    GetGraphicsCaps().gles.useUniformBuffers = true;
    GpuProgramCreateInfo info;
    auto program = Make(Program("uniform _Lights { highp vec4 _First; highp vec4 _Second; };\n"
                                "void main() { gl_Position = _glesVertex + _First + _Second; }\n",
                                WhiteFragment()),
                        info);
    ASSERT_TRUE(program && program->IsSupported());
    GpuProgramParameters& params = *info.GetParameters();
    params.MakeReady();
    ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
    const GpuProgramParameters::ConstantBuffer& block = params.GetConstantBuffers()[0];
    EXPECT_EQ(block.m_Name, GetShaderPropertyID("_Lights"));
    const GLuint gl = program->GetGLProgram(kFogDisabled);
    GLint size = 0;
    glGetActiveUniformBlockiv(gl, 0, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    // The size is the one GL reports for the linked block, not a sum over its members.
    EXPECT_EQ(block.m_Size, size);
    ASSERT_EQ(m_Device->constantBuffers.size(), 1u);
    // The device hears of the buffer while the program is being made, by name and size; nothing
    // has been drawn yet.
    EXPECT_EQ(m_Device->constantBuffers[0], std::make_pair(block.m_Name, size));
    int list = -1;
    // The second result tells which constant buffer holds the parameter, here the first. For a
    // member of a block m_Index is a byte offset and not a uniform location: _First fills bytes 0
    // to 15, so _Second starts at 16.
    const GpuProgramParameters::ValueParameter* second = params.FindParam(GetShaderPropertyID("_Second"), &list);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(second->m_Index, 16) << "its byte offset in the block";
    EXPECT_TRUE(params.GetValueParams().empty());
}

// Turns the binary cache back on, in a folder of the test's own, after GlslProgram's SetUp has
// shut it down. TearDown is inherited, and releasing the context shuts the cache down again.
class ProgramBinaryCache : public GlslProgram
{
protected:
    void SetUp() override
    {
        GlslProgram::SetUp();
        // The name of a parameterised test holds a slash, as in "SomeTest/ES2", so this is a
        // nested path and needs create_directories. Removing it first makes the test begin with an
        // empty cache.
        m_Caches = GfxDeviceTests::TestFolder() + "/caches-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_Caches);
        fs::create_directories(m_Caches);
        ASSERT_TRUE(InitProgramBinaryCacheInFolder(GetGraphicsCaps(), m_Caches));
    }
    std::string Folder() const { return m_Caches + "/VeltoShaderCache/"; }
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            files.push_back(entry.path());
        // Directory order is unspecified; sorting lets two listings be compared and gives files[0]
        // and files[1] a fixed meaning.
        std::sort(files.begin(), files.end());
        return files;
    }
    /// Builds the textured program and its linear fog variant; the stages compiled.
    uint64_t BuildTexturedWithFog()
    {
        // The count starts over here and the program is gone on return, so a second call can save
        // compiles just through the files on disk.
        ResetGLSLCompileCount();
        GpuProgramCreateInfo info;
        auto program = Make(Textured(), info);
        EXPECT_TRUE(program && program->IsSupported());
        GpuProgramParameters fogParams;
        EXPECT_EQ(program->GetFogVariant(kFogLinear, fogParams, &info), kFogLinear);
        // A program loaded from its binary still has its uniforms.
        info.GetParameters()->MakeReady();
        EXPECT_NE(info.GetParameters()->FindParam(GetShaderPropertyID("_Tint")), nullptr);
        return GetGLSLCompileCount();
    }

    std::string m_Caches;
};

TEST_P(ProgramBinaryCache, ALaterBuildCompilesNothingAndFogVariantsHaveFilesOfTheirOwn)
{
    // Two programs of two stages each make 4 compiles, and each linked program leaves one file.
    EXPECT_EQ(BuildTexturedWithFog(), 4u);
    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), 2u) << "the main program and its fog variant";
    for (const fs::path& file : files)
    {
        EXPECT_EQ(file.filename().string().size(), 32u);
        // The file starts with the driver's own binary format.
        std::ifstream in(file, std::ios::binary);
        uint32_t format = 0;
        in.read(reinterpret_cast<char*>(&format), sizeof(format));
        GLint driverFormat = 0;
        glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, &driverFormat);
        EXPECT_EQ(format, static_cast<uint32_t>(driverFormat));
        EXPECT_GT(fs::file_size(file), 64u);
    }
    // Both programs now load from their binaries, and the same file names show that nothing
    // further was written under another key.
    EXPECT_EQ(BuildTexturedWithFog(), 0u);
    EXPECT_EQ(Files(), files);
}

TEST_P(ProgramBinaryCache, ShortOrRefusedFilesFallBackToCompilingAndAreWrittenAgain)
{
    BuildTexturedWithFog();
    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), 2u);
    // One file cut to its format code, the other's binary spoilt.
    fs::resize_file(files[0], 4);
    {
        std::fstream spoil(files[1], std::ios::binary | std::ios::in | std::ios::out);
        spoil.seekp(40);
        const char garbage[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        spoil.write(garbage, sizeof(garbage));
    }
    // Both files fail, so all 4 stages are compiled again, and fresh binaries replace the bad
    // files.
    EXPECT_EQ(BuildTexturedWithFog(), 4u);
    EXPECT_GT(fs::file_size(files[0]), 64u);
    EXPECT_EQ(BuildTexturedWithFog(), 0u) << "both files are good again";
}

TEST_P(ProgramBinaryCache, ClearingEmptiesOnlyItsFolder)
{
    BuildTexturedWithFog();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the clearing.
    std::ofstream(m_Caches + "/beside.txt") << "kept";
    ClearShaderCache();
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(fs::exists(m_Caches + "/beside.txt"));
    EXPECT_EQ(BuildTexturedWithFog(), 4u);
}

TEST_P(ProgramBinaryCache, AnEmptyCachesFolderTurnsTheCacheOff)
{
    testsupport::LogCapture log;
    // SetUp has already turned the cache on, so this also checks that a refused folder switches
    // off the one in use.
    EXPECT_FALSE(InitProgramBinaryCacheInFolder(GetGraphicsCaps(), ""));
    EXPECT_TRUE(log.Contains("no caches folder"));
    EXPECT_EQ(GetProgramBinaryCacheFolder(), "");
    // With no folder set there is nothing to clear, and the call must cope with that.
    ClearShaderCache();
    EXPECT_EQ(BuildTexturedWithFog(), 4u);
    EXPECT_EQ(BuildTexturedWithFog(), 4u) << "nothing kept";
    // The folder SetUp made is still there; its being empty shows that neither build wrote to the
    // earlier place.
    EXPECT_TRUE(fs::is_empty(m_Caches + "/VeltoShaderCache"));
}

TEST_P(ProgramBinaryCache, KnownBrokenDriversGoWithout)
{
    // A copy is altered so the shared record keeps the real renderer. The rest comes from a
    // context whose cache SetUp could start, so a refusal is down to the renderer's name alone.
    GraphicsCaps caps = GetGraphicsCaps();
    for (const char* renderer : {"Immersion.16", "Vivante GC1000 core"})
    {
        caps.rendererString = renderer;
        EXPECT_FALSE(InitProgramBinaryCacheInFolder(caps, m_Caches)) << renderer;
        EXPECT_EQ(GetProgramBinaryCacheFolder(), "");
    }
}

// A file is a 4-byte format code followed by the binary. Exactly 4 bytes leave no binary and are
// refused, as is a null pointer whatever the size. From the 6 bytes, 0x10 0x20 0 0 reads in
// little-endian order as 0x2010, and the 2 left over are the binary, starting with 0xAA.
TEST(ProgramBinaryFile, AFileMustHoldMoreThanItsFormat)
{
    const uint8_t bytes[6] = {0x10, 0x20, 0, 0, 0xAA, 0xBB};
    ProgramBinaryFile file;
    EXPECT_FALSE(ParseProgramBinaryFile(bytes, 4, file));
    EXPECT_FALSE(ParseProgramBinaryFile(nullptr, 6, file));
    ASSERT_TRUE(ParseProgramBinaryFile(bytes, 6, file));
    EXPECT_EQ(file.format, 0x2010u);
    EXPECT_EQ(file.binarySize, 2u);
    EXPECT_EQ(file.binary[0], 0xAA);
}

// "ab" with "c" and "a" with "bc" join to the same "abc", so the name must depend on where one
// part ends. Equal parts must give an equal name, or a later run would not find its file.
TEST(ProgramBinaryFile, NamesTellVariantsApart)
{
    const std::string a = GetProgramBinaryFileName("ab", "c");
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, GetProgramBinaryFileName("a", "bc"));
    EXPECT_EQ(a, GetProgramBinaryFileName("ab", "c"));
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// gtest accepts only letters, digits and underscores in these names, and they must differ within a
// suite; levels 2 and 3 give ES2 and ES3.
std::string LevelName(const ::testing::TestParamInfo<int>& info)
{
    return "ES" + std::to_string(info.param);
}
INSTANTIATE_TEST_SUITE_P(Levels, GlslProgram, ::testing::Values(2, 3), LevelName);
// Level 3 alone, because these tests use named fragment outputs and uniform blocks.
INSTANTIATE_TEST_SUITE_P(Levels, GlslProgramES3, ::testing::Values(3), LevelName);
INSTANTIATE_TEST_SUITE_P(Levels, ProgramBinaryCache, ::testing::Values(2, 3), LevelName);
} // namespace
