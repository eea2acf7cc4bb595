/*
 * Holds a pass's render state and programs and sets them on the device. State values may name
 * properties, so ResolveDescriptors turns them into device descriptors against a sheet, and the
 * resulting state objects are kept per key in m_StateBlocks. Apply drives it all: fog, program
 * choice and binding, fixed-function material, then the state block for the key. When a GLSL
 * fragment program is left without its vertex stage, the programs of the registered error pass
 * step in.
 */
#include "Runtime/shaders/passes/PassState.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/MurmurHash2A.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/passes/PassRenderHooks.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/renderstate/GraphicsHelper.h"
#include "Runtime/shaders/renderstate/RenderStateEnums.h"

#include <algorithm>
#include <cstring>

namespace Tintora
{
namespace
{
// Not owned; the destructor clears it when the pass it points to goes away.
const PassState* s_ErrorShaderPass = nullptr;

void ResolveFace(const StencilOpValues& ops, const PropertySheet& sheet, uint32_t& func, uint32_t& pass,
                 uint32_t& fail, uint32_t& depthFail)
{
    func = static_cast<uint32_t>(ResolveClamped(ops.comparison, sheet, kCompareFunctionMax));
    pass = static_cast<uint32_t>(ResolveClamped(ops.passOperation, sheet, kStencilOperationMax));
    fail = static_cast<uint32_t>(ResolveClamped(ops.failOperation, sheet, kStencilOperationMax));
    depthFail = static_cast<uint32_t>(ResolveClamped(ops.depthFailOperation, sheet, kStencilOperationMax));
}

// Adds each property once, in order of first appearance. HashPropertyValues reads the values in
// that same order, so the order is part of the key.
void AddPropertyOf(const StateValue& value, std::vector<ShaderPropertyID>& into)
{
    if (value.IsConstant() || IsBuiltinPropertyID(value.propertyID))
        return;
    if (std::find(into.begin(), into.end(), value.propertyID) == into.end())
        into.push_back(value.propertyID);
}

bool IsGlslProgram(const SubProgram* sub)
{
    return sub != nullptr && sub->GetGpuProgram() != nullptr && sub->GetGpuProgram()->GetKind() == kGpuProgramGLSL;
}
} // namespace

// Hashes the raw bytes of one float per property, in list order. An empty list gives 0, the key
// under which BuildPass prepares its block.
uint32_t HashPropertyValues(const std::vector<ShaderPropertyID>& properties, const PropertySheet& sheet)
{
    if (properties.empty())
        return 0;
    std::vector<float> values;
    values.reserve(properties.size());
    for (ShaderPropertyID id : properties)
        values.push_back(*sheet.GetValueProp(id));
    return MurmurHash2(values.data(), values.size() * sizeof(float), 0x9747B28Cu);
}

void SetErrorShaderPassState(const PassState* state)
{
    s_ErrorShaderPass = state;
}

const PassState* GetErrorShaderPassState()
{
    return s_ErrorShaderPass;
}

PassState::PassState() = default;

PassState::~PassState()
{
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            program->Release(kMemShader);
        program = nullptr;
    }
    // Without this, ChoosePrograms would go on reading the programs of a destroyed pass.
    if (s_ErrorShaderPass == this)
        s_ErrorShaderPass = nullptr;
}

// Takes a reference of its own and leaves the caller's alone. A null program empties the slot, and
// a slot out of range is ignored.
void PassState::SetProgram(int slot, Program* program)
{
    if (slot < 0 || slot >= kProgramSlots)
        return;
    if (program != nullptr)
    {
        // Added before the old program is released, so setting the program a slot already holds
        // cannot destroy it in between.
        program->AddRef();
        if (!program->IsUsable())
            m_HasUnusableProgram = true;
    }
    if (m_Programs[slot] != nullptr)
        m_Programs[slot]->Release(kMemShader);
    m_Programs[slot] = program;
}

// Rebuilds the list of properties that feed the state blocks. alphaTestRef and stencilRef are not
// among them, because Apply resolves those at each call and no block contains them.
void PassState::CollectStateProperties(const PropertySheet& shaderDefaults)
{
    m_StateProperties.clear();
    const StateValue* values[] = {&srcBlend,   &dstBlend,   &srcBlendAlpha, &dstBlendAlpha, &blendOp,
                                  &blendOpAlpha, &colorMask, &alphaTest,   &alphaToMask,   &zWrite,
                                  &zTest,      &cull,       &offsetUnits,   &offsetFactor,  &stencilReadMask,
                                  &stencilWriteMask};
    for (const StateValue* value : values)
        AddPropertyOf(*value, m_StateProperties);
    for (const StencilOpValues* ops : {&stencilOps, &stencilOpsFront, &stencilOpsBack})
    {
        AddPropertyOf(ops->comparison, m_StateProperties);
        AddPropertyOf(ops->passOperation, m_StateProperties);
        AddPropertyOf(ops->failOperation, m_StateProperties);
        AddPropertyOf(ops->depthFailOperation, m_StateProperties);
    }
    // Set as soon as one listed property is absent from shaderDefaults. Apply then works out the
    // key from the sheet's current values in place of the one it was given.
    m_HasPropertyStates = false;
    for (ShaderPropertyID id : m_StateProperties)
        m_HasPropertyStates = m_HasPropertyStates || !shaderDefaults.HasProperty(id);
}

// Resolves every value against the sheet, limiting enumerated ones to their largest valid value.
// The raster part has to come before the stencil part, which reads the resolved cull mode.
void PassState::ResolveDescriptors(const PropertySheet& sheet, GfxBlendStateDesc& blend, GfxDepthStateDesc& depth,
                                   GfxRasterStateDesc& raster, GfxStencilStateDesc& stencil) const
{
    blend = GfxBlendStateDesc();
    blend.srcColor = static_cast<uint32_t>(ResolveClamped(srcBlend, sheet, kBlendFactorMax));
    blend.dstColor = static_cast<uint32_t>(ResolveClamped(dstBlend, sheet, kBlendFactorMax));
    blend.srcAlpha = static_cast<uint32_t>(ResolveClamped(srcBlendAlpha, sheet, kBlendFactorMax));
    blend.dstAlpha = static_cast<uint32_t>(ResolveClamped(dstBlendAlpha, sheet, kBlendFactorMax));
    blend.colorOp = static_cast<uint32_t>(ResolveClamped(blendOp, sheet, kBlendOperationMax));
    blend.alphaOp = static_cast<uint32_t>(ResolveClamped(blendOpAlpha, sheet, kBlendOperationMax));
    blend.colorWriteMask = static_cast<uint32_t>(ResolveClamped(colorMask, sheet, kColorWriteAll));
    blend.alphaTest = static_cast<uint32_t>(ResolveClamped(alphaTest, sheet, kCompareFunctionMax));
    blend.alphaToMask = ResolveBool(alphaToMask, sheet) ? 1 : 0;

    depth = GfxDepthStateDesc();
    depth.depthWrite = ResolveBool(zWrite, sheet) ? 1 : 0;
    depth.depthFunc = static_cast<uint32_t>(ResolveClamped(zTest, sheet, kCompareFunctionMax));

    raster = GfxRasterStateDesc();
    raster.cullMode = ResolveClamped(cull, sheet, kCullModeMax);
    raster.depthBias = ResolveTruncated(offsetUnits, sheet);
    raster.slopeScaledDepthBias = Resolve(offsetFactor, sheet);

    stencil = GfxStencilStateDesc();
    stencil.readMask = static_cast<uint8_t>(ResolveMask8(stencilReadMask, sheet));
    stencil.writeMask = static_cast<uint8_t>(ResolveMask8(stencilWriteMask, sheet));
    const StencilOpValues* front = &stencilOpsFront;
    const StencilOpValues* back = &stencilOpsBack;
    // The general operations replace those of the faces that are drawn. Culling front faces gives
    // them to the back, no culling gives them to both, and culling back faces gives them to the
    // front. The culled face keeps its own set.
    if (!stencilOps.IsUnset())
    {
        if (raster.cullMode == kCullFront)
            back = &stencilOps;
        else if (raster.cullMode == kCullOff)
            front = back = &stencilOps;
        else
            front = &stencilOps;
    }
    // One face with operations is enough to enable the stencil; a face without them keeps the
    // descriptor's defaults.
    if (!front->IsUnset())
    {
        ResolveFace(*front, sheet, stencil.frontFunc, stencil.frontPass, stencil.frontFail, stencil.frontDepthFail);
        stencil.enabled = 1;
    }
    if (!back->IsUnset())
    {
        ResolveFace(*back, sheet, stencil.backFunc, stencil.backPass, stencil.backFail, stencil.backDepthFail);
        stencil.enabled = 1;
    }
}

// A known key returns at once without looking at the sheet, so equal keys have to mean equal state
// values.
void PassState::GetOrCreateStateBlock(uint32_t key, const PropertySheet& sheet)
{
    for (const StateBlockEntry& entry : m_StateBlocks)
    {
        if (entry.key == key)
            return;
    }
    GfxBlendStateDesc blend;
    GfxDepthStateDesc depth;
    GfxRasterStateDesc raster;
    GfxStencilStateDesc stencil;
    ResolveDescriptors(sheet, blend, depth, raster, stencil);
    GfxDevice& device = GetGfxDevice();
    StateBlockEntry entry;
    entry.key = key;
    entry.blend = device.CreateBlendState(blend);
    entry.depth = device.CreateDepthState(depth);
    entry.raster = device.CreateRasterState(raster);
    entry.stencil = device.CreateStencilState(stencil);
    // Grows by doubling from a single slot: room for 1, 2, 4, then 8 blocks. Adding one may move
    // the others, so references from FindStateBlock do not outlast this call.
    if (m_StateBlocks.size() == m_StateBlocks.capacity())
        m_StateBlocks.reserve(std::max<size_t>(1, m_StateBlocks.capacity() * 2));
    m_StateBlocks.push_back(entry);
}

// An unknown key gets the first block. There has to be at least one, which Apply sees to before
// calling.
const StateBlockEntry& PassState::FindStateBlock(uint32_t key) const
{
    for (const StateBlockEntry& entry : m_StateBlocks)
    {
        if (entry.key == key)
            return entry;
    }
    return m_StateBlocks.front();
}

// Fills every slot of out, with null where the pass has no program. The keyword mask is taken
// once, so all stages are matched against the same keywords.
void PassState::ChoosePrograms(PassStateOwner* owner, SubProgram* out[kProgramSlots]) const
{
    const uint64_t keywords = KeywordMask(GlobalShaderKeywords());
    for (int slot = 0; slot < kProgramSlots; ++slot)
        out[slot] = m_Programs[slot] != nullptr ? m_Programs[slot]->GetMatchingSubProgram(keywords) : nullptr;

    // A GLSL program holds both stages: a fragment variant cannot run alone.
    const bool failed = out[kShaderStageVertex] == nullptr && IsGlslProgram(out[kShaderStageFragment]);
    if (!failed)
        return;
    const PassState* error = s_ErrorShaderPass;
    // All slots are replaced, not just the missing one, so stages of two passes are never mixed.
    // The error pass gives its first variant whatever the keywords; without an error pass every
    // slot becomes null.
    for (int slot = 0; slot < kProgramSlots; ++slot)
    {
        const Program* program = error != nullptr ? error->m_Programs[slot] : nullptr;
        out[slot] = program != nullptr && program->GetSubProgramCount() > 0 ? &program->GetSubProgram(0) : nullptr;
    }
    // The draw goes on with the programs chosen above; the owner is merely told to queue itself
    // for the default shader.
    if (owner != nullptr)
        owner->QueueForDefaultShader();
}

void PassState::BindPrograms(GfxDevice& device, SubProgram* const programs[kProgramSlots], const PropertySheet& sheet)
{
    GpuProgram* gpuPrograms[kProgramSlots] = {};
    for (int slot = 0; slot < kProgramSlots; ++slot)
        gpuPrograms[slot] = programs[slot] != nullptr ? programs[slot]->GetGpuProgram() : nullptr;
    // Such a device receives the sheet itself, so no values need packing. The cast further down
    // relies on this test.
    if (!device.IsThreadable())
    {
        device.SetShadersMainThread(gpuPrograms, &sheet);
        return;
    }
    auto& threadable = static_cast<GfxThreadableDevice&>(device);
    const int fogIndex = GetDrawFogIndex(device);

    const GpuProgramParameters* params[kProgramSlots] = {};
    uint8_t* buffers[kProgramSlots] = {};
    for (int slot = 0; slot < kProgramSlots; ++slot)
    {
        if (programs[slot] == nullptr)
            continue;
        // The parameter list depends on the fog index asked from the device, which is why Apply
        // sets up fog before it binds programs.
        GpuProgramParameters& list = programs[slot]->GetReadyParameters(fogIndex);
        params[slot] = &list;
        // A program without values gets no buffer, and its entry stays null.
        if (list.GetValuesSize() > 0)
        {
            buffers[slot] = static_cast<uint8_t*>(VELTO_MALLOC_ALIGNED(kMemTempAlloc, list.GetValuesSize(), 16));
            list.PrepareValues(sheet, buffers[slot], buffers[slot], nullptr, nullptr);
        }
    }
    const uint8_t* constBuffers[kProgramSlots];
    for (int slot = 0; slot < kProgramSlots; ++slot)
        constBuffers[slot] = buffers[slot];
    threadable.SetShadersThreadable(gpuPrograms, params, constBuffers);
    // The buffers are temporary and go right after the call, so the device cannot keep pointers
    // into them.
    for (uint8_t* buffer : buffers)
    {
        if (buffer != nullptr)
            VELTO_FREE(kMemTempAlloc, buffer);
    }
}

const ChannelAssigns* PassState::Apply(uint32_t key, const PropertySheet& sheet, PassStateOwner* owner)
{
    GfxDevice& device = GetGfxDevice();
    // A fogMode of -1 follows the render settings; other values are the pass's own. With -1 and a
    // hook that returns 2 the fog is exp, while a pass set to kFogDisabled has none whatever the
    // hook says.
    const int fog = fogMode == -1 ? CurrentRenderFogMode() : fogMode;
    if (fog != kFogDisabled)
        GraphicsHelper::EnableFog(fog, fogStart, fogEnd, fogDensity, fogColor, sheet);
    else
        device.DisableFog();

    SubProgram* chosen[kProgramSlots];
    ChoosePrograms(owner, chosen);
    BindPrograms(device, chosen, sheet);

    device.SetFFLighting(lighting, separateSpecular, colorMaterial);
    // The material colours are skipped only when lighting is off and the pass has no vertex
    // program. The test looks at the pass's own program, not at the variant chosen above.
    if (lighting || m_Programs[kShaderStageVertex] != nullptr)
        GraphicsHelper::SetMaterial(matAmbient, matDiffuse, matSpecular, matEmission, shininess, sheet);
    GraphicsHelper::SetColor(color, sheet);

    if (m_HasPropertyStates)
    {
        // The block is made, if new, before it is looked up, so FindStateBlock finds this exact
        // key.
        key = HashPropertyValues(m_StateProperties, sheet);
        GetOrCreateStateBlock(key, sheet);
    }
    // Covers a pass built while there was no global sheet. If blocks exist but none has the
    // caller's key, the lookup falls back to the first.
    if (m_StateBlocks.empty())
        GetOrCreateStateBlock(key, sheet);
    const StateBlockEntry& entry = FindStateBlock(key);
    // The alpha reference is resolved now and not stored in the block, so materials that differ
    // only in it can share one.
    GraphicsHelper::SetBlendState(entry.blend, alphaTestRef, sheet);
    device.SetDepthState(entry.depth);
    device.SetRasterState(entry.raster);
    // When stencil is not allowed the device keeps the stencil state it already has.
    if (IsShaderStencilAllowed())
        device.SetStencilState(entry.stencil, ResolveTruncated(stencilRef, sheet));

    // The channels belong to the vertex variant really chosen, which may be the error pass's. The
    // caller does not own them and gets null when no vertex variant was bound.
    return chosen[kShaderStageVertex] != nullptr ? &chosen[kShaderStageVertex]->GetChannels() : nullptr;
}
} // namespace Tintora
