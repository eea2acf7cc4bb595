#pragma once
// The render state a shader text sets at one nesting level (category,
// subshader, pass). Every pass keeps a full copy of the state in force when it
// closed, so the runtime shader builder needs no notion of scopes. The stencil
// groups are in the text's order (pass, fail, zfail, comp); the builder puts
// them in the device's.

#include "Runtime/shaders/renderstate/StateValue.h"
#include "Runtime/shaders/tintora/ChannelBindings.h"

#include <map>
#include <string>

namespace Tintora
{
/// Tag-name ID -> tag-value ID, both from the tag registry.
using ParserTags = std::map<int, int>;

struct ParserStencilOps
{
    StateValue pass, fail, zFail, comp;

    bool operator==(const ParserStencilOps& other) const
    {
        return pass == other.pass && fail == other.fail && zFail == other.zFail && comp == other.comp;
    }
    bool operator!=(const ParserStencilOps& other) const { return !(*this == other); }
};

enum ParserFogMode
{
    kFogNotSet = -1,
    kFogOff = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

enum ParserColorMaterial
{
    kColorMaterialNone = 0,
    kColorMaterialEmission = 1,
    kColorMaterialAmbientAndDiffuse = 2,
};

struct ParserState
{
    /// Upper-cased pass name.
    std::string name;
    StateValue zTest;
    StateValue zWrite;
    StateValue alphaTest;
    StateValue alphaTestRef;
    StateValue shininess;
    StateValue cull;
    StateValue offsetFactor;
    StateValue offsetUnits;
    bool lighting = false;
    StateValue alphaToMask;
    StateValue srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha;
    StateValue blendOp, blendOpAlpha;
    StateValue colorMask;
    VectorValue color;
    VectorValue matDiffuse, matAmbient, matSpecular, matEmission;
    bool separateSpecular = false;
    ParserStencilOps stencilOps, stencilOpsFront, stencilOpsBack;
    StateValue stencilReadMask, stencilWriteMask, stencilRef;
    StateValue fogStart, fogEnd, fogDensity;
    VectorValue fogColor;
    int fogMode = kFogNotSet;
    int gpuProgramID = -1;
    int colorMaterial = kColorMaterialNone;
    ChannelBindings channels;
    ParserTags tags;
    int lod = 0;

    /// The state a text starts from: depth test lequal with writes, back faces
    /// culled, no blending, every colour written, stencil keep/always with
    /// masks 255, fog values from the built-in fog properties. Every state is a
    /// copy of it.
    static ParserState Root();

private:
    // The values are plain records: only Root() gives them their values.
    ParserState() = default;
};
} // namespace Tintora
