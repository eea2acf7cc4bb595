// The values receivers read of a shadowed light.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/shadows/ShadowReceiverParams.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace
{
// Reads a built-in vector back from the device by its shader name. An unknown name fails the test
// but yields a zero vector, so the index -1 never reaches GetVectorParam.
Vector4f ReceiverVector(const char* name)
{
    int index = -1;
    EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index)) << name;
    return index >= 0 ? GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index) : Vector4f(0, 0, 0, 0);
}
} // namespace

TEST(ShadowReceiverParams, OffsetsFollowTheMapAndDualLightmapsDropTheFade)
{
    GfxDeviceTests::RecordingGfxDevice device(0);
    RenderLoopServices services;
    services.shadows = [] { return 1; };
    services.shadowDistance = [] { return 50.0f; };
    SetRenderLoopServices(&services);
    Camera& camera = cameratest::MakeCamera();
    lighttest::LightSpec lightDesc;
    lightDesc.type = kLightTypePoint;
    lightDesc.position = Vector3f(1, 2, 3);
    lightDesc.range = 4.0f;
    lightDesc.shadows = kShadowHard;
    Light& light = lighttest::MakeLight(lightDesc);
    light.SetShadowStrength(0.75f);
    // Only the size of the map matters here, as the offsets are derived from it. Its unequal sides
    // would reveal swapped axes.
    RenderTexture* map = ProduceObject<RenderTexture>();
    map->SetWidth(1024);
    map->SetHeight(512);

    SetupShadowReceiverParams(camera, light, map, Matrix4x4f::identity, false);
    const Vector4f offsets[4] = {ReceiverVector("_ShadowOffsets0"), ReceiverVector("_ShadowOffsets1"),
                                 ReceiverVector("_ShadowOffsets2"), ReceiverVector("_ShadowOffsets3")};
    // The offsets are half a texel: 0.5 / 1024 = 1/2048 across and 0.5 / 512 = 1/1024 down. The
    // four vectors take the four sign pairs, with x changing sign first.
    const float u = 1.0f / 2048.0f, v = 1.0f / 1024.0f;
    const float expected[4][2] = {{-u, -v}, {u, -v}, {-u, v}, {u, v}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(offsets[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(offsets[i].y, expected[i][1]) << i;
    }
    // The w component holds one over the range, 1 / 4 = 0.25, not the range itself.
    const Vector4f positionRange = ReceiverVector("_LightPositionRange");
    EXPECT_EQ(Vector3f(positionRange.x, positionRange.y, positionRange.z), Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(positionRange.w, 0.25f);
    // The x component is one minus the shadow strength: 1 - 0.75 = 0.25. This copy is also the
    // baseline for the second call, which overwrites the device's values.
    const Vector4f fade = ReceiverVector("_LightShadowData");
    EXPECT_FLOAT_EQ(fade.x, 0.25f);
    EXPECT_NE(fade.z, 0.0f);
    EXPECT_EQ(ReceiverVector("velto_LightmapFade").z, fade.z);

    // The last argument now selects dual lightmaps: the light's own fade terms z and w become
    // zero, while the strength in x stays.
    SetupShadowReceiverParams(camera, light, map, Matrix4x4f::identity, true);
    const Vector4f dual = ReceiverVector("_LightShadowData");
    EXPECT_FLOAT_EQ(dual.x, 0.25f);
    EXPECT_EQ(dual.z, 0.0f);
    EXPECT_EQ(dual.w, 0.0f);
    // The lightmaps' fade keeps its terms.
    EXPECT_EQ(ReceiverVector("velto_LightmapFade").z, fade.z);

    DestroyObjectAndFree(map);
    lighttest::DestroyLight(light);
    cameratest::DestroyCamera(camera);
    // Leaves no services installed for the tests that follow.
    SetRenderLoopServices(nullptr);
}
