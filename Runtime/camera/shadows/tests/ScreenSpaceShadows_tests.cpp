// The screen-space collector's receivers: only those whose shader has a
// collector pass, sorted by material values, then mesh and depth. Neither
// OpenGL ES device collects shadows in screen space, so this runs here only.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/renderloop/RenderQueueEntry.h"
#include "Runtime/camera/shadows/ScreenSpaceShadows.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/material/Material.h"

#include <gtest/gtest.h>

namespace
{
class ShadowCollectorItems : public ShaderAssetTests::ShaderAssetTest
{
};

TEST_F(ShadowCollectorItems, ReceiversWithACollectorPassComeNearestFirst)
{
    Material* collecting = Keep(Material::CreateMaterial(MakeShader(R"(Shader "Test/Collecting" { SubShader {
        Pass { Tags { "LightMode"="ForwardBase" } Color (1,1,1,1) }
        Pass { Tags { "LightMode"="ShadowCollector" } Color (1,1,1,1) } } })"), 0));
    Material* plain = Keep(Material::CreateMaterial(MakeShader(R"(Shader "Test/NotCollecting" { SubShader {
        Pass { Tags { "LightMode"="ForwardBase" } Color (1,1,1,1) } } })"), 0));
    Camera& camera = cameratest::MakeCamera();

    // Depths 20, 5 and 10 ahead; the middle one's shader collects nothing.
    const float depths[4] = {20.0f, 5.0f, 12.0f, 10.0f};
    cameratest::BoxSceneRenderer renderers[4] = {{Vector3f(0, 0, depths[0]), 0}, {Vector3f(0, 0, depths[1]), 0},
                                                 {Vector3f(0, 0, depths[2]), 0}, {Vector3f(0, 0, depths[3]), 0}};
    VisibleRenderer visible[4];
    RenderQueueEntry entries[4];
    for (int i = 0; i < 4; ++i)
    {
        visible[i].renderer = &renderers[i];
        visible[i].transformInfo = renderers[i].GetSceneTransformInfo();
        entries[i].visibleRenderer = &visible[i];
        entries[i].material = i == 2 ? plain : collecting;
        entries[i].shader = entries[i].material->GetShader();
    }
    const int positions[4] = {0, 1, 2, 3};
    ShadowReceivers receivers;
    receivers.entries = entries;
    receivers.positions = positions;
    receivers.count = 4;
    ShadowCollectorSortItem items[4];
    ASSERT_EQ(BuildShadowCollectorSortItems(camera, receivers, items), 3u);
    EXPECT_EQ(items[0].queueIndex, 1);
    EXPECT_EQ(items[1].queueIndex, 3);
    EXPECT_EQ(items[2].queueIndex, 0);
    EXPECT_LT(items[0].key, items[1].key);
    cameratest::DestroyCamera(camera);
}

} // namespace
