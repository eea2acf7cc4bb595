#pragma once
// The light modes a pass's LIGHTMODE tag names, and the tag IDs the pass and
// shader code compare with. The IDs are registered on first use and kept
// until the tag registry is cleaned up.

#include <string_view>

namespace Tintora
{
enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrepassBase = 6,
    kLightModePrepassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount = 10,
};

/// "ALWAYS" .. "SHADOWCOLLECTOR"; null out of range.
const char* LightModeName(int mode);
/// The mode whose name equals text without regard to case, or -1.
int FindLightMode(std::string_view text);

/// Tag IDs of the names and values the runtime shader reads.
struct ShaderTagIDs
{
    int lightMode;
    int requireOptions;
    int queue;
    int ignoreProjector;
    int forceNoShadowCasting;
    int shadowSupport;
    int trueValue;
};
/// Registered on the first call after each clean-up of the tag registry.
const ShaderTagIDs& GetShaderTagIDs();
} // namespace Tintora
