// Shadow map sizes, formats and the memory budget; cascade counts per
// renderer; failures reported once; the screen-space blur's area factor and
// its road without a blur shader.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/shadows/ScreenSpaceShadows.h"
#include "Runtime/camera/shadows/ShadowMapRendering.h"
#include "Runtime/camera/visiblelights/VisibleLight.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace
{
// Some tests write to the global caps and others build their own; the reset on both sides keeps
// the first kind from affecting later tests.
class ShadowMapSizeTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetGraphicsCapsToNoDevice(); }
    void TearDown() override { ResetGraphicsCapsToNoDevice(); }

    // Builds a separate GraphicsCaps and leaves the device's global one alone. The default limits
    // of 8192 are larger than any size expected below, so they matter only in cases that lower
    // them.
    static GraphicsCaps Caps(float videoMemoryMB, int maxTexture = 8192, int maxCube = 8192)
    {
        GraphicsCaps caps;
        caps.videoMemoryMB = videoMemoryMB;
        caps.maxTextureSize = maxTexture;
        caps.gles.maxCubeMapSize = maxCube;
        return caps;
    }
};

TEST_F(ShadowMapSizeTest, SizeFollowsTheViewportTheLightsShareAndTheDevice)
{
    // The expected sizes are powers of two. A spot light over a tenth of the view gives 1024 x 0.1
    // x 2 = 204.8, cut to 204 and rounded up to 256; a point light gives 102.4, cut to 102 and
    // rounded up to 128. Shift 3 divides the directional 4096 by 8, which gives 512.
    struct Case
    {
        const char* name;
        int type;
        float rect;
        int shift;
        GraphicsCaps caps;
        int size;
    } const cases[] = {
        {"directional, 512 MB: 1024 x 3.8 = 3891 -> 4096", kLightTypeDirectional, 0, 0, Caps(512), 4096},
        {"directional, 256 MB: capped at 2048", kLightTypeDirectional, 0, 0, Caps(256), 2048},
        {"directional, texture limit 1024", kLightTypeDirectional, 0, 0, Caps(512, 1024), 1024},
        {"directional, shift 3", kLightTypeDirectional, 0, 3, Caps(512), 512},
        {"spot over a tenth: 204.8 -> 204 -> 256", kLightTypeSpot, 0.1f, 0, Caps(512), 256},
        {"spot, 256 MB: capped at 1024", kLightTypeSpot, 1.0f, 0, Caps(256), 1024},
        {"spot, tiny: floor 16", kLightTypeSpot, 0.001f, 0, Caps(512), 16},
        {"point over a tenth: 102 -> 128", kLightTypePoint, 0.1f, 0, Caps(512), 128},
        {"point, cube limit 64", kLightTypePoint, 1.0f, 0, Caps(512, 8192, 64), 64},
        {"point, 256 MB: capped at 512", kLightTypePoint, 1.0f, 0, Caps(256), 512},
        {"area light", kLightTypeArea, 1.0f, 0, Caps(512), 128},
    };
    // The same fraction is passed for the light's width and height. The figures in the case names
    // start from 1024, the larger side of the viewport.
    for (const Case& c : cases)
        EXPECT_EQ(CalculateShadowMapSize(c.type, 1024.0f, 768.0f, c.rect, c.rect, c.shift, c.caps), c.size) << c.name;
}

TEST_F(ShadowMapSizeTest, TheOpenGLESRenderersDrawOneCascade)
{
    // Four conditions have to meet for more than one cascade: a directional light, a perspective
    // camera, a renderer that draws cascades, and a quality of 2 or 4. Quality 3 gives 1 and is
    // not rounded to a neighbour.
    struct Case
    {
        int type;
        bool orthographic;
        int renderer;
        int quality;
        int count;
    } const cases[] = {
        {kLightTypeDirectional, false, 0, 4, 4},  {kLightTypeDirectional, false, 0, 2, 2},
        {kLightTypeDirectional, false, 8, 4, 1},  {kLightTypeDirectional, false, 11, 4, 1},
        {kLightTypeDirectional, false, 12, 2, 1}, {kLightTypeDirectional, true, 0, 4, 1},
        {kLightTypeSpot, false, 0, 4, 1},         {kLightTypeDirectional, false, 0, 3, 1},
    };
    // The renderer number goes through RendererDrawsShadowCascades first, so a case checks both
    // functions in a chain.
    for (const Case& c : cases)
        EXPECT_EQ(ShadowCascadeCountFor(c.type, c.orthographic, RendererDrawsShadowCascades(c.renderer), c.quality),
                  c.count)
            << c.type << " " << c.orthographic << " " << c.renderer << " " << c.quality;
}

TEST_F(ShadowMapSizeTest, FormatsAndTheMemoryBudget)
{
    // This is the global caps object, changed step by step: each expectation builds on the flags
    // set above it, so the order of the lines matters.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasShadowSamplers = true;
    caps.hasNativeDepthTexture = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypeDirectional, caps), kRTFormatShadowMap);
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, caps), kRTFormatARGB32);
    // The quirk takes the native format from spot lights only; the directional light keeps it as
    // long as there are shadow samplers.
    caps.buggySpotNativeShadowMap = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypeSpot, caps), kRTFormatDepth);
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypeDirectional, caps), kRTFormatShadowMap);
    caps.hasShadowSamplers = false;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypeDirectional, caps), kRTFormatDepth);

    // A native map keeps only its 16-bit depth: 4096^2 x 2 bytes = 32 MB,
    // under 30% of 128 MB (38.4 MB) but not of 100 MB (30 MB): halved once.
    caps.hasShadowSamplers = true;
    // The ARGB32 cube costs 26 bytes a texel: 416 MB at 4096, 104 MB at 2048 and 26 MB at 1024,
    // the first size under the 38.4 MB that 30% of 128 MB allows. With 64 MB of textures in use,
    // the native map that fitted at 4096 has to drop to 2048.
    struct Case
    {
        const char* name;
        float memoryMB;
        int64_t inUse;
        int format;
        bool cube;
        bool fits;
        int size;
    } const cases[] = {
        {"fits", 128.0f, 0, kRTFormatShadowMap, false, true, 4096},
        {"halved once", 100.0f, 0, kRTFormatShadowMap, false, true, 2048},
        {"textures in use count", 128.0f, int64_t(64) << 20, kRTFormatShadowMap, false, true, 2048},
        // A cube of ARGB32 faces: 6 x 4 + 2 bytes a texel.
        {"cube", 128.0f, 0, kRTFormatARGB32, true, true, 1024},
        {"no memory at all", 0.0f, 0, kRTFormatShadowMap, false, false, 0},
    };
    for (const Case& c : cases)
    {
        // FitShadowMapToBudget changes both sizes in place, so they start from 4096 again for each
        // case.
        int width = 4096, height = 4096;
        EXPECT_EQ(FitShadowMapToBudget(width, height, c.format, c.cube, c.memoryMB, c.inUse), c.fits) << c.name;
        if (c.fits)
        {
            EXPECT_EQ(width, c.size) << c.name;
            EXPECT_EQ(height, c.size) << c.name;
        }
        else
        {
            // On failure the width holds the last size reached, not the original: with no memory,
            // nine halvings take 4096 down to 8. The case's size column is not read here.
            EXPECT_LT(width, 10) << c.name;
        }
    }
}

// Two failing calls must both be counted, while the log gets the message for the first one only.
TEST_F(ShadowMapSizeTest, APointLightWithoutCubeTargetsIsReportedOnce)
{
    GfxDeviceTests::RecordingGfxDevice device(0);
    Camera& camera = cameratest::MakeCamera();
    lighttest::LightSpec lightDesc;
    lightDesc.type = kLightTypePoint;
    lightDesc.shadows = kShadowHard;
    Light& light = lighttest::MakeLight(lightDesc);
    VisibleLight visible;
    visible.light = &light;
    visible.type = kLightTypePoint;
    visible.screenRect = Rectf(0, 0, 0.5f, 0.5f);
    ShadowCullData data;
    data.camera = &camera;
    data.viewportWidth = 640;
    data.viewportHeight = 480;
    data.shadowDistance = 50.0f;
    GetGraphicsCaps().videoMemoryMB = 256.0f;
    // The missing cube target is the failure under test; the memory, the viewport and the
    // receivers are given usable values so that they don't end the call earlier.
    GetGraphicsCaps().hasRenderToCubemap = false;
    const MinMaxAABB receivers(Vector3f(-1, -1, -1), Vector3f(1, 1, 1));
    Matrix4x4f matrices[kMaxShadowCascades];

    testsupport::LogCapture log;
    // The count lasts for the whole process and the fixture does not reset it, so the test
    // compares against the value before its own calls. If an earlier test already met this
    // failure, the message has been used up and no log line is expected.
    const int before = GetShadowMapFailureReports(kShadowMapNoCubeTargets);
    EXPECT_EQ(RenderShadowMaps(data, visible, receivers, matrices), nullptr);
    EXPECT_EQ(RenderShadowMaps(data, visible, receivers, matrices), nullptr);
    EXPECT_EQ(GetShadowMapFailureReports(kShadowMapNoCubeTargets), before + 2);
    EXPECT_EQ(log.Count(), before == 0 ? 1u : 0u);
    if (before == 0)
    {
        EXPECT_TRUE(log.Contains("cube maps"));
    }

    // No receivers: nothing to report, nothing drawn.
    device.calls.clear();
    // A default MinMaxAABB holds no receivers. The recorded calls were cleared just before, so
    // anything in the list would come from this call.
    EXPECT_EQ(RenderShadowMaps(data, visible, MinMaxAABB(), matrices), nullptr);
    EXPECT_TRUE(device.calls.empty());
    // The cull data and the visible light hold plain pointers to the light and the camera, so both
    // are destroyed after the last render call.
    lighttest::DestroyLight(light);
    cameratest::DestroyCamera(camera);
}

TEST_F(ShadowMapSizeTest, AMapTheDeviceCannotCreateGoesBackToThePoolAndIsReportedOnce)
{
    // The recording device makes no surfaces, so every map fails to create.
    GfxDeviceTests::RecordingGfxDevice device(0);
    // The pool has to exist before RenderShadowMaps takes a map from it; the counts below are read
    // from the same manager.
    InitializeRenderBufferManager();
    Camera& camera = cameratest::MakeCamera();
    lighttest::LightSpec lightDesc;
    lightDesc.type = kLightTypeDirectional;
    lightDesc.shadows = kShadowHard;
    Light& light = lighttest::MakeLight(lightDesc);
    VisibleLight visible;
    visible.light = &light;
    visible.type = kLightTypeDirectional;
    ShadowCullData data;
    data.camera = &camera;
    data.viewportWidth = 640;
    data.viewportHeight = 480;
    data.shadowDistance = 50.0f;
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.videoMemoryMB = 256.0f;
    caps.maxTextureSize = 1024;
    // Render textures and the depth format are allowed, so the failure comes from creating the map
    // and not from a missing capability.
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    const MinMaxAABB receivers(Vector3f(-1, -1, -1), Vector3f(1, 1, 1));
    Matrix4x4f matrices[kMaxShadowCascades];

    testsupport::LogCapture log;
    const int before = GetShadowMapFailureReports(kShadowMapNotCreated);
    EXPECT_EQ(RenderShadowMaps(data, visible, receivers, matrices), nullptr);
    EXPECT_EQ(RenderShadowMaps(data, visible, receivers, matrices), nullptr);
    EXPECT_EQ(GetShadowMapFailureReports(kShadowMapNotCreated), before + 2);
    // No map is still taken after two failures, and a single free one shows that the second call
    // reused the map the first had given back. A map lost on the failure path would show up as
    // taken.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    EXPECT_EQ(GetRenderBufferManager().GetFreeCount(), 1u);
    // The message is logged once per process, so its text can be checked only if no earlier test
    // caused this failure.
    if (before == 0)
    {
        EXPECT_TRUE(log.Contains("could not be created"));
    }
    // The cascades after the one drawn come back zeroed.
    EXPECT_EQ(matrices[1].Get(0, 0), 0.0f);
    // The test sets neither of these itself; they are what the cull data holds after the failed
    // calls.
    EXPECT_EQ(data.cascadeCount, 1);
    EXPECT_EQ(data.shadowMapShift, 3);

    lighttest::DestroyLight(light);
    cameratest::DestroyCamera(camera);
    // The pool still holds the free map counted above, so it is cleaned up last.
    CleanupRenderBufferManager();
}

TEST(ScreenSpaceShadowBlur, AreaFactorGrowsWithTheScreenUpToTwo)
{
    // The factor is the screen area over 640 x 480, held between 1 and 2: 800 x 600 gives 480000 /
    // 307200 = 1.5625, 1280 x 960 would give 4 and stops at 2, and 320 x 240 would give 0.25 and
    // is raised to 1.
    struct Case
    {
        float width, height, factor;
    } const cases[] = {{640, 480, 1}, {1280, 960, 2}, {320, 240, 1}, {800, 600, 1.5625f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShadowBlurAreaFactor(c.width, c.height), c.factor) << c.width << "x" << c.height;
}

TEST(ScreenSpaceShadowBlur, WithoutABlurShaderTheCollectedShadowsStayAsTheyAre)
{
    // No script mapper, so no blur shader: the collected texture comes back
    // untouched instead of a blur through a material that was never made.
    testsupport::LogCapture log;
    RenderTexture* collected = ProduceObject<RenderTexture>();
    // The result must be the very pointer passed in. The second call checks that the missing
    // shader is not logged again; at most one line is allowed, as there may be none at all.
    EXPECT_EQ(BlurScreenSpaceShadows(collected, 100.0f, 4.0f, 1.0f), collected);
    EXPECT_EQ(BlurScreenSpaceShadows(collected, 100.0f, 4.0f, 1.0f), collected);
    EXPECT_LE(log.Count(), 1u);
    // The blur returned the same texture, so there is just this one object to free.
    DestroyObjectAndFree(collected);
}

} // namespace
