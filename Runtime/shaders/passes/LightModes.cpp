/*
 * Translates between light mode numbers and names through one table, and caches the tag IDs other
 * code compares with, refilling them when the tag registry's generation changes.
 */
#include "Runtime/shaders/passes/LightModes.h"

#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"


namespace Tintora
{
namespace
{
// Indexed by LightMode, so the order has to follow the enum: entry 4 is FORWARDBASE, as
// kLightModeForwardBase is 4.
constexpr const char* kLightModeNames[kLightModeCount] = {
    "ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

struct CachedTagIDs
{
    ShaderTagIDs ids;
    int generation = -1;
};
} // namespace

const char* LightModeName(int mode)
{
    return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : nullptr;
}

int FindLightMode(std::string_view text)
{
    for (int mode = 0; mode < kLightModeCount; ++mode)
    {
        if (StrICmp(text, std::string_view(kLightModeNames[mode])) == 0)
            return mode;
    }
    return -1;
}

// The reference points at one static record that is overwritten after a registry clean-up, so
// fetch it anew rather than keeping copies of its IDs.
const ShaderTagIDs& GetShaderTagIDs()
{
    static CachedTagIDs cached;
    const int generation = GetShaderTagGeneration();
    if (cached.generation != generation)
    {
        cached.generation = generation;
        cached.ids = ShaderTagIDs{GetShaderTagID("LIGHTMODE"),       GetShaderTagID("REQUIREOPTIONS"),
                           GetShaderTagID("QUEUE"),           GetShaderTagID("IGNOREPROJECTOR"),
                           GetShaderTagID("ForceNoShadowCasting"), GetShaderTagID("SHADOWSUPPORT"),
                           GetShaderTagID("true")};
    }
    return cached.ids;
}
} // namespace Tintora
