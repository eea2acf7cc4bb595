// The OpenGL ES 2 device's draw preparation (program choice, built-in values
// and matrices) and immediate mode.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles/ConstantBuffersGLES.h"
#include "Runtime/gfxdevice/gles/FFProgramGLES.h"
#include "Runtime/gfxdevice/gles/FFShaderGenerator.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/gfxdevice/gles20/DynamicVBOGLES20.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
// What the vertex and the fragment shader of a key depend on, for their caches.
auto VertexFields(const FFProgramKeyGLES& k)
{
    // The returned tuple holds references into k, so it may be used only while the key lives. The
    // alpha test and the combiners are left out: keys that differ only in those share one vertex
    // shader.
    return std::tie(k.lightTypes, k.texCoordFlags, k.cubeUnits, k.unitCount, k.lightCount, k.fogMode, k.flags);
}

auto FragmentFields(const FFProgramKeyGLES& k)
{
    // Lights, texture coordinate flags and the general flags are left out, so changing the number
    // of lights compiles a new vertex shader and reuses the fragment shader.
    return std::tie(k.cubeUnits, k.unitCount, k.fogMode, k.alphaTest);
}

// Takes the matrix by value, so the caller's copy stays as it is. The translation column is not
// scaled.
Matrix4x4f ScaleUpper3x3(Matrix4x4f matrix, float scale)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, column) *= scale;
    return matrix;
}

Matrix4x4f ClearTranslation(Matrix4x4f matrix)
{
    matrix.Get(0, 3) = matrix.Get(1, 3) = matrix.Get(2, 3) = 0.0f;
    return matrix;
}

/// Where a program's built-in values go: plain uniforms, or its uniform blocks.
struct MatrixDestination
{
    // Null on a device without constant buffers; SendMatrix then drops values that live in a
    // block.
    ConstantBuffersGLES* buffers;
    // A reference to the device's list of blocks, so BindProgramBlocks must have filled it for the
    // current program before this is built, and it must not change while this is in use.
    const std::vector<std::pair<int, int>>& blocks;

    /// The device's buffer index of the block named cbID, or -1.
    int FindBlock(int cbID) const
    {
        for (const std::pair<int, int>& block : blocks)
        {
            if (block.first == cbID)
                return block.second;
        }
        return -1;
    }
};

// Sends one built-in matrix to the place the program declared for it. A negative gpuIndex means
// the program does not use the matrix, so callers may offer every matrix and need a check of their
// own only to save the cost of computing one.
void SendMatrix(const BuiltinShaderParamIndices& indices, int which, const Matrix4x4f& matrix,
                const MatrixDestination& destination, UniformCacheGLES* cache)
{
    const BuiltinShaderParamIndices::MatrixParamData& data = indices.mat[which];
    if (data.gpuIndex < 0)
        return;
    const bool matrix3 = data.rows == 3 && data.cols == 3;
    if (data.cbID != -1)
    {
        // gpuIndex is a place inside the block here, not a uniform location. A block that cannot
        // be found therefore ends the call instead of falling through to the glUniform calls
        // below.
        const int block = destination.buffers != nullptr ? destination.FindBlock(data.cbID) : -1;
        // In a block a 3x3 matrix takes three columns of four floats: the first 48 bytes of the 4x4.
        if (block >= 0)
            destination.buffers->SetData(block, data.gpuIndex, matrix.GetPtr(), matrix3 ? 48 : 64);
        return;
    }
    if (matrix3)
    {
        // Takes the first three floats of each of the first three columns and skips elements 3, 7
        // and 11. Plain mat3 uniforms are nine packed floats, unlike the padded columns of a
        // block.
        const float m3[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5], matrix[6],
                             matrix[8], matrix[9], matrix[10]};
        if (cache != nullptr)
            cache->SetMatrix(data.gpuIndex, 3, m3);
        else
            glUniformMatrix3fv(data.gpuIndex, 1, GL_FALSE, m3);
    }
    else if (cache != nullptr)
        cache->SetMatrix(data.gpuIndex, 4, matrix.GetPtr());
    else
        glUniformMatrix4fv(data.gpuIndex, 1, GL_FALSE, matrix.GetPtr());
}

// Red goes in the lowest byte, so on a little-endian CPU the bytes lie in memory as r, g, b, a,
// the order the colour attribute is read in. For example (1, 0.5, 0, 1) gives 0xFF007FFF.
uint32_t PackColor(float r, float g, float b, float a)
{
    auto channel = [](float value) -> uint32_t {
        // The clamp comes before the cast because converting a float outside the range of the
        // integer type is undefined. Values between are truncated, not rounded: 0.5 becomes 127.
        if (value < 0.0f)
            return 0;
        if (value > 1.0f)
            return 255;
        return static_cast<uint32_t>(value * 255.0f);
    };
    return channel(r) | channel(g) << 8 | channel(b) << 16 | channel(a) << 24;
}
} // namespace

// Orders keys by what the vertex shader depends on, so that keys equal here share a cached shader.
// Anything the vertex generator starts to read from the key must be added here or to VertexFields,
// or two different shaders would fall on one entry.
bool GfxDeviceGLES20::VertexKeyLess::operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const
{
    if (VertexFields(a) != VertexFields(b))
        return VertexFields(a) < VertexFields(b);
    // The unit counts are known to be equal at this point, so a's count serves both keys. Units
    // past it are not compared, and values left in them cannot split the cache.
    for (int unit = 0; unit < a.unitCount && unit < kFFMaxTextureUnits; ++unit)
    {
        if (a.texGen[unit] != b.texGen[unit])
            return a.texGen[unit] < b.texGen[unit];
    }
    return false;
}

// The fragment counterpart of VertexKeyLess, with the same duty to cover all that the fragment
// generator reads. The combiners of each unit in use count here, since they decide how the
// textures are mixed.
bool GfxDeviceGLES20::FragmentKeyLess::operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const
{
    if (FragmentFields(a) != FragmentFields(b))
        return FragmentFields(a) < FragmentFields(b);
    for (int unit = 0; unit < a.unitCount && unit < kFFMaxTextureUnits; ++unit)
    {
        const auto left = std::tie(a.texGen[unit], a.colorCombiners[unit], a.alphaCombiners[unit]);
        const auto right = std::tie(b.texGen[unit], b.colorCombiners[unit], b.alphaCombiners[unit]);
        if (left != right)
            return left < right;
    }
    return false;
}

// Looks for the whole key first, then builds the program from a vertex and a fragment shader that
// may each come from an earlier key. Returns null when a shader does not compile or the program is
// not valid.
FFProgramGLES* GfxDeviceGLES20::FindOrCreateFFProgram(const FFProgramKeyGLES& key)
{
    auto found = m_FFPrograms.find(key);
    if (found != m_FFPrograms.end())
        return found->second.get();
    // The version is part of no key: the renderer is taken to stay the same for the life of the
    // caches.
    const int glslVersion = GetRenderer() == kGfxRendererOpenGLES30 ? 300 : 200;
    auto compile = [glslVersion](GLenum stage, const FFProgramKeyGLES& k) -> GLuint {
        std::string text;
        text.reserve(200);
        if (stage == GL_VERTEX_SHADER)
            GenerateFFVertexShader(text, k, glslVersion);
        else
            GenerateFFFragmentShader(text, k, glslVersion);
        const GLuint shader = glCreateShader(stage);
        if (!CompileShader(shader, stage, text))
        {
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    // operator[] adds a 0 entry for a new key, and 0 also marks a failed compile. A failed shader
    // is thus tried again when another whole key needs it. References into a std::map stay valid
    // while other entries are added.
    GLuint& vertex = m_FFVertexShaders[key];
    if (vertex == 0)
        vertex = compile(GL_VERTEX_SHADER, key);
    GLuint& fragment = m_FFFragmentShaders[key];
    if (fragment == 0)
        fragment = compile(GL_FRAGMENT_SHADER, key);
    // The entry is made even when there is no program. A null stored here makes the find at the
    // top return at once for this key, so a failing key is not compiled again at every draw.
    std::unique_ptr<FFProgramGLES>& program = m_FFPrograms[key];
    if (vertex != 0 && fragment != 0)
        program = std::make_unique<FFProgramGLES>(vertex, fragment);
    if (program != nullptr && !program->IsValid())
        program.reset();
    return program.get();
}

// Draws without a user program come here from PrepareDraw. The colours are stored first, then the
// per-unit state is copied into m_FFState, the key is built from that, and the program found for
// the key receives the values and matrices.
void GfxDeviceGLES20::ApplyFixedFunctionProgram()
{
    m_BuiltinParamValues.SetVectorParam(kBuiltinFFColor, Vector4f(m_Color.r, m_Color.g, m_Color.b, m_Color.a));
    for (int unit = 0; unit < std::min(m_UnitsInUse, 8); ++unit)
    {
        const float* color = m_Units[unit].color;
        m_BuiltinParamValues.SetVectorParam(kBuiltinTextureEnvColor0 + unit,
                                            Vector4f(color[0], color[1], color[2], color[3]));
    }
    // The copy into m_FFState must be done before BuildFFProgramKey, which chooses the program
    // from it.
    m_FFState.textureUnitCount = std::min(m_UnitsInUse, static_cast<int>(kFFMaxTextureUnits));
    for (int unit = 0; unit < m_FFState.textureUnitCount; ++unit)
    {
        FixedFunctionStateGLES::TextureUnit& ff = m_FFState.units[unit];
        const TextureUnitStateGLES& state = m_Units[unit];
        // A texGen of -1 means unknown in the cache; it is taken as 0 here, as
        // UploadInstanceMatrices does too, so the shader and its texture matrix agree.
        ff.texGen = std::max(state.texGen, 0);
        ff.dimension = state.dimension;
        ff.identityMatrix = state.identityMatrix != 0;
        ff.projected = state.projected != 0;
    }
    FFProgramKeyGLES key;
    // Works on a copy so that an unknown (negative) fog mode is drawn as disabled while
    // m_FogParams itself keeps saying unknown.
    GfxFogParams fog = m_FogParams;
    if (fog.mode < 0)
        fog.mode = kFogDisabled;
    BuildFFProgramKey(m_FFState, fog, key);
    FFProgramGLES* program = FindOrCreateFFProgram(key);
    if (program == nullptr)
        return;
    program->Apply(m_BuiltinParamValues);
    BindProgramBlocks(program->GetParams());
    // Blocks are shared by programs whose blocks have the same name and size, so they are always rewritten.
    if (m_ProgramBlocks.empty() && m_SentProgram == program->GetGLProgram() && m_SentGeneration == m_InstanceGeneration)
        return;
    UploadInstanceMatrices(program->GetParams().GetBuiltinParams(),
                           const_cast<UniformCacheGLES*>(&program->GetUniformCache()));
    m_SentProgram = program->GetGLProgram();
    m_SentGeneration = m_InstanceGeneration;
}

// Rebuilds the list of the current program's blocks, which SendMatrix searches by name ID. It must
// run before UploadInstanceMatrices. On a device without constant buffers the list stays empty,
// which lets both draw paths skip matrices that were already sent.
void GfxDeviceGLES20::BindProgramBlocks(const GpuProgramParameters& params)
{
    if (m_ConstantBuffers == nullptr)
        return;
    m_ConstantBuffers->ResetBindings();
    m_ProgramBlocks.clear();
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
    {
        int index = m_ConstantBuffers->FindAndSetBinding(cb.m_Name, cb.m_BindIndex, cb.m_Size);
        // The first program to use a block of this name and size has it registered, then asks
        // again for the binding. If that gives a negative index too, the index is stored as it is
        // and writes to the block are skipped.
        if (index < 0)
        {
            m_ConstantBuffers->Register(cb.m_Name, cb.m_Size);
            index = m_ConstantBuffers->FindAndSetBinding(cb.m_Name, cb.m_BindIndex, cb.m_Size);
        }
        m_ProgramBlocks.emplace_back(cb.m_Name, index);
    }
}

// Sends the matrices derived from the world, view, projection and texture state to the current
// program. m_WorldView must be up to date, which PrepareDraw sees to, and the program must already
// be in use, since plain uniforms go to the current GL program.
void GfxDeviceGLES20::UploadInstanceMatrices(const BuiltinShaderParamIndices& indices, UniformCacheGLES* cache)
{
    const MatrixDestination destination{m_ConstantBuffers, m_ProgramBlocks};
    const float inverseScale = m_BuiltinParamValues.GetInstanceVectorParam().w;
    // Only normalization mode 1 removes the object's scale from the normals. With a uniform world
    // scale of 2 and w = 0.5, the scaled 3x3 part is the rotation alone, and normals keep their
    // length.
    const float normalScale = m_NormalizationMode == 1 ? inverseScale : 1.0f;
    const Matrix4x4f& worldView = m_WorldView;
    SendMatrix(indices, kInstanceMatrixMVP, m_Projection * worldView, destination, cache);
    SendMatrix(indices, kInstanceMatrixMV, worldView, destination, cache);
    // The transposed and inverse matrices are worked out only for programs that use them; the
    // check saves an inversion per draw.
    if (indices.mat[kInstanceMatrixTransposeMV].gpuIndex >= 0)
    {
        Matrix4x4f transposed = worldView;
        SendMatrix(indices, kInstanceMatrixTransposeMV, transposed.Transpose(), destination, cache);
    }
    if (indices.mat[kInstanceMatrixInverseTransposeMV].gpuIndex >= 0)
    {
        Matrix4x4f inverse;
        InvertAffineMatrix4x4(ScaleUpper3x3(worldView, normalScale), inverse);
        SendMatrix(indices, kInstanceMatrixInverseTransposeMV, inverse.Transpose(), destination, cache);
    }
    SendMatrix(indices, kInstanceMatrixObjectToWorld, m_World, destination, cache);
    if (indices.mat[kInstanceMatrixWorldToObject].gpuIndex >= 0)
    {
        Matrix4x4f inverse;
        InvertAffineMatrix4x4(ScaleUpper3x3(m_World, normalScale), inverse);
        SendMatrix(indices, kInstanceMatrixWorldToObject, inverse, destination, cache);
    }
    SendMatrix(indices, kInstanceMatrixNormalMatrix, ClearTranslation(ScaleUpper3x3(worldView, normalScale)),
               destination, cache);
    // The length comes from the program's declaration and is checked because it sets how many
    // floats are read from a four-float vector.
    if (indices.vec.gpuIndex >= 0 && indices.vec.dim >= 1 && indices.vec.dim <= 4)
    {
        const float* scale = m_BuiltinParamValues.GetInstanceVectorParam().GetPtr();
        const int block =
            indices.vec.cbID != -1 && m_ConstantBuffers != nullptr ? destination.FindBlock(indices.vec.cbID) : -1;
        if (block >= 0)
            m_ConstantBuffers->SetData(block, indices.vec.gpuIndex, scale, indices.vec.dim * 4);
        else if (indices.vec.cbID == -1 && cache != nullptr)
            cache->Set(false, indices.vec.gpuIndex, scale, indices.vec.dim);
    }

    for (int unit = 0; unit < 8; ++unit)
    {
        // Texture matrices the program does not use are skipped before any work. A unit it does
        // use but that is not in use on the device still gets the identity, so no matrix of an
        // earlier draw stays in the uniform.
        if (indices.mat[kInstanceMatrixTexture0 + unit].gpuIndex < 0)
            continue;
        // An unknown mode is reported and gets the identity, never stale memory.
        Matrix4x4f matrix = Matrix4x4f::identity;
        if (unit < m_UnitsInUse)
        {
            const TextureUnitStateGLES& state = m_Units[unit];
            const int mode = std::max(state.texGen, 0);
            switch (mode)
            {
            case kTexGenDisabled:
            case kTexGenObject:
                matrix = state.matrix;
                break;
            case kTexGenSphereMap:
            {
                const Vector3f axis = worldView.GetAxisX();
                const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
                // Brings view-space normals from -1..1 to 0..1 and takes out the scale in the same
                // step. With a world-view scale of 2, s is 0.25: the unit normal (1, 0, 0) becomes
                // 2, then 2 * 0.25 + 0.5 = 1. A zero axis gives s = 0 instead of a division by
                // zero.
                const float s = length > 0.0f ? 0.5f / length : 0.0f;
                Matrix4x4f scale;
                scale.SetScale(Vector3f(s, s, 0.0f));
                scale.SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
                // Read from right to left: rotate into view space, scale and shift to 0..1, then
                // apply the unit's own matrix. The translation is cleared because directions are
                // transformed, not positions.
                matrix = state.matrix * (scale * ClearTranslation(worldView));
                break;
            }
            case kTexGenEyeLinear:
                // The generated coordinates are view-space positions, so the translation is kept
                // here.
                matrix = state.matrix * worldView;
                break;
            case kTexGenCubeReflect:
            case kTexGenCubeNormal:
            {
                const Vector3f axis = m_World.GetAxisX();
                const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
                // The object's scale is taken from the world matrix and divided out: a scale of 4
                // gives a factor of 0.25. It is measured on the X axis alone, so it is exact for
                // uniform scale. The unit's own matrix is not applied in these modes.
                matrix = ClearTranslation(ScaleUpper3x3(worldView, length > 0.0f ? 1.0f / length : 1.0f));
                break;
            }
            default:
                ErrorString(FormatString("Unknown TexGen mode %d", mode));
                break;
            }
        }
        SendMatrix(indices, kInstanceMatrixTexture0 + unit, matrix, destination, cache);
    }
}

// Brings GL in line with the device state just before a draw call. Targets and scissor come first,
// then the world-view matrix, then the built-in values, and last the program that takes them.
// Every draw must pass through here after its state is set.
void GfxDeviceGLES20::PrepareDraw(bool)
{
    m_Targets->ApplyPendingRenderTargets();
    ApplyScissorTest();
    // GL writes depth only where the test is on; stencil unknown is taken as written.
    const bool stencilWrites = m_CurrentStencil == nullptr || m_CurrentStencil->sourceState.enabled;
    m_Cleared.Drawn(m_ColorMask != 0, m_SentDepth.test && m_SentDepth.write == GL_TRUE, stencilWrites);
    // Bits 1 and 2 mark the world-view matrix as out of date. Only they are cleared, so what the
    // remaining bit marks stays pending.
    if (m_MatrixDirty & 3)
    {
        m_WorldView = GetViewMatrix() * m_World;
        m_MatrixDirty &= ~3;
    }
    if (m_FFState.lighting)
    {
        // Layout of m_Material as read here: ambient at 0, diffuse at 4, specular at 8, emission
        // at 12, shininess at 16. The values are sent only with lighting on.
        m_BuiltinParamValues.SetVectorParam(kBuiltinFrontMaterialEmission,
                                            Vector4f(m_Material[12], m_Material[13], m_Material[14], m_Material[15]));
        m_BuiltinParamValues.SetVectorParam(kBuiltinFrontMaterialAmbient,
                                            Vector4f(m_Material[0], m_Material[1], m_Material[2], m_Material[3]));
        m_BuiltinParamValues.SetVectorParam(kBuiltinFrontMaterialDiffuse,
                                            Vector4f(m_Material[4], m_Material[5], m_Material[6], m_Material[7]));
        m_BuiltinParamValues.SetVectorParam(kBuiltinFrontMaterialSpecular,
                                            Vector4f(m_Material[8], m_Material[9], m_Material[10], m_Material[11]));
        const float shininess = m_Material[16];
        m_BuiltinParamValues.SetVectorParam(kBuiltinFrontMaterialShininess,
                                            Vector4f(shininess, shininess, shininess, shininess));
    }
    // Disabled and unknown modes lie below kFogLinear, so the fog values are left alone for them.
    if (m_FogParams.mode >= kFogLinear)
    {
        const ColorRGBAf& color = m_FogParams.color;
        m_BuiltinParamValues.SetVectorParam(kBuiltinFogColor, Vector4f(color.r, color.g, color.b, color.a));
        m_BuiltinParamValues.SetVectorParam(kBuiltinFogParams, ComputeFogParamsVector(m_FogParams));
    }
    m_BuiltinParamValues.SetVectorParam(kBuiltinAlphaTestReference,
                                        Vector4f(m_AlphaRef, m_AlphaRef, m_AlphaRef, m_AlphaRef));

    if (m_UserProgram != nullptr && m_UserParams != nullptr)
    {
        // Must come before ApplyProgram and the matrix upload, which both write into the blocks
        // bound here.
        BindProgramBlocks(*m_UserParams);
        const uint8_t* values = m_UserParamValues.data();
        if (!GetMaterialPropertyRecords().empty())
        {
            // The block is this draw's alone: it goes over a copy, so the
            // pass's own values come back at the next draw.
            m_DrawParamValues.assign(m_UserParamValues.begin(), m_UserParamValues.end());
            m_UserParams->OverlayValues(GetQueuedMaterialProperties(), m_DrawParamValues.data(),
                                        m_DrawParamValues.size());
            values = m_DrawParamValues.data();
        }
        // The call picks the variant of the program for the fog mode and returns that mode. The
        // matrices must go through the same variant's uniform cache, and the current GL program
        // can be asked for only after this call.
        const int fogMode = m_UserProgram->ApplyProgram(*m_UserParams, values, m_ConstantBuffers);
        // A program keeps its uniforms: the same one with nothing changed since has them already.
        const uint32_t program = GetGLProgramState().GetCurrentProgram();
        if (!m_ProgramBlocks.empty() || m_SentProgram != program || m_SentGeneration != m_InstanceGeneration)
        {
            UploadInstanceMatrices(m_UserParams->GetBuiltinParams(),
                                   const_cast<UniformCacheGLES*>(&m_UserProgram->GetUniformCache(fogMode)));
            m_SentProgram = program;
            m_SentGeneration = m_InstanceGeneration;
        }
    }
    else
        ApplyFixedFunctionProgram();
    // Done on both paths, so properties queued for a fixed-function draw do not leak into the next
    // user program.
    ClearQueuedMaterialProperties();
    // Comes after the last SetData of the draw, so the buffers hold all values, matrices included,
    // when the caller issues the GL draw.
    if (m_ConstantBuffers != nullptr)
        m_ConstantBuffers->Commit();
}

// Immediate mode.

void GfxDeviceGLES20::ImmediateBegin(int mode)
{
    m_ImmediateMode = mode;
    m_Immediate.Clear();
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.SetNormal(x, y, z);
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate.SetColor(PackColor(r, g, b, a));
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= ImmediateBufferGLES20::kTexCoordSets)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_Immediate.SetTexCoord(unit, x, y, z);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    // Sets 8 and above are never drawn from, so they are not kept.
    const int count = std::min(std::clamp(GetGraphicsCaps().gles.maxTextureUnits, 1, 16),
                               static_cast<int>(ImmediateBufferGLES20::kTexCoordSets));
    m_Immediate.SetTexCoordAll(count, x, y, z);
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    // Thousands a frame from scripts: below the limit the usual vertex is a
    // few stores, and the rest stays out of line.
    if (m_Immediate.GetCount() < kImmediateBatchLimit && m_Immediate.AppendPositionColor(x, y, z))
        return;
    AppendImmediateVertex(x, y, z);
}

// Takes the vertices ImmediateVertex cannot store quickly: those at the batch limit and those
// carrying more than position and colour.
void GfxDeviceGLES20::AppendImmediateVertex(float x, float y, float z)
{
    const size_t count = m_Immediate.GetCount();
    if (count >= kImmediateBatchLimit)
    {
        // Splitting inside a primitive would tear it apart. Quads end at 2044, a multiple of 4,
        // but 2044 is not a multiple of 3, so a triangle batch grows to 2046 vertices before the
        // next one starts a new batch.
        const size_t whole = m_ImmediateMode == kPrimitiveTriangles ? 3 : 4;
        if (count % whole == 0)
        {
            const int mode = m_ImmediateMode;
            ImmediateEnd();
            ImmediateBegin(mode);
        }
    }
    if (!m_Immediate.AppendVertex(x, y, z))
        ErrorString("Immediate-mode batch is full: vertex dropped");
}

// Draws the collected batch and empties it. It is also called in the middle of a Begin/End pair
// when a batch is full, so it must leave m_ImmediateMode usable for the next batch.
void GfxDeviceGLES20::ImmediateEnd()
{
    const int n = static_cast<int>(m_Immediate.GetCount());
    if (n == 0)
        return;
    GLuint buffer = 0;
    const uint8_t* base = nullptr;
    if (!StageImmediateVertices(m_Immediate.GetData(), m_Immediate.GetByteSize(), buffer, base))
    {
        m_Immediate.Clear();
        return;
    }

    // Attribute switches and the index buffer binding belong to the bound vertex array, so this
    // comes before them. m_EnabledAttributes tracks the default array, and pointers to client
    // memory are allowed only there.
    GLESBufferBindings::BindVertexArray(0);
    const bool quads = m_ImmediateMode == kPrimitiveQuads;
    if (quads && m_QuadIndexBuffer == 0)
    {
        glGenBuffers(1, &m_QuadIndexBuffer);
        GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        // 12288 bytes are 6144 16-bit indices, enough for 1024 quads of six indices each. A full
        // batch of 2044 vertices is 511 quads and needs 3066, so one static buffer serves every
        // batch. m_QuadIndices must hold at least that many bytes.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 12288, m_QuadIndices.data(), GL_STATIC_DRAW);
    }
    if (quads)
        GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);

    // Parts the batch does not store stay off: GL reads them as (0, 0, 0, 1).
    // A program of the shader's own names what it reads: the parts it does
    // not read would only be pointed at and switched on for nothing.
    const uint32_t reads = m_UserProgram != nullptr ? m_UserProgram->GetAttributeLocations() | 0x1u : ~0u;
    const GLsizei stride = static_cast<GLsizei>(m_Immediate.GetStride());
    uint32_t wanted = 0x1;
    GLESBufferBindings::AttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base, buffer);
    if (reads & (1u << 1))
    {
        // The colour follows the three position floats, hence offset 12. GL_TRUE turns the bytes
        // PackColor wrote back into 0..1.
        GLESBufferBindings::AttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 12, buffer);
        wanted |= 1u << 1;
    }
    const int normal = m_Immediate.GetPartOffset(ImmediateBufferGLES20::kNormalPart);
    if (normal >= 0 && (reads & (1u << 2)))
    {
        GLESBufferBindings::AttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, base + normal, buffer);
        wanted |= 1u << 2;
    }
    const int units = std::clamp(GetGraphicsCaps().gles.maxTextureImageUnits, 1, 16);
    // Texture coordinate set n goes to attribute 3 + n, after position, colour and normal. With 8
    // attributes allowed, the last set is unit 4, at attribute 7.
    for (int unit = 0; unit < units && 3 + unit < GetGraphicsCaps().gles.maxVertexAttributes &&
                       unit < ImmediateBufferGLES20::kTexCoordSets;
         ++unit)
    {
        const int offset = m_Immediate.GetPartOffset(ImmediateBufferGLES20::TexCoordPart(unit));
        if (offset < 0 || !(reads & (1u << (3 + unit))))
            continue;
        GLESBufferBindings::AttribPointer(static_cast<GLuint>(3 + unit), 3, GL_FLOAT, GL_FALSE, stride, base + offset,
                                          buffer);
        wanted |= 1u << (3 + unit);
    }
    // Sends only the differences between the wanted arrays and those tracked as on, then records
    // the result; the mask is shared with the vertex buffers, so it must match what GL holds.
    for (int attribute = 0; attribute < 32; ++attribute)
    {
        const uint32_t bit = 1u << attribute;
        if ((wanted & bit) && !(m_EnabledAttributes & bit))
            glEnableVertexAttribArray(static_cast<GLuint>(attribute));
        else if (!(wanted & bit) && (m_EnabledAttributes & bit))
            glDisableVertexAttribArray(static_cast<GLuint>(attribute));
    }
    m_EnabledAttributes = wanted;
    // Must precede PrepareDraw, which builds the fixed-function key from m_FFState.
    m_FFState.SetFFHasVertexColor(true);
    m_FFState.SetFFPrimitiveType(kPrimitiveTriangles);

    PrepareDraw(true);
    int triangles = 0;
    switch (m_ImmediateMode)
    {
    case kPrimitiveTriangles:
        glDrawArrays(GL_TRIANGLES, 0, n);
        triangles = n / 3;
        break;
    case kPrimitiveTriangleStrip:
        glDrawArrays(GL_TRIANGLE_STRIP, 0, n);
        triangles = std::max(n - 2, 0);
        break;
    case kPrimitiveQuads:
        // Two triangles of three indices for every four vertices: n = 8 gives 12 indices and 4
        // triangles. The null pointer is offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, 3 * (n / 2), GL_UNSIGNED_SHORT, nullptr);
        triangles = n / 2;
        break;
    case kPrimitiveLines:
        glDrawArrays(GL_LINES, 0, n);
        triangles = n / 2;
        break;
    default:
        break;
    }
    // Relies on the four drawn modes being consecutive in the enum; other modes draw nothing and
    // are not counted. For lines, the count passed as triangles is the number of lines.
    if (m_ImmediateMode >= kPrimitiveTriangles && m_ImmediateMode <= kPrimitiveLines)
        m_Stats.AddDrawCall(triangles, n);
    // The arrays point into the batch's staging: off, so no later draw reads them.
    DisableEnabledAttributeArrays();
    // Emptying the batch makes a second ImmediateEnd without new vertices return early instead of
    // drawing again.
    m_Immediate.Clear();
}

bool GfxDeviceGLES20::StageImmediateVertices(const void* vertices, size_t bytes, GLuint& buffer, const uint8_t*& base)
{
    buffer = GetImmediateMemory().UploadDynamicMemory(GL_ARRAY_BUFFER, vertices, bytes);
    // With a GL buffer the base is null, so base + offset in ImmediateEnd is an offset into the
    // buffer. Without one (name 0) it points at the batch itself, whose memory must then stay
    // unchanged until the draw call has been made.
    base = buffer != 0 ? nullptr : static_cast<const uint8_t*>(vertices);
    return true;
}
