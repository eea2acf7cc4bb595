// The shadow keywords per light and device, and the two device tests.

#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/shadows/ShadowKeywords.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The service lambdas in SetUp capture nothing and read these globals when called, so a test
// changes a setting by assigning here, without installing the services again.
int g_KeywordProjection = 0;
int g_KeywordShadows = 2;
float g_KeywordDistance = 50.0f;

class ShadowKeywordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderLoopServices services;
        services.shadows = [] { return g_KeywordShadows; };
        services.shadowDistance = [] { return g_KeywordDistance; };
        services.shadowProjection = [] { return g_KeywordProjection; };
        SetRenderLoopServices(&services);
        // The caps and the keyword set are global, so both are reset before and after a test and
        // nothing carries over into the next one.
        ResetGraphicsCapsToNoDevice();
        GlobalShaderKeywords().Reset();
        // Tests assign these, so the starting values are put back here instead of relying on the
        // initialisers, which run once per process.
        g_KeywordProjection = 0;
        g_KeywordShadows = 2;
        g_KeywordDistance = 50.0f;
    }
    void TearDown() override
    {
        SetRenderLoopServices(nullptr);
        ResetGraphicsCapsToNoDevice();
        GlobalShaderKeywords().Reset();
    }

    /// The shadow keywords on, in their order, one letter each.
    static std::string OnKeywords()
    {
        // The array's order fixes the order of the words in the result, whatever order the
        // keywords were enabled in.
        const char* names[] = {"SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                               "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};
        std::string on;
        // The 8 skips the prefix "SHADOWS_", so SHADOWS_SPLIT_SPHERES adds "SPLIT_SPHERES". A name
        // with another prefix would be cut in the wrong place. No space goes before the first
        // word.
        for (const char* name : names)
            if (GlobalShaderKeywords().IsEnabled(ShaderKeywords::GetOrCreate(name)))
                on += std::string(on.empty() ? "" : " ") + (name + 8);
        return on;
    }
};

// Compares the whole set of enabled keywords, so one keyword too many fails just as a missing one
// does. The point light case has native maps and projection 1 and still expects neither NATIVE nor
// SPLIT_SPHERES.
TEST_F(ShadowKeywordsTest, EachLightTurnsOnItsOwnSet)
{
    // In the cases, light type 0 is a spot, 1 a directional and 2 a point light; shadow type 1 is
    // hard and 2 soft; projection 0 is close fit and 1 stable fit.
    struct Case
    {
        const char* name;
        int lightType;
        int shadowType;
        bool screen;
        bool softAllowed;
        int projection;
        bool native;
        bool spotQuirk;
        bool collector;
        const char* on;
    } const cases[] = {
        {"hard spot, native maps", 0, 1, false, true, 0, true, false, false, "DEPTH NATIVE"},
        {"spot on a device whose spot lights shun native maps", 0, 1, false, true, 0, true, true, false, "DEPTH"},
        {"soft spot, soft allowed", 0, 2, false, true, 0, false, false, false, "DEPTH SOFT"},
        {"soft spot, soft not allowed", 0, 2, false, false, 0, false, false, false, "DEPTH"},
        {"point light", 2, 2, false, true, 1, true, false, false, "CUBE SOFT"},
        {"directional, close fit", 1, 1, false, true, 0, true, false, false, "DEPTH NATIVE"},
        {"directional, stable fit", 1, 1, false, true, 1, true, false, false, "DEPTH SPLIT_SPHERES NATIVE"},
        {"directional in screen space without a collector", 1, 2, true, true, 1, true, false, false,
         "SCREEN SOFT SPLIT_SPHERES NATIVE"},
        {"directional in screen space with a collector", 1, 2, true, true, 0, true, false, true, "SCREEN SOFT"},
    };
    for (const Case& c : cases)
    {
        // The caps and the projection are not arguments of SetShadowKeywordsForLight, so they have
        // to be in place before the call.
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasShadowSamplers = c.native;
        caps.buggySpotNativeShadowMap = c.spotQuirk;
        caps.hasShadowCollectorPass = c.collector;
        g_KeywordProjection = c.projection;
        // Whatever the previous light left on goes.
        GlobalShaderKeywords().Enable(ShaderKeywords::GetOrCreate("SHADOWS_OFF"));
        GlobalShaderKeywords().Enable(ShaderKeywords::GetOrCreate("SHADOWS_CUBE"));
        SetShadowKeywordsForLight(c.lightType, c.shadowType, c.screen, c.softAllowed);
        EXPECT_EQ(OnKeywords(), c.on) << c.name;
    }
    // The last case left SCREEN and SOFT on; both must go, not just be joined by OFF.
    SetNoShadowKeywords();
    EXPECT_EQ(OnKeywords(), "OFF");
}

TEST_F(ShadowKeywordsTest, ShadowsNeedTargetsOfEveryKindAndScreenSpaceNeedsSoftQuality)
{
    // Puts all five requirements back and returns the global caps, so each check below breaks
    // exactly one of them.
    auto capable = [] {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.shaderCaps = 30;
        caps.hasRenderToTexture = true;
        caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        caps.hasRenderToCubemap = true;
        caps.npotRT = kNPOTRestricted;
        return &caps;
    };
    capable();
    EXPECT_TRUE(SupportsShadows());
    capable()->shaderCaps = 10;
    EXPECT_FALSE(SupportsShadows());
    capable()->supportsRenderTextureFormat[kRTFormatDepth] = false;
    EXPECT_FALSE(SupportsShadows());
    capable()->hasRenderToCubemap = false;
    EXPECT_FALSE(SupportsShadows());
    capable()->npotRT = kNPOTNone;
    EXPECT_FALSE(SupportsShadows());

    // npotRT is still kNPOTNone from the check above, so screen-space shadows are reported as
    // usable here while SupportsShadows is false: the two tests are independent in this respect.
    GetGraphicsCaps().allowsScreenSpaceShadows = true;
    EXPECT_TRUE(UseScreenSpaceShadows());
    // Shadows 1, distance 0 and the missing cap are tried one at a time, with the previous value
    // put back in between, so each alone must turn screen-space shadows off.
    g_KeywordShadows = 1;
    EXPECT_FALSE(UseScreenSpaceShadows());
    g_KeywordShadows = 2;
    g_KeywordDistance = 0.0f;
    EXPECT_FALSE(UseScreenSpaceShadows());
    g_KeywordDistance = 50.0f;
    GetGraphicsCaps().allowsScreenSpaceShadows = false;
    EXPECT_FALSE(UseScreenSpaceShadows());
}

} // namespace
