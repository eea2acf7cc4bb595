/*
 * Runs a built pass through its working life: judging whether the device can draw it, completing
 * its vertex channel binding, applying it before a draw and giving its device resources back. The
 * support check also creates the texture combiners that ApplyPass later hands to the device when
 * no fragment program is active. Channel completion edits the same binding that ApplyPass returns
 * when the chosen vertex variant brings none of its own. Tag values are stored as IDs, so the
 * light mode and shadow checks turn them back into names before matching. Release ends in the
 * destructor, which goes through ReleaseResources.
 */
#include "Runtime/shaders/passes/RuntimePass.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/MurmurHash2A.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/passes/GrabPass.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/PassDeviceSupport.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <algorithm>
#include <cstring>

namespace Tintora
{
namespace
{
// Lies in the low half of m_LightModeBits, below the light mode that is shifted up by 16.
constexpr int kSoftVegetationBit = 1;
// Largest input HashProgramValues gathers on the stack; anything bigger takes a temporary
// allocation.
constexpr size_t kStackHashBytes = 1984;

bool IsColorFactor(uint32_t factor, bool source)
{
    // srccolor / oneminussrccolor as sources, dstcolor / oneminusdstcolor as destinations.
    return source ? (factor == 3 || factor == 6) : (factor == 2 || factor == 4);
}
} // namespace

// The format must hold two %s when a pass name is given and one when it is null, since the
// arguments passed on differ accordingly.
void PrintUnsupported(const char* format, const char* passName)
{
    PrintConsole("WARNING: Shader ");
    if (passName != nullptr)
        PrintConsole(format, CurrentShaderName().c_str(), passName);
    else
        PrintConsole(format, CurrentShaderName().c_str());
}

TexEnv* TextureStage::GetTexEnv(const PropertySheet& sheet) const
{
    return sheet.GetTexEnvProp(textureProperty, kTextureDimensionAny);
}

void TextureStage::GetDimensionAndTexGen(const PropertySheet& sheet, int* dimension, int* texGen) const
{
    sheet.GetTexEnvDimensionAndTexGen(textureProperty, dimension, texGen);
}

// Overrides many of the defaults PassState gives itself: colorMask drops from 15 to 0 and zWrite
// from 1 to 0, for example. Stencil masks and operations, lighting and separateSpecular are not
// touched here and keep the PassState values.
RuntimePass::RuntimePass(int kind) : m_Kind(kind)
{
    // A pass that sets nothing: every value a constant 0, colours opaque black.
    PassState& s = m_State;
    const StateValue zero = StateValue::Constant(0);
    const VectorValue black = VectorValue::Constant(0, 0, 0, 1);
    s.alphaTestRef = s.shininess = s.stencilRef = zero;
    s.color = s.matDiffuse = s.matAmbient = s.matSpecular = s.matEmission = black;
    s.fogStart = zero;
    // With the start at 0 this keeps the fog range one unit wide instead of empty.
    s.fogEnd = s.fogDensity = StateValue::Constant(1);
    s.fogColor = VectorValue::Constant(0, 0, 0, 0);
    // Not the PassState default of -1, which would hand the choice to the render settings.
    s.fogMode = 0;
    s.srcBlend = s.dstBlend = s.srcBlendAlpha = s.dstBlendAlpha = zero;
    s.blendOp = s.blendOpAlpha = s.colorMask = s.alphaTest = s.alphaToMask = zero;
    s.zWrite = s.zTest = s.cull = s.offsetUnits = s.offsetFactor = zero;
}

RuntimePass::~RuntimePass()
{
    ReleaseResources();
}

void RuntimePass::Release()
{
    // The count starts at 1 for the creator and is a plain int, so it relies on main-thread use.
    // The object may be gone on return, so a caller must not touch the pass after giving up its
    // reference.
    if (--m_RefCount == 0)
        VELTO_DELETE(this, kMemShader);
}

int RuntimePass::GetTagValue(int tagNameID) const
{
    auto found = m_Tags.find(tagNameID);
    return found != m_Tags.end() ? found->second : -1;
}

int RuntimePass::GetLightMode()
{
    const ShaderTagIDs& ids = GetShaderTagIDs();
    // Without a LIGHTMODE tag the lighting flag decides: lit passes count as vertex lit, others as
    // always drawn.
    int mode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    const int value = GetTagValue(ids.lightMode);
    if (value != -1)
    {
        const std::string text = GetShaderTagName(value);
        mode = FindLightMode(text);
        if (mode < 0)
        {
            ErrorString("Invalid lightMode: " + text);
            mode = kLightModeAlways;
        }
    }
    int softVegetation = 0;
    const int options = GetTagValue(ids.requireOptions);
    // A substring match on upper-cased text, so letter case does not matter and other options may
    // stand beside it.
    if (options != -1 && ToUpper(GetShaderTagName(options)).find("SOFTVEGETATION") != std::string::npos)
        softVegetation = kSoftVegetationBit;
    // The mode sits in the upper 16 bits: mode 3 with soft vegetation gives 3 << 16 | 1, which is
    // 0x30001. GetLightModeBits returns 0 until this method has run.
    m_LightModeBits = mode << 16 | softVegetation;
    return mode;
}

// Unlike GetLightMode it records and reports nothing, so it works on a const pass; a missing tag
// simply means no.
bool IsShadowPass(const RuntimePass& pass)
{
    const int value = pass.GetTagValue(GetShaderTagIDs().lightMode);
    if (value == -1)
        return false;
    const int mode = FindLightMode(GetShaderTagName(value));
    return mode == kLightModeShadowCaster || mode == kLightModeShadowCollector;
}

// Checks run from cheap to costly, and the first failure prints its reason and ends the check. A
// pass that gets through leaves with valid texture combiners, so this is more than a query.
bool RuntimePass::IsSupported(const PropertySheet& sheet)
{
    if (m_Kind == kPassUse)
        return false;
    const PassDeviceSupport support = GetPassDeviceSupport();
    if (m_Kind == kPassGrab)
        return support.npotRenderTextures && support.renderTextures;

    // A device without fixed function needs both stages; one program alone is not enough.
    if (!support.fixedFunction && (m_State.GetProgram(kShaderStageVertex) == nullptr ||
                                   m_State.GetProgram(kShaderStageFragment) == nullptr))
    {
        PrintUnsupported("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                         m_Name.c_str());
        return false;
    }
    if (!IsPassStateSupported(m_State, support))
    {
        PrintUnsupported("Unsupported: '%s' - Pass '%s' shader state not supported\n", m_Name.c_str());
        return false;
    }
    // Combiners from an earlier call are kept, so asking again does not create a second set and
    // lose the first handle.
    if (m_TextureCombiners.IsValid())
        return true;
    if (!CreateTextureCombiners(sheet))
    {
        PrintUnsupported("Unsupported: '%s' - Invalid texture combiner\n");
        return false;
    }
    return true;
}

bool IsPassStateSupported(const PassState& state, const PassDeviceSupport& support)
{
    if (state.HasUnusableProgram())
        return false;
    // With no state block made yet, the blend values are not examined.
    if (state.GetStateBlocks().empty())
        return true;
    GfxBlendStateDesc blend;
    GfxDepthStateDesc depth;
    GfxRasterStateDesc raster;
    GfxStencilStateDesc stencil;
    const PropertySheet* global = GetGlobalProperties();
    PropertySheet empty;
    // Values read from properties are judged as the global sheet holds them now, or against an
    // empty sheet when there is none.
    state.ResolveDescriptors(global != nullptr ? *global : empty, blend, depth, raster, stencil);
    if ((IsColorFactor(blend.srcColor, true) || IsColorFactor(blend.dstColor, false)) && !support.blendColorFactors)
        return false;
    // Any difference between the colour and alpha halves, in factor or operation, needs separate
    // blending on the device.
    const bool separate =
        blend.srcAlpha != blend.srcColor || blend.dstAlpha != blend.dstColor || blend.alphaOp != blend.colorOp;
    if (separate && !support.separateAlphaBlend)
        return false;
    // Colour and alpha operations are tested alike: 1 and 2 need subtract support, 3 and 4
    // min/max, 5 to 20 logic operations. Operation 0 needs nothing.
    for (uint32_t op : {blend.colorOp, blend.alphaOp})
    {
        if ((op == 1 || op == 2) && !support.blendSubtract)
            return false;
        if ((op == 3 || op == 4) && !support.blendMinMax)
            return false;
        if (op >= 5 && op <= 20 && !support.blendLogicOps)
            return false;
    }
    return true;
}

bool RuntimePass::CreateTextureCombiners(const PropertySheet& sheet)
{
    std::vector<TextureCombinerBinding> bindings(m_TextureStages.size());
    for (size_t i = 0; i < m_TextureStages.size(); ++i)
    {
        const TextureStage& stage = m_TextureStages[i];
        bindings[i].texturePropertyID = stage.textureProperty;
        bindings[i].colorCombiner = stage.colorCombiner;
        bindings[i].alphaCombiner = stage.alphaCombiner;
        // -1 tells the device that the stage has no constant colour property.
        bindings[i].constantColorPropertyID = stage.hasConstantColor ? stage.constantColor.vectorPropertyID : -1;
        int dimension = 0, texGen = 0;
        stage.GetDimensionAndTexGen(sheet, &dimension, &texGen);
        // A negative mode from the sheet is passed on as disabled generation.
        bindings[i].texGen = texGen < 0 ? kTexGenDisabled : texGen;
    }
    // True when a vertex colour can reach the combiners: from lighting, a vertex program, a bound
    // colour channel or colour material.
    const bool vertexColorOrLighting = m_State.lighting || m_State.GetProgram(kShaderStageVertex) != nullptr ||
                                       m_Channels.GetSourceForTarget(kVertexCompColor) != -1 ||
                                       m_State.colorMaterial != 0;
    m_TextureCombiners = GetGfxDevice().CreateTextureCombiners(static_cast<int>(bindings.size()), bindings.data(),
                                                               &sheet, vertexColorOrLighting, m_State.separateSpecular);
    return m_TextureCombiners.IsValid();
}

// Builds the binding for a pass that declared none, from what its fixed-function state will read.
void RuntimePass::BindFixedFunctionChannels(const PropertySheet& sheet)
{
    m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    if (m_State.lighting)
        m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    if (m_State.colorMaterial != 0)
        m_Channels.Bind(kShaderChannelColor, kVertexCompColor);
    for (size_t i = 0; i < m_TextureStages.size(); ++i)
    {
        int dimension = 0, texGen = 0;
        m_TextureStages[i].GetDimensionAndTexGen(sheet, &dimension, &texGen);
        // Each stage reads the mesh's first texture coordinates into its own target: stage 2 binds
        // TexCoord0 to target TexCoord2. Stages past target 7 get no binding.
        const int target = kVertexCompTexCoord0 + static_cast<int>(i);
        // Reflection, normal and sphere map generation compute coordinates from the normal; object
        // generation needs no mesh coordinates beyond the position bound above.
        if (texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal || texGen == kTexGenSphereMap)
            m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        else if (texGen != kTexGenObject && target <= kVertexCompTexCoord7)
            m_Channels.Bind(kShaderChannelTexCoord0, target);
    }
    // A fragment program fed by the fixed-function vertex stage gets the channels its texture
    // parameters call for.
    const Program* fragment = m_State.GetProgram(kShaderStageFragment);
    if (fragment != nullptr && m_State.GetProgram(kShaderStageVertex) == nullptr)
        BindTextureParamChannels(*fragment, m_Channels, sheet);
}

uint32_t RuntimePass::GetRequiredChannels(const PropertySheet& sheet)
{
    // An empty target map means nothing was bound yet. After the first call the map is filled, so
    // later calls take one of the other branches.
    if (m_Channels.GetTargetMap() == 0)
        BindFixedFunctionChannels(sheet);
    else if (m_State.GetProgram(kShaderStageVertex) != nullptr)
        m_Channels.Unbind(kVertexCompReserved);
    else
    {
        // The reserved target stands for generic texture coordinates. Its source is spread over
        // the stages that generate no coordinates, then the placeholder is removed so that it does
        // not reach the draw.
        const int generic = m_Channels.GetSourceForTarget(kVertexCompReserved);
        if (generic != -1)
        {
            for (size_t i = 0; i < m_TextureStages.size(); ++i)
            {
                const int target = kVertexCompTexCoord0 + static_cast<int>(i);
                const TexEnv* env = m_TextureStages[i].GetTexEnv(sheet);
                if (env != nullptr && env->GetTexGenMode() == kTexGenDisabled && target <= kVertexCompTexCoord7)
                    m_Channels.Bind(generic, target);
            }
            m_Channels.Unbind(kVertexCompReserved);
        }
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    return m_Channels.GetSourceMap() | m_ProgramChannels;
}

const ChannelAssigns* RuntimePass::ApplyPass(uint32_t key, const PropertySheet& sheet, PassStateOwner* owner)
{
    if (m_Kind == kPassGrab)
    {
        ApplyGrabPass(*this);
        return nullptr;
    }
    if (m_Kind != kPassNormal)
        return nullptr;
    // Has to come first: it binds the programs, and the fragment stage test below depends on what
    // is bound.
    const ChannelAssigns* chosen = m_State.Apply(key, sheet, owner);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsShaderActive(kShaderStageFragment))
        device.SetTextureCombiners(m_TextureCombiners, &sheet);
    // The vertex variant's own channels win; the pass's binding serves draws without one.
    return chosen != nullptr ? chosen : &m_Channels;
}

// Can run more than once, as when the destructor follows an explicit call: emptied slots stay
// empty and the reset handle is no longer valid to delete.
void RuntimePass::ReleaseResources()
{
    for (int slot = 0; slot < PassState::kProgramSlots; ++slot)
        m_State.SetProgram(slot, nullptr);
    // At shutdown the device may already be gone; the handle is then just dropped.
    if (m_TextureCombiners.IsValid() && IsGfxDeviceCreated())
        GetGfxDevice().DeleteTextureCombiners(m_TextureCombiners);
    m_TextureCombiners = TextureCombinersHandle();
}

uint32_t RuntimePass::HashProgramValues(uint64_t keywords, const PropertySheet& sheet) const
{
    // Variants are picked by the global keywords. The keywords argument does not affect the choice
    // and only enters the hash as two words.
    const uint64_t global = KeywordMask(GlobalShaderKeywords());
    SubProgram* chosen[PassState::kProgramSlots] = {};
    // Starts with the three 4-byte words of the header. Two variants with 64 and 32 bytes of
    // values make 12 + 64 + 32 = 108.
    size_t size = 12;
    for (int slot = 0; slot < PassState::kProgramSlots; ++slot)
    {
        Program* program = m_State.GetProgram(slot);
        chosen[slot] = program != nullptr ? program->GetMatchingSubProgram(global) : nullptr;
        if (chosen[slot] != nullptr)
            size += chosen[slot]->GetReadyParameters(0).GetValuesSize();
    }
    uint8_t stackBuffer[kStackHashBytes];
    uint8_t* buffer = size <= kStackHashBytes ? stackBuffer
                                              : static_cast<uint8_t*>(VELTO_MALLOC_ALIGNED(kMemTempAlloc, size, 16));
    // The low 32 bits of the pass's address keep passes with equal values apart, so the hash has
    // meaning only within this run.
    const uint32_t words[3] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)),
                               static_cast<uint32_t>(keywords), static_cast<uint32_t>(keywords >> 32)};
    std::memcpy(buffer, words, sizeof(words));
    uint8_t* at = buffer + sizeof(words);
    for (SubProgram* sub : chosen)
    {
        if (sub == nullptr)
            continue;
        GpuProgramParameters& params = sub->GetParameters(0);
        // Each call writes its values at the given position and returns where the next variant's
        // start. The total must match the sizes summed above, because the hash covers exactly that
        // many bytes.
        if (params.GetValuesSize() > 0)
            at = params.PrepareValues(sheet, at, buffer, nullptr, nullptr);
    }
    const uint32_t hash = MurmurHash2(buffer, size, 0x9747B28Cu);
    // The pointer itself tells which storage was used; only the allocated one is freed.
    if (buffer != stackBuffer)
        VELTO_FREE(kMemTempAlloc, buffer);
    return hash;
}
} // namespace Tintora
