/*
 * Feeds the loaded shaders to WarmupAllShaders, which sees them as plain numbers: a shader is an
 * index into the ids collected at construction, and a pass is an index running on through all its
 * subshaders. Every query turns these numbers back into live objects, so nothing holds a shader
 * pointer between calls. Drawing relies on shared device state: PrepareTriangle must have filled
 * the dynamic vertex buffer before DrawPass draws from it, and BeginMatrices and EndMatrices
 * bracket the time the warmup's own matrices are loaded.
 */
#include "Runtime/camera/warmup/ShaderObjectsWarmupSource.h"

#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"

#include <cstring>

namespace
{
// Position, normal, colour, two texture coordinate sets and a tangent: every
// channel a pass may bind, 60 bytes a vertex.
constexpr std::uint32_t kWarmupChannels = 1u << kShaderChannelVertex | 1u << kShaderChannelNormal |
                                          1u << kShaderChannelColor | 1u << kShaderChannelTexCoord0 |
                                          1u << kShaderChannelTexCoord1 | 1u << kShaderChannelTangent;
// Has to match kWarmupChannels, because PrepareTriangle clears the chunk by this size: 60 * 3 =
// 180 bytes. A channel added above without raising it would leave part of the vertices unset.
constexpr size_t kWarmupVertexBytes = 60;
constexpr int kWarmupVertices = 3;
} // namespace

// The ids are collected once, so shaders loaded later are not part of this warmup.
ShaderObjectsWarmupSource::ShaderObjectsWarmupSource(GfxDevice& device) : m_Device(device)
{
    Object::FindObjectIDsOfClass(ClassID(Shader), &m_ShaderIDs, false);
}

ShaderObjectsWarmupSource::~ShaderObjectsWarmupSource() = default;

// Returns false when the buffer has no chunk to give; nothing has been written then and DrawPass
// has no triangle to draw.
bool ShaderObjectsWarmupSource::PrepareTriangle()
{
    void* vertices = nullptr;
    DynamicVBO& vbo = m_Device.GetDynamicVBO();
    if (!vbo.GetChunk(kWarmupChannels, kWarmupVertices, 0, kDrawTriangleStrip, &vertices, nullptr))
        return false;
    // All three vertices become identical, so the triangle has no area: the passes are exercised
    // without a shape to fill.
    std::memset(vertices, 0, kWarmupVertexBytes * kWarmupVertices);
    vbo.ReleaseChunk(kWarmupVertices, 0);
    return true;
}

void ShaderObjectsWarmupSource::BeginMatrices()
{
    // The state is saved before the projection is loaded; the other way round it would capture the
    // warmup's matrices instead of the caller's.
    m_SavedMatrices = std::make_unique<DeviceMatrixState>(m_Device);
    LoadOrthoUnit(-1.0f, 100.0f, false, m_Device);
}

void ShaderObjectsWarmupSource::EndMatrices()
{
    m_SavedMatrices.reset();
}

// Looks the id up on every call, so a shader destroyed since construction gives null and not a
// stale pointer. The index itself is not checked and must be within m_ShaderIDs.
Shader* ShaderObjectsWarmupSource::ResolveShader(int shader) const
{
    Object* object = DerefInstanceID(m_ShaderIDs[static_cast<size_t>(shader)]);
    return object != nullptr && object->IsDerivedFromClassID(ClassID(Shader)) ? static_cast<Shader*>(object) : nullptr;
}

bool ShaderObjectsWarmupSource::HasParsedForm(int shader)
{
    const Shader* object = ResolveShader(shader);
    return object != nullptr && object->GetRuntimeShader() != nullptr;
}

// Counts over all subshaders, in step with LocatePass, so 0 to count - 1 are the valid pass
// numbers. A shader that is gone or has no runtime form counts 0.
int ShaderObjectsWarmupSource::GetPassCount(int shader)
{
    const Shader* object = ResolveShader(shader);
    const Tintora::RuntimeShader* runtime = object != nullptr ? object->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return 0;
    int count = 0;
    for (int s = 0; s < runtime->GetSubShaderCount(); ++s)
        count += static_cast<int>(runtime->GetSubShader(s).passes.size());
    return count;
}

// Walks the subshaders, taking off each one's pass count until the number fits. With subshaders of
// 2 and 3 passes, pass 3 becomes 3 - 2 = 1, the second pass of the second subshader; pass 5 runs
// off the end and gives false. The outputs are written only on success.
bool ShaderObjectsWarmupSource::LocatePass(int shader, int pass, int& subShader, int& passInSubShader) const
{
    const Shader* object = ResolveShader(shader);
    const Tintora::RuntimeShader* runtime = object != nullptr ? object->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || pass < 0)
        return false;
    for (int s = 0; s < runtime->GetSubShaderCount(); ++s)
    {
        const int count = static_cast<int>(runtime->GetSubShader(s).passes.size());
        if (pass < count)
        {
            subShader = s;
            passInSubShader = pass;
            return true;
        }
        pass -= count;
    }
    return false;
}

// A kind of -1 marks a pass that could not be found.
ShaderWarmupPass ShaderObjectsWarmupSource::GetPass(int shader, int pass)
{
    ShaderWarmupPass result;
    int subShader = 0, index = 0;
    if (!LocatePass(shader, pass, subShader, index))
    {
        result.kind = -1;
        return result;
    }
    // The chain needs no null checks, as LocatePass has just succeeded for the same shader and
    // pass.
    Tintora::RuntimePass* runtimePass =
        ResolveShader(shader)->GetRuntimeShader()->GetSubShader(subShader).passes[static_cast<size_t>(index)];
    result.identity = runtimePass;
    result.kind = runtimePass->GetKind();
    const Tintora::PassState& state = runtimePass->GetState();
    if (const Tintora::Program* vertex = state.GetProgram(Tintora::kProgramVertex))
    {
        result.vertexVariants = vertex;
        result.vertexVariantCount = vertex->GetSubProgramCount();
    }
    if (const Tintora::Program* fragment = state.GetProgram(Tintora::kProgramFragment))
    {
        result.fragmentVariants = fragment;
        result.fragmentVariantCount = fragment->GetSubProgramCount();
    }
    // A program without variants draws as a pass without programs: once.
    if (result.vertexVariantCount == 0)
        result.vertexVariants = nullptr;
    if (result.fragmentVariantCount == 0)
        result.fragmentVariants = nullptr;
    return result;
}

// The pointer must be one that GetPass handed out as vertexVariants or fragmentVariants; it is
// cast straight back to a Program.
std::uint64_t ShaderObjectsWarmupSource::GetVariantKeywords(const void* variants, int variant)
{
    return static_cast<const Tintora::Program*>(variants)->GetKeywords(variant);
}

std::uint64_t ShaderObjectsWarmupSource::GetGlobalKeywords()
{
    return Tintora::KeywordMask(GlobalShaderKeywords());
}

// Replaces the whole set and adds nothing to what was there: a mask of 5 leaves just keywords 0
// and 2 enabled, and 0 leaves none. The reset has to come first, or keywords from the previous
// variant would stay on.
void ShaderObjectsWarmupSource::SetGlobalKeywords(std::uint64_t keywords)
{
    ShaderKeywordSet& global = GlobalShaderKeywords();
    global.Reset();
    for (int bit = 0; bit < 64; ++bit)
    {
        if ((keywords >> bit) & 1u)
            global.Enable(bit);
    }
}

void ShaderObjectsWarmupSource::DrawPass(int shader, int pass)
{
    int subShader = 0, index = 0;
    if (!LocatePass(shader, pass, subShader, index))
        return;
    Shader* object = ResolveShader(shader);
    const ChannelAssigns* channels =
        object->SetPass(subShader, index, 0, object->GetRuntimeShader()->GetDefaultProperties());
    // SetPass may return no channels, and then there is nothing to bind the triangle's data to, so
    // the draw is skipped.
    if (channels != nullptr)
        m_Device.GetDynamicVBO().DrawChunk(*channels);
}

double ShaderObjectsWarmupSource::GetTimeSinceStartup()
{
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    return ::GetTimeSinceStartup();
}

// The source lives just for this call, so each warmup collects the shaders afresh.
ShaderWarmupResult WarmupLiveShaders()
{
    ShaderObjectsWarmupSource source(GetGfxDevice());
    return WarmupAllShaders(source);
}
