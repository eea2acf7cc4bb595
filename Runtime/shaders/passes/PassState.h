#pragma once
// The whole render state of one built pass: fixed-function blend, alpha
// test, depth, culling, depth offset, stencil, fog, lighting material and
// constant colour, each a constant or a property reference, and the pass's
// programs. Device state objects are made once per state key (key 0 at build
// time, then one per distinct material key or property-value hash) and
// reused; Apply sets everything on the device for a draw. Main thread.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"
#include "Runtime/shaders/renderstate/StateValue.h"

#include <cstdint>
#include <vector>

class ChannelAssigns;
class GfxDevice;

namespace Tintora
{
class Program;
class PropertySheet;
class SubProgram;

/// The shader a pass belongs to, told when its programs cannot run here.
class PassStateOwner
{
public:
    /// The shader is to be replaced by the default shader.
    virtual void QueueForDefaultShader() = 0;

protected:
    ~PassStateOwner() = default;
};

struct StateBlockEntry
{
    uint32_t key;
    DeviceBlendState* blend;
    DeviceDepthState* depth;
    DeviceRasterState* raster;
    DeviceStencilState* stencil;
};

/// MurmurHash2 (seed 0x9747B28C) over the 32-bit values the sheet finds for
/// the properties, in order; 0 for none.
uint32_t HashPropertyValues(const std::vector<ShaderPropertyID>& properties, const PropertySheet& sheet);

class PassState
{
public:
    static constexpr int kProgramSlots = 6;

    /// The constants of a pass that sets nothing.
    PassState();
    /// Releases the programs; the device keeps its state objects.
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    /// Makes sure an entry for key exists, resolved against sheet.
    void GetOrCreateStateBlock(uint32_t key, const PropertySheet& sheet);
    /// Sets fog, programs, lighting, material, colour, blend, depth, raster
    /// and stencil state for a draw; the chosen vertex variant's channels, or
    /// null without one. owner may be null.
    const ChannelAssigns* Apply(uint32_t key, const PropertySheet& sheet, PassStateOwner* owner);
    /// The variants for the global keywords; falls back to the error shader's
    /// first-pass programs (and queues owner) when a GLSL fragment program
    /// would run without its vertex stage.
    void ChoosePrograms(PassStateOwner* owner, SubProgram* out[kProgramSlots]) const;
    static void BindPrograms(GfxDevice& device, SubProgram* const programs[kProgramSlots], const PropertySheet& sheet);

    /// Takes a reference (the caller keeps its own); an unusable program
    /// marks the state. Null empties the slot.
    void SetProgram(int slot, Program* program);
    Program* GetProgram(int slot) const { return m_Programs[slot]; }
    bool HasUnusableProgram() const { return m_HasUnusableProgram; }
    /// Gathers the ordinary property IDs the blend, depth, raster and stencil
    /// values read; those the shader does not declare make Apply hash them.
    void CollectStateProperties(const PropertySheet& shaderDefaults);
    const std::vector<ShaderPropertyID>& GetStateProperties() const { return m_StateProperties; }
    bool HasPropertyStates() const { return m_HasPropertyStates; }
    const std::vector<StateBlockEntry>& GetStateBlocks() const { return m_StateBlocks; }
    /// Resolves the four descriptors as GetOrCreateStateBlock does.
    void ResolveDescriptors(const PropertySheet& sheet, GfxBlendStateDesc& blend, GfxDepthStateDesc& depth,
                            GfxRasterStateDesc& raster, GfxStencilStateDesc& stencil) const;

    StateValue alphaTestRef = StateValue::Constant(0);
    StateValue shininess = StateValue::Constant(0);
    VectorValue color = VectorValue::Constant(1, 1, 1, 1);
    VectorValue matDiffuse = VectorValue::Constant(1, 1, 1, 1);
    VectorValue matAmbient = VectorValue::Constant(1, 1, 1, 1);
    VectorValue matSpecular = VectorValue::Constant(0, 0, 0, 0);
    VectorValue matEmission = VectorValue::Constant(0, 0, 0, 0);
    StateValue stencilRef = StateValue::Constant(0);
    bool lighting = false;
    bool separateSpecular = false;
    StateValue fogStart = StateValue::Constant(0);
    StateValue fogEnd = StateValue::Constant(0);
    StateValue fogDensity = StateValue::Constant(0);
    VectorValue fogColor = VectorValue::Constant(0, 0, 0, 0);
    /// -1: the render settings' fog mode.
    int fogMode = -1;
    int colorMaterial = 0;

    StateValue srcBlend = StateValue::Constant(1);
    StateValue dstBlend = StateValue::Constant(0);
    StateValue srcBlendAlpha = StateValue::Constant(1);
    StateValue dstBlendAlpha = StateValue::Constant(0);
    StateValue blendOp = StateValue::Constant(0);
    StateValue blendOpAlpha = StateValue::Constant(0);
    StateValue colorMask = StateValue::Constant(15);
    StateValue alphaTest = StateValue::Constant(kCompareDisabled);
    StateValue alphaToMask = StateValue::Constant(0);
    StateValue zWrite = StateValue::Constant(1);
    StateValue zTest = StateValue::Constant(kCompareLessEqual);
    StateValue cull = StateValue::Constant(2);
    StateValue offsetUnits = StateValue::Constant(0);
    StateValue offsetFactor = StateValue::Constant(0);
    StateValue stencilReadMask = StateValue::Constant(255);
    StateValue stencilWriteMask = StateValue::Constant(255);
    StencilOpValues stencilOps = StencilOpValues::Default();
    StencilOpValues stencilOpsFront = StencilOpValues::Default();
    StencilOpValues stencilOpsBack = StencilOpValues::Default();

private:
    const StateBlockEntry& FindStateBlock(uint32_t key) const;

    std::vector<StateBlockEntry> m_StateBlocks;
    Program* m_Programs[kProgramSlots] = {};
    bool m_HasUnusableProgram = false;
    std::vector<ShaderPropertyID> m_StateProperties;
    bool m_HasPropertyStates = false;
};

/// The error shader's first pass, whose programs stand in for those that
/// cannot run; the shader asset sets it when it loads the error shader.
void SetErrorShaderPassState(const PassState* state);
const PassState* GetErrorShaderPassState();
} // namespace Tintora
