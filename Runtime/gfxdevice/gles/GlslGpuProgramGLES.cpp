/*
 * Builds, keeps and applies a shader's GL programs, one slot per fog mode, with slot 0 for the
 * main program. The source is split into stages once; a slot is then filled on demand by compiling
 * and linking, or from the binary cache, and its uniforms are read into a parameter list and a
 * uniform cache. A failed slot is flagged and falls back to the main program. At draw time the
 * value buffer is walked in exactly the order of the parameter list: plain values, constant-buffer
 * values, then texture records. The list passed in must therefore describe the program being
 * drawn.
 */
#include "Runtime/gfxdevice/gles/GlslGpuProgramGLES.h"

#include "Runtime/core/utilities/GLSLUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/ConstantBuffersGLES.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"
#include "Runtime/gfxdevice/gles/GLSLAttributes.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/gles/GLSLProgramText.h"
#include "Runtime/gfxdevice/gles/GLSLUniforms.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/gfxdevice/programs/TextureRecordBinding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Without a device there is nothing to register with, so the program can still be built and this
// step is skipped.
void AnnounceConstantBuffers(const GpuProgramParameters& params)
{
    if (!IsGfxDeviceCreated())
        return;
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
        GetGfxDevice().RegisterConstantBuffer(cb.m_Name, cb.m_Size);
}

// A plain substring search, so texture2DLod and texture2DProj count as well.
bool SamplesTexturesInVertexStage(const std::string& vertexSource)
{
    return vertexSource.find("texture2D") != std::string::npos || vertexSource.find("tex2D") != std::string::npos;
}

// Both blocks are cut out before either stage is assembled, so neither stage carries the other's
// block. The shared text goes first, which keeps its directives and declarations ahead of the code
// that uses them. A stage without a block consists of the shared text alone.
void SplitStages(const std::string& text, std::string& vertexSource, std::string& fragmentSource)
{
    std::string common = text;
    const std::string vertexBlock = ExtractDefineBlock("VERTEX", common);
    const std::string fragmentBlock = ExtractDefineBlock("FRAGMENT", common);
    vertexSource = common + vertexBlock;
    fragmentSource = common + fragmentBlock;
}
} // namespace

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, GpuProgramCreateInfo& info)
{
    m_Kind = kGpuProgramGLSL;
    info.m_Kind = 1;
    if (source.empty())
        return;
    // Set before any work, so that each early return below leaves the program marked unsupported.
    // The flag is lifted in two places: after a successful check, and at the very end.
    m_NotSupported = true;
    SplitStages(source, m_VertexSource, m_Source);
    ChannelAssigns& channels = info.CreateChannelAssigns();
    ReadAttributeChannels(m_VertexSource, channels);
    m_AttributeLocations = AttributeLocationsOf(channels);
    if (info.m_FirstFogMode == GpuProgramCreateInfo::kCheckOnly)
    {
        // -1 records that no parameter list was read; the sources are kept, so GetFogVariant can
        // link and read the uniforms later.
        info.m_ParametersFogMode = -1;
        if (StagesCompile())
        {
            m_NotSupported = false;
            return;
        }
        ErrorString(FormatString("Warning: Creation of shader '%s' failed.", GetCurrentLoadingShaderName()));
        // An empty m_Source also makes LinkMainProgram and MakeFogVariant give up at once, so no
        // later draw tries this program again.
        m_VertexSource.clear();
        m_Source.clear();
        return;
    }
    // Only the program the first draw uses is linked: under fog that is the
    // fog mode's variant, and the main program waits for a draw without fog.
    const int fogMode = info.m_FirstFogMode > kFogDisabled && info.m_FirstFogMode < kFogModeCount
                            ? info.m_FirstFogMode
                            : kFogDisabled;
    // MakeFogVariant returns kFogDisabled on failure, so a failed variant and a request without
    // fog both go on to the main program.
    const int drawn = fogMode != kFogDisabled ? MakeFogVariant(fogMode) : kFogDisabled;
    if (drawn == kFogDisabled && !LinkMainProgram())
    {
        // Nothing of a program that cannot run is kept.
        m_VertexSource.clear();
        m_Source.clear();
        return;
    }
    // The uniforms come from the program that was really built, but the list is recorded under the
    // requested mode. If the variant for mode 2 failed, mode 2's list describes the main program.
    ReadUniforms(drawn, info.CreateParameters(), &info);
    info.m_ParametersFogMode = fogMode;
    if (info.GetParameters()->GetTextureParamCount() > GetGraphicsCaps().gles.maxTextureImageUnits)
    {
        ErrorString(FormatString(
            "Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.",
            GetCurrentLoadingShaderName()));
        return;
    }
    m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    for (int mode = 0; mode < kFogModeCount; ++mode)
    {
        DeleteVariant(mode);
        m_UniformCaches[mode].Destroy();
    }
    m_VertexSource.clear();
}

// Empties one slot whatever state it was left in: names that are 0 are skipped, and zeroing them
// at the end lets a second call do nothing.
void GlslGpuProgramGLES::DeleteVariant(int fogMode)
{
    if (m_VertexShaders[fogMode] != 0)
        glDeleteShader(m_VertexShaders[fogMode]);
    if (m_FragmentShaders[fogMode] != 0)
        glDeleteShader(m_FragmentShaders[fogMode]);
    if (m_Programs[fogMode] != 0)
    {
        // GL may hand a deleted name to a later program. If the tracked state still held the
        // number, that new program would be taken for the current one and not be made current.
        if (GetGLProgramState().GetCurrentProgram() == m_Programs[fogMode])
            GetGLProgramState().Invalidate();
        glDeleteProgram(m_Programs[fogMode]);
    }
    m_VertexShaders[fogMode] = m_FragmentShaders[fogMode] = m_Programs[fogMode] = 0;
}

// Splits the text the same way as the constructor, so both find the same channels.
void GlslGpuProgramGLES::ReadChannels(const std::string& source, ChannelAssigns& channels)
{
    std::string vertexSource, fragmentSource;
    SplitStages(source, vertexSource, fragmentSource);
    ReadAttributeChannels(vertexSource, channels);
}

bool GlslGpuProgramGLES::LinkMainProgram()
{
    if (m_Programs[kFogDisabled] != 0)
        return true;
    // Slot 0 of m_FogFailed stands for the main program. Once it is set the link is not tried
    // again, so the warning appears once.
    if (m_FogFailed[kFogDisabled] || m_Source.empty())
        return false;
    m_Programs[kFogDisabled] = glCreateProgram();
    if (!CompileAndLink(kFogDisabled, m_VertexSource, m_Source))
    {
        ErrorString(FormatString("Warning: Creation of shader '%s' failed.", GetCurrentLoadingShaderName()));
        DeleteVariant(kFogDisabled);
        m_FogFailed[kFogDisabled] = true;
        return false;
    }
    return true;
}

bool GlslGpuProgramGLES::StagesCompile()
{
    // The same precision line is inserted as for linking, so the check compiles the text that the
    // first draw will use.
    std::string fragment = InsertFragmentPrecision(m_Source, GetGraphicsCaps().gles.useHighpFragmentPrecision);
    const bool compiled = CompileStages(kFogDisabled, m_VertexSource, fragment);
    // The compiled stages would hold the driver's memory until the first
    // draw, which compiles them again for its link.
    DeleteVariant(kFogDisabled);
    return compiled;
}

// On failure the shader objects made so far stay in their slots; the callers clear them through
// DeleteVariant.
bool GlslGpuProgramGLES::CompileStages(int fogMode, const std::string& vertexSource, std::string& fragment)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.hasVertexTextures && SamplesTexturesInVertexStage(vertexSource))
    {
        PrintConsole("GLES20: %s:\n", GetCurrentLoadingShaderName());
        PrintConsole("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }

    m_VertexShaders[fogMode] = glCreateShader(GL_VERTEX_SHADER);
    if (!CompileShader(m_VertexShaders[fogMode], GL_VERTEX_SHADER, vertexSource))
        return false;

    m_FragmentShaders[fogMode] = glCreateShader(GL_FRAGMENT_SHADER);
    bool compiled = CompileShader(m_FragmentShaders[fogMode], GL_FRAGMENT_SHADER, fragment);
    // The rename is tried only after the original text failed on a driver flagged for it, so where
    // the extension compiles the shader stays as written.
    if (!compiled && caps.buggyCubeLodExtension && UsesCubeLodExtension(fragment))
    {
        PrintConsole("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
        PrintConsole("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
        PrintConsole("replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a "
                     "workaround.\n");
        ReplaceCubeLodExtension(fragment);
        compiled = CompileShader(m_FragmentShaders[fogMode], GL_FRAGMENT_SHADER, fragment);
    }
    return compiled;
}

// Expects a fresh program object in the mode's slot. On failure it leaves the slot as it is, and
// the caller deletes it and sets the failure flag.
bool GlslGpuProgramGLES::CompileAndLink(int fogMode, const std::string& vertexSource,
                                        const std::string& fragmentSource)
{
    const GLuint program = m_Programs[fogMode];
    std::string fragment = InsertFragmentPrecision(fragmentSource, GetGraphicsCaps().gles.useHighpFragmentPrecision);

    // Every variant binds the attributes its text names to their fixed
    // locations, so each takes the same locations without another linked.
    ChannelAssigns channels;
    // Attribute bindings take effect at the next link, so they have to be made before
    // glLinkProgram. The channels found here are dropped, because the constructor has already
    // recorded them in the info.
    if (!BindAttributesAndChannels(vertexSource, channels, program))
        return false;
    // A program loaded from the cache never gets shader objects, and its shader slots stay 0.
    if (!GetProgramBinaryCacheFolder().empty() && LoadProgramBinaryFromCache(program, vertexSource, fragment))
        return true;
    if (!CompileStages(fogMode, vertexSource, fragment))
        return false;

    glAttachShader(program, m_VertexShaders[fogMode]);
    glAttachShader(program, m_FragmentShaders[fogMode]);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        PrintProgramInfoLog(program);
        return false;
    }
    StoreProgramBinaryInCache(program, vertexSource, fragment);
    // The linked program keeps its code: the stages' sources and their
    // compiled forms would only hold the driver's memory from here on.
    for (GLuint* shader : {&m_VertexShaders[fogMode], &m_FragmentShaders[fogMode]})
    {
        // A shader deleted while attached is only marked for deletion and lives on with the
        // program, so it is detached first. The slot is then zeroed to keep DeleteVariant from
        // deleting the name again.
        glDetachShader(program, *shader);
        glDeleteShader(*shader);
        *shader = 0;
    }
    return true;
}

void GlslGpuProgramGLES::ReadUniforms(int fogMode, GpuProgramParameters& params, GpuProgramCreateInfo* info)
{
    const GLuint program = m_Programs[fogMode];
    // The scan assigns texture units with glUniform1i, which acts on the current program.
    GetGLProgramState().SetCurrentProgram(program);
    ScanProgramUniforms(program, params, info != nullptr ? info->GetPropertyNames() : nullptr, true);
    AnnounceConstantBuffers(params);
    if (fogMode != kFogDisabled)
    {
        m_FogParamsLocations[fogMode] = glGetUniformLocation(program, "_velto_FogParams");
        m_FogColorLocations[fogMode] = glGetUniformLocation(program, "_velto_FogColor");
        params.MakeReady();
    }
    // The scan leaves the fog uniforms out of params, so their locations are counted separately,
    // or the cache could be too small for them. With 7 as the list's largest location and fog at 8
    // and 9, the cache is created for 10. The main program's fog locations stay -1 and do not
    // affect the maximum.
    const int largest =
        std::max({params.GetLargestLocation(), m_FogParamsLocations[fogMode], m_FogColorLocations[fogMode]});
    m_UniformCaches[fogMode].Create(largest + 1);
}

// A mode outside the fog range is treated as no fog. The return value is the slot that draws, so 0
// can mean a fallback as well as a request without fog; a list that is already ready is not read
// again.
int GlslGpuProgramGLES::GetFogVariant(int fogMode, GpuProgramParameters& params, GpuProgramCreateInfo* info)
{
    const bool fog = fogMode > kFogDisabled && fogMode < kFogModeCount;
    const int drawn = fog ? MakeFogVariant(fogMode) : kFogDisabled;
    if (drawn == kFogDisabled && !LinkMainProgram())
        return kFogDisabled;
    // The mode's list must describe the program ApplyProgram makes current
    // for it, or that program draws with another's uniform locations.
    if (params.GetStatus() != GpuProgramParameters::kStatusReady)
    {
        ReadUniforms(drawn, params, info);
        params.MakeReady();
    }
    return drawn;
}

int GlslGpuProgramGLES::MakeFogVariant(int fogMode)
{
    if (m_FogFailed[fogMode] || m_Source.empty())
        return kFogDisabled;
    if (m_Programs[fogMode] != 0)
        return fogMode;

    // The patch works on copies, because the stored sources have to stay free of fog code for the
    // other modes and the main program.
    std::string vertex = m_VertexSource;
    std::string fragment = m_Source;
    // Asked about the vertex text before patching, since PatchGLSLFog changes that copy.
    const bool perVertex = GLSLVaryingsFit(vertex, GetGraphicsCaps().maxVaryingVectors);
    if (!PatchGLSLFog(vertex, fragment, fogMode, perVertex))
    {
        ErrorString("failed to patch fog code into shader");
        m_FogFailed[fogMode] = true;
        return kFogDisabled;
    }
    m_Programs[fogMode] = glCreateProgram();
    if (!CompileAndLink(fogMode, vertex, fragment))
    {
        DeleteVariant(fogMode);
        m_FogFailed[fogMode] = true;
        return kFogDisabled;
    }
    return fogMode;
}

// Makes no variant itself: an empty slot simply means the main program draws, so GetFogVariant has
// to run beforehand for a mode to get its own program. The program is made current before any
// upload, since glUniform calls go to the current program.
int GlslGpuProgramGLES::ApplyProgram(const GpuProgramParameters& params, const uint8_t* buffer,
                                     ConstantBuffersGLES* blocks)
{
    const GfxFogParams& fog = GetGfxDevice().GetFogParams();
    int mode = fog.mode > kFogDisabled && fog.mode < kFogModeCount ? fog.mode : kFogDisabled;
    // A variant that could not be made draws with the main program.
    if (m_Programs[mode] == 0)
        mode = kFogDisabled;
    GetGLProgramState().SetCurrentProgram(m_Programs[mode]);
    UniformCacheGLES& cache = m_UniformCaches[mode];
    const uint8_t* at = UploadProgramParams(params, buffer, cache, blocks);
    for (const GpuProgramParameters::TextureParameter& texture : params.GetTextureParams())
    {
        // Records follow the values without padding, so the position may not suit the struct's
        // alignment; copying avoids a misaligned read.
        TexEnvData record;
        std::memcpy(&record, at, sizeof(record));
        at += sizeof(record);
        ApplyTextureRecord(texture.m_Index, texture.m_Index, record);
    }
    if (mode != kFogDisabled)
    {
        cache.SetUniform4(false, m_FogColorLocations[mode], fog.color.GetPtr());
        const Vector4f fogParams = ComputeFogParamsVector(fog);
        cache.SetUniform4(false, m_FogParamsLocations[mode], fogParams.GetPtr());
    }
    return mode;
}

Vector4f ComputeFogParamsVector(const GfxFogParams& fog)
{
    Vector4f params(fog.density * 1.2011224f, fog.density * 1.442695f, 0.0f, 0.0f);
    if (fog.mode == kFogLinear)
    {
        const float range = fog.end - fog.start;
        // The sign of the range is kept, so end may lie before start. With start 10 and end 50, g
        // is 0.025, z is -0.025 and w is 1.25, so z * d + w is 1 at distance 10 and 0 at distance
        // 50.
        const float g = std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
        params.z = -g;
        params.w = g * fog.end;
    }
    return params;
}

namespace
{
/// A value of the buffer into its block at the parameter's byte offset.
void WriteBlockValue(const GpuProgramParameters::ValueParameter& param, const uint8_t* at, ConstantBuffersGLES& blocks,
                     int block)
{
    if (param.IsSingleVector())
    {
        // Only the columns in use are written: three columns make 12 bytes, although the value
        // takes 16 in the buffer, so what follows it in the block is left alone.
        blocks.SetData(block, param.m_Index, at, 4 * param.m_ColCount);
        return;
    }
    // Matrices and arrays begin with their word count. Two four-component vectors have a count of
    // 8, so 32 bytes are copied; a negative count copies nothing.
    int32_t words = 0;
    std::memcpy(&words, at, sizeof(words));
    blocks.SetData(block, param.m_Index, at + sizeof(words), 4 * std::max(words, 0));
}

// Steps over one value and, given a cache, also uploads it. The step must match the buffer's
// layout even when nothing is uploaded, or each later value would be read from the wrong place: 16
// bytes for a single vector of any width, 4 + 4 * words otherwise, so 68 for a 4x4 matrix.
const uint8_t* UploadValue(const GpuProgramParameters::ValueParameter& param, const uint8_t* at,
                           UniformCacheGLES* cache)
{
    if (param.IsSingleVector())
    {
        if (cache != nullptr)
            cache->Set(param.m_Type != kShaderParamFloat, param.m_Index, at, param.m_ColCount);
        return at + 16;
    }
    int32_t words = 0;
    std::memcpy(&words, at, sizeof(words));
    const float* values = reinterpret_cast<const float*>(at + sizeof(words));
    if (cache != nullptr && param.m_Index >= 0)
    {
        if (param.m_RowCount == 3 && param.m_ColCount == 3)
        {
            // The buffer keeps a 3x3 matrix in rows of four floats, while GL takes nine packed
            // ones, so elements 3 and 7 are left out.
            const float block[9] = {values[0], values[1], values[2], values[4], values[5],
                                    values[6], values[8], values[9], values[10]};
            cache->SetMatrix(param.m_Index, 3, block);
        }
        else if (param.m_RowCount > 1)
            cache->SetMatrix(param.m_Index, 4, values);
        else if (words == 4)
            cache->Set(false, param.m_Index, values, 4);
        else if (words > 4)
            glUniform4fv(param.m_Index, words / 4, values);
    }
    return at + sizeof(words) + sizeof(float) * static_cast<size_t>(std::max(words, 0));
}
} // namespace

const uint8_t* UploadProgramParams(const GpuProgramParameters& params, const uint8_t* buffer, UniformCacheGLES& cache,
                                   ConstantBuffersGLES* blocks)
{
    const uint8_t* at = buffer;
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
        at = UploadValue(param, at, &cache);
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
    {
        // -1 means there is no block to write to, and the buffer's values are then only stepped
        // over.
        const int block = blocks != nullptr ? blocks->FindAndSetBinding(cb.m_Name, -1, cb.m_Size) : -1;
        for (const GpuProgramParameters::ValueParameter& param : cb.m_ValueParams)
        {
            if (block >= 0 && param.m_Index >= 0)
                WriteBlockValue(param, at, *blocks, block);
            // m_Index is a byte offset here, not a location, so the uniform cache must not see
            // these values. The null cache still moves the position on to the texture records
            // behind them.
            at = UploadValue(param, at, nullptr);
        }
    }
    return at;
}
