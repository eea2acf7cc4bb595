/*
 * Builds the render state that every other state is copied from. Most values are constants, while
 * the fog values refer to properties by ID. Changing a value here changes the meaning of each pass
 * that leaves it unset.
 */
#include "Runtime/shaders/tintora/ParserState.h"

#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/renderstate/RenderStateEnums.h"

namespace Tintora
{
ParserState ParserState::Root()
{
    const StateValue zero = StateValue::Constant(0);
    const VectorValue black = VectorValue::Constant(0, 0, 0, 1);
    // Filled in member order: pass, fail, zFail, comp. The three operations are 0 and the
    // comparison always passes.
    const ParserStencilOps stencil = {zero, zero, zero, StateValue::Constant(kCompareAlways)};

    // Fields not assigned below, such as lighting, fogMode and lod, keep their in-class initial
    // values; a new StateValue or VectorValue field needs its value set here.
    ParserState root;
    root.zTest = StateValue::Constant(kCompareLessEqual);
    root.zWrite = StateValue::Constant(1);
    root.alphaTest = StateValue::Constant(kCompareDisabled);
    root.alphaTestRef = zero;
    root.shininess = zero;
    root.cull = StateValue::Constant(kCullBack);
    root.offsetFactor = zero;
    root.offsetUnits = zero;
    root.alphaToMask = zero;
    // Source times one plus destination times zero leaves the source colour unchanged, which
    // amounts to no blending.
    root.srcBlend = StateValue::Constant(kBlendOne);
    root.dstBlend = StateValue::Constant(kBlendZero);
    root.srcBlendAlpha = StateValue::Constant(kBlendOne);
    root.dstBlendAlpha = StateValue::Constant(kBlendZero);
    root.blendOp = StateValue::Constant(kBlendOpAdd);
    root.blendOpAlpha = StateValue::Constant(kBlendOpAdd);
    root.colorMask = StateValue::Constant(kColorWriteAll);
    root.color = black;
    root.matDiffuse = black;
    root.matAmbient = black;
    root.matSpecular = black;
    root.matEmission = black;
    root.stencilOps = stencil;
    root.stencilOpsFront = stencil;
    root.stencilOpsBack = stencil;
    root.stencilReadMask = StateValue::Constant(255);
    root.stencilWriteMask = StateValue::Constant(255);
    root.stencilRef = zero;
    root.fogStart = StateValue::Property(GetPropertyID("velto_FogStart"));
    root.fogEnd = StateValue::Property(GetPropertyID("velto_FogEnd"));
    root.fogDensity = StateValue::Property(GetPropertyID("velto_FogDensity"));
    root.fogColor = VectorValue::Property(GetPropertyID("velto_FogColor"));
    return root;
}
} // namespace Tintora
