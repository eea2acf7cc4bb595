/*
 * Maps a light's type and shadow type to a set of global shader keywords and answers the device
 * and quality questions around shadows. The indices are cached in one static table that Keywords
 * fills on first use, so the switching functions work without an earlier InitializeShadowKeywords
 * call. The keywords are global state: each switch holds until the next one.
 */
#include "Runtime/camera/shadows/ShadowKeywords.h"

#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/properties/PropertyNames.h"

namespace
{
enum ShadowKeyword
{
    // The order must match kShadowKeywordNames, and kOff must stay first because
    // SetNoShadowKeywords loops from kDepth to the end.
    kOff,
    kDepth,
    kScreen,
    kCube,
    kSoft,
    kSplitSpheres,
    kNative,
    kShadowKeywordCount,
};

const char* const kShadowKeywordNames[kShadowKeywordCount] = {
    "SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES",
    "SHADOWS_NATIVE",
};

int s_Keywords[kShadowKeywordCount] = {-1, -1, -1, -1, -1, -1, -1};

// The registry gives the built-in names fixed indices, so asking again after
// its clean-up returns the same numbers.
const int* Keywords()
{
    // Testing one entry is enough, since initialization fills the whole table.
    if (s_Keywords[kOff] < 0)
        InitializeShadowKeywords();
    return s_Keywords;
}

void Set(ShadowKeyword keyword, bool on)
{
    const int index = Keywords()[keyword];
    if (on)
        GlobalShaderKeywords().Enable(index);
    else
        GlobalShaderKeywords().Disable(index);
}
} // namespace

void InitializeShadowKeywords()
{
    for (int i = 0; i < kShadowKeywordCount; ++i)
        s_Keywords[i] = ShaderKeywords::GetOrCreate(kShadowKeywordNames[i]);
    // The returned ID is not kept; the call only makes sure the name has one.
    Tintora::GetPropertyID("_ShadowProjectionParams");
}

void SetNoShadowKeywords()
{
    Set(kOff, true);
    for (int i = kDepth; i < kShadowKeywordCount; ++i)
        Set(static_cast<ShadowKeyword>(i), false);
}

void SetShadowKeywordsForLight(int lightType, int shadowType, bool screen, bool softAllowed)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Off and native are cleared first, so the branches below only need to switch native on. A
    // soft spot light with softAllowed ends with depth and soft on, plus native where the device
    // supports it.
    Set(kOff, false);
    Set(kNative, false);
    Set(kSoft, shadowType == 2 && softAllowed);
    // Split spheres apply only to a shadowed directional light under quality projection 1, the
    // setting that fades by sphere.
    Set(kSplitSpheres, shadowType != 0 && lightType == 1 && QualityShadowProjection() == 1);
    if (screen)
    {
        Set(kScreen, true);
        Set(kDepth, false);
        Set(kCube, false);
        Set(kNative, caps.hasShadowSamplers && !caps.hasShadowCollectorPass);
    }
    else if (lightType == 2)
    {
        // Native stays off for cube maps, as cleared above.
        Set(kCube, true);
        Set(kDepth, false);
        Set(kScreen, false);
    }
    else
    {
        Set(kDepth, true);
        Set(kCube, false);
        Set(kScreen, false);
        // Spot lights are left out on devices flagged for faulty native spot maps; directional
        // lights there still use them.
        Set(kNative, caps.hasShadowSamplers && !(lightType == 0 && caps.buggySpotNativeShadowMap));
    }
}

bool SupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.shaderCaps >= 20 && AreRenderTexturesUsable() && caps.supportsRenderTextureFormat[kRTFormatDepth] &&
           caps.hasRenderToCubemap && caps.npotRT != kNPOTNone;
}

bool UseScreenSpaceShadows()
{
    return GetGraphicsCaps().allowsScreenSpaceShadows && QualityShadows() >= 2 && QualityShadowDistance() > 0.0f;
}
