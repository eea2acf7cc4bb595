// Building a normal pass from its parsed form: the render state converted
// value by value, the channel bindings, tags and name, the programs and the
// texture stages, with every plain property the pass reads registered.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/ProgramBuilder.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/tintora/ParserPass.h"

#include <algorithm>

namespace Tintora
{
namespace
{
// The bytes a property adds to the valueSize of a pass's used-property set, by kind of property.
constexpr int kFloatBytes = 4;
constexpr int kVectorBytes = 16;
constexpr int kTextureMatrixBytes = 64;
constexpr int kTextureBytes = 80;

// Feeds two collections at once: the set of the pass being built and the caller's list, which may
// already hold entries when the pass is begun. It keeps references to both, so they must outlive
// it.
class PropertyRegistrar
{
public:
    PropertyRegistrar(ShaderPropertyNameSet& used, std::vector<ShaderPropertyID>& stateProperties)
        : m_Used(used), m_StateProperties(stateProperties)
    {
    }

    void Register(ShaderPropertyID id, int bytes)
    {
        // Unset values and built-in properties are left out of both collections.
        if (id == kNoProperty || IsBuiltinPropertyID(id))
            return;
        // The size counts only when the ID is new to the set: a float property used for both
        // fogStart and fogEnd adds 4 bytes, not 8. The first registration also decides the size,
        // whatever a later one passes.
        if (m_Used.ids.insert(id).second)
            m_Used.valueSize += bytes;
        // Tested apart from the set, since an ID can be in one collection and not in the other,
        // for instance when BuildProgram has put it into the set. The list keeps the order of
        // first appearance.
        if (std::find(m_StateProperties.begin(), m_StateProperties.end(), id) == m_StateProperties.end())
            m_StateProperties.push_back(id);
    }
    void Register(const StateValue& value) { Register(value.propertyID, kFloatBytes); }
    void Register(const VectorValue& value)
    {
        // A vector taken whole from one property counts once with 16 bytes, and its components are
        // then not looked at. Otherwise each component bound to a property counts as a float, so a
        // colour with only x and w bound adds 8 bytes.
        if (value.vectorPropertyID != kNoProperty)
        {
            Register(value.vectorPropertyID, kVectorBytes);
            return;
        }
        for (const StateValue* component : {&value.x, &value.y, &value.z, &value.w})
            Register(*component);
    }

private:
    ShaderPropertyNameSet& m_Used;
    std::vector<ShaderPropertyID>& m_StateProperties;
};

// The initialiser is positional, so this order has to match the member order of StencilOpValues:
// comparison, pass, fail, depth fail.
StencilOpValues DeviceOrder(const ParserStencilOps& parsed)
{
    return {parsed.comp, parsed.pass, parsed.fail, parsed.zFail};
}

// Copies the values still unresolved, so property references survive until a sheet is at hand.
void ConvertParseState(const ParserState& parsed, PassState& state, PropertyRegistrar& registrar)
{
    state.alphaTestRef = parsed.alphaTestRef;
    state.shininess = parsed.shininess;
    state.color = parsed.color;
    state.matDiffuse = parsed.matDiffuse;
    state.matAmbient = parsed.matAmbient;
    state.matSpecular = parsed.matSpecular;
    state.matEmission = parsed.matEmission;
    state.stencilRef = parsed.stencilRef;
    state.lighting = parsed.lighting;
    state.separateSpecular = parsed.separateSpecular;
    state.fogStart = parsed.fogStart;
    state.fogEnd = parsed.fogEnd;
    state.fogDensity = parsed.fogDensity;
    state.fogColor = parsed.fogColor;
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;
    state.srcBlend = parsed.srcBlend;
    state.dstBlend = parsed.dstBlend;
    state.srcBlendAlpha = parsed.srcBlendAlpha;
    state.dstBlendAlpha = parsed.dstBlendAlpha;
    state.blendOp = parsed.blendOp;
    state.blendOpAlpha = parsed.blendOpAlpha;
    state.colorMask = parsed.colorMask;
    state.alphaTest = parsed.alphaTest;
    state.alphaToMask = parsed.alphaToMask;
    state.zWrite = parsed.zWrite;
    state.zTest = parsed.zTest;
    state.cull = parsed.cull;
    state.offsetUnits = parsed.offsetUnits;
    state.offsetFactor = parsed.offsetFactor;
    state.stencilReadMask = parsed.stencilReadMask;
    state.stencilWriteMask = parsed.stencilWriteMask;
    state.stencilOps = DeviceOrder(parsed.stencilOps);
    state.stencilOpsFront = DeviceOrder(parsed.stencilOpsFront);
    state.stencilOpsBack = DeviceOrder(parsed.stencilOpsBack);

    // Registered here are the values PassState::Apply hands on with the sheet at every call. The
    // blend, depth, raster and stencil operation values end up in state blocks instead, and
    // PassState::CollectStateProperties gathers their properties.
    registrar.Register(parsed.alphaTestRef);
    registrar.Register(parsed.shininess);
    for (const VectorValue* colour :
         {&parsed.color, &parsed.matDiffuse, &parsed.matAmbient, &parsed.matSpecular, &parsed.matEmission})
        registrar.Register(*colour);
    registrar.Register(parsed.stencilRef);
    registrar.Register(parsed.fogStart);
    registrar.Register(parsed.fogEnd);
    registrar.Register(parsed.fogDensity);
    registrar.Register(parsed.fogColor);
}
} // namespace

RuntimePass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<ShaderPropertyID>& stateProperties,
                       bool programsAtLoad)
{
    RuntimePass* pass = VELTO_NEW(RuntimePass, kMemShader)(kPassNormal);
    PropertyRegistrar registrar(pass->m_UsedProperties, stateProperties);
    ConvertParseState(parsed.state, pass->m_State, registrar);
    const PropertySheet* global = GetGlobalProperties();
    // Prepares the block for key 0, the key HashPropertyValues gives for a pass without state
    // properties. Without a global sheet it is left to the first Apply to make one.
    if (global != nullptr)
        pass->m_State.GetOrCreateStateBlock(0, *global);

    CopyParsedChannels(parsed.state.channels, pass->m_Channels);
    pass->m_Tags = parsed.state.tags;
    pass->m_Name = parsed.state.name;

    // The material's shadow hashes read the properties a shadow pass's
    // programs use, from load on.
    const FirstSetBuild firstSet = IsShadowPass(*pass) ? FirstSetBuild::kLinkedAtLoad
                                   : programsAtLoad    ? FirstSetBuild::kCheckedAtLoad
                                                       : FirstSetBuild::kOnFirstRequest;
    for (int slot = 0; slot < PassState::kProgramSlots; ++slot)
    {
        if (parsed.programs[slot] == nullptr)
            continue;
        // The program's own properties go into the same set the registrar fills, so a property
        // shared by programs and state is kept there once.
        Program* program = BuildProgram(*parsed.programs[slot], slot, parsed.state.gpuProgramID, errors,
                                        &pass->m_UsedProperties, firstSet);
        pass->m_State.SetProgram(slot, program);
        // An unusable program still occupies its slot but adds no channels to the pass.
        if (program->IsUsable())
            pass->m_ProgramChannels |= program->GetChannelMask();
        // SetProgram took a reference of its own, so the one from BuildProgram is given up here.
        // It comes last because the program is still read above.
        program->Release(kMemShader);
    }

    pass->m_TextureStages.resize(parsed.textureStages.size());
    for (size_t i = 0; i < parsed.textureStages.size(); ++i)
    {
        const ParserTextureStage& from = parsed.textureStages[i];
        TextureStage& to = pass->m_TextureStages[i];
        // Assigns only the parsed base part; whatever TextureStage adds to it keeps its initial
        // value.
        static_cast<ParserTextureStage&>(to) = from;
        registrar.Register(from.textureProperty, kTextureBytes);
        registrar.Register(from.matrixProperty, kTextureMatrixBytes);
        // The constant colour's properties count only for a stage that has one.
        if (from.hasConstantColor)
            registrar.Register(from.constantColor);
    }
    return pass;
}
} // namespace Tintora
