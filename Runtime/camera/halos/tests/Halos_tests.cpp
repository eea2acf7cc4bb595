// The scene's halos over a recording device: handles, the fade near the eye,
// the strip written for the current camera, and the lights that keep a halo.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/halos/Halo.h"
#include "Runtime/camera/halos/HaloManager.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"

#include <gtest/gtest.h>

namespace
{
// Puts a fresh manager in the halo slot and makes a camera at the origin current, so that
// GetHaloManagerPtr and RenderRenderable find what they need. The halo shader is left out on
// purpose: tests that draw call InstallHaloShader themselves.
class HaloTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    void SetUp() override
    {
        ShaderAssetTest::SetUp();
        halos = static_cast<HaloManager*>(CreateGameManagerFromCode(ClassID(HaloManager)));
        ASSERT_NE(halos, nullptr);
        SetManagerInSlot(kHaloManagerSlot, halos);
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // Undone in reverse: the render manager lets go of the camera before it is destroyed, and
        // the slot is emptied before the manager is freed.
        GetRenderManager().SetCurrentCamera(nullptr);
        cameratest::DestroyCamera(*camera);
        SetManagerInSlot(kHaloManagerSlot, nullptr);
        DestroyObjectAndFree(halos);
        // The material is a global that would outlive the test, and a later test without the
        // shader would then still find it.
        DestroyHaloMaterial();
        ShaderAssetTest::TearDown();
    }
    void InstallHaloShader()
    {
        mapper->AddShader(MakeShader(R"(Shader "Hidden/Internal-Halo" { SubShader { Pass { } } })"),
                          "Hidden/Internal-Halo");
    }
    /// A halo in front of the camera (looking down +z) at distance, of radius 1.
    int AddHaloAt(float distance, UInt32 layerMask = 1)
    {
        const int handle = halos->AddHalo();
        // The default mask of 1 is layer 0. With radius 1 the fade lies between distances 1 and 2,
        // so a distance of 3 keeps the full colour.
        halos->UpdateHalo(handle, Vector3f(0, 0, distance), ColorRGBA32(200, 100, 50, 255), 1.0f, layerMask);
        return handle;
    }
    const ColoredTexturedVertex* Strip() const
    {
        return reinterpret_cast<const ColoredTexturedVertex*>(device.dynamicVBO.vertices.data());
    }

    HaloManager* halos = nullptr;
    Camera* camera = nullptr;
    CullingOutput culling;
};

std::vector<int> Handles(const HaloManager& manager)
{
    std::vector<int> handles;
    for (const HaloEntry& entry : manager.GetHalos())
        handles.push_back(entry.handle);
    return handles;
}

TEST(HaloColorAtDepth, AHaloFadesBetweenTwiceAndOnceItsRadiusFromTheEye)
{
    const ColorRGBA32 color(200, 100, 50, 255);
    struct Case
    {
        float depth;
        bool drawn;
        int scale;  // (k + 1) of 256; 256 leaves the colour as it is
    } const cases[] = {
        {-5.0f, true, 256}, {-2.0f, true, 256}, {-1.5f, true, 129}, {-1.0f, true, 1}, {-0.9f, false, 0},
        {3.0f, false, 0},
    };
    // At -1.5 the expected channels are 100, 50, 25 and 128. At -1.0 the scale of 1 shifts every
    // channel down to 0, yet the halo still counts as drawn; only nearer depths return false.
    for (const Case& c : cases)
    {
        ColorRGBA32 out(0, 0, 0, 0);
        ASSERT_EQ(HaloColorAtDepth(c.depth, 1.0f, color, out), c.drawn) << c.depth;
        if (!c.drawn)
            continue;
        const auto scaled = [&](int channel) { return c.scale == 256 ? channel : (channel * c.scale) >> 8; };
        EXPECT_EQ(out.AsUInt32(), ColorRGBA32(scaled(200), scaled(100), scaled(50), scaled(255)).AsUInt32())
            << c.depth;
    }
}

TEST_F(HaloTest, HandlesIncreaseAndDeletingOneKeepsTheOthersInOrder)
{
    EXPECT_EQ(halos->AddHalo(), 1);
    EXPECT_EQ(halos->AddHalo(), 2);
    EXPECT_EQ(halos->AddHalo(), 3);
    halos->DeleteHalo(2);
    EXPECT_EQ(Handles(*halos), (std::vector<int>{1, 3}));
    halos->UpdateHalo(2, Vector3f(1, 1, 1), ColorRGBA32(1, 1, 1, 1), 3.0f, 1);
    // Index 1 now holds handle 3, whose size is still the default of 1 and not the 3 passed for
    // the deleted handle.
    EXPECT_EQ(halos->GetHalos()[1].size, 1.0f) << "an absent handle changes nothing";
    halos->DeleteHalo(3);
    // Only handle 1 is left, so the next is 1 + 1 = 2, a number that was in use before.
    EXPECT_EQ(halos->AddHalo(), 2);
}

TEST_F(HaloTest, TheStripHoldsTheHalosTheCameraSeesAsFansAroundARaisedCentre)
{
    InstallHaloShader();
    AddHaloAt(3.0f);
    AddHaloAt(0.5f);     // reaches the eye plane
    AddHaloAt(3.0f, 4);  // on a layer the camera leaves out
    // Clears bit 2, the layer of the third halo. The mask is read while rendering, so setting it
    // after the halo was added still counts.
    camera->SetCullingMask(~4u);
    // Half way through the fade, this is the second halo to be drawn and so starts at vertex 21 of
    // the strip.
    AddHaloAt(1.5f);
    Matrix4x4f world, view;
    // Translations that differ from identity show whether the matrices come back. They must not
    // move the strip either, because its positions come from the camera's own matrix.
    world.SetTranslate(Vector3f(5, 6, 7));
    view.SetTranslate(Vector3f(-1, -2, -3));
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    halos->RenderRenderable(culling);
    EXPECT_EQ(device.GetWorldMatrix().Get(0, 3), 5.0f) << "the matrices are put back";
    EXPECT_EQ(device.GetViewMatrix().Get(2, 3), -3.0f);
    // Two of the four halos are left: one is too near and one is on the hidden layer.
    ASSERT_EQ(device.dynamicVBO.releasedVertices, 2 * kHaloStripVertices);
    EXPECT_EQ(device.dynamicVBO.drawCount, 1);
    const ColoredTexturedVertex* strip = Strip();
    // World z of 3 becomes view z of -3, and the centre is raised by a third of the radius towards
    // the eye.
    EXPECT_NEAR(strip[0].position.z, -3.0f + 0.333f, 1e-5f);
    EXPECT_EQ(strip[0].u, 0.5f);
    EXPECT_EQ(strip[2].position, Vector3f(-1, 0, -3));
    EXPECT_EQ(strip[2].u, 0.0f);
    EXPECT_EQ(strip[2].v, 0.5f);
    // Rim points sit at the even indices from 2 to 18; index 12 is the sixth of them, the corner
    // at (+s, +s).
    EXPECT_EQ(strip[12].position, Vector3f(1, 1, -3));
    EXPECT_EQ(strip[20].position, strip[0].position) << "the doubled centre joins the next halo";
    EXPECT_EQ(strip[0].color.AsUInt32(), ColorRGBA32(200, 100, 50, 255).AsUInt32());
    // Distance 1.5 scales by 129 / 256, so 200 becomes 100.
    EXPECT_EQ(strip[kHaloStripVertices].color.r, (200 * 129) >> 8);

    // A replacement-shader render draws no halos.
    device.dynamicVBO.drawCount = 0;
    culling.replacementShader = Shader::GetDefault();
    halos->RenderRenderable(culling);
    EXPECT_EQ(device.dynamicVBO.drawCount, 0);
}

TEST_F(HaloTest, Only3120HalosAreConsidered)
{
    InstallHaloShader();
    // Five more than the limit, all visible and at full colour, so only the limit can leave some
    // out.
    for (int i = 0; i < 3125; ++i)
        AddHaloAt(5.0f);
    halos->RenderRenderable(culling);
    EXPECT_EQ(device.dynamicVBO.releasedVertices, kMaxDrawnHalos * kHaloStripVertices);
}

TEST_F(HaloTest, WithoutTheHaloShaderNothingIsDrawn)
{
    // The halo would be visible, but with no shader installed GetHaloMaterial returns null and
    // rendering stops before it asks for a chunk.
    AddHaloAt(3.0f);
    halos->RenderRenderable(culling);
    EXPECT_EQ(device.dynamicVBO.drawCount, 0);
}

TEST_F(HaloTest, AHaloComponentAndALightWithAHaloKeepAnEntryWhileShown)
{
    GameObject* gameObject = CreateGameObjectWithTransform("glow");
    gameObject->GetTransformPtr()->SetPosition(Vector3f(0, 0, 4));
    Halo* halo =
        static_cast<Halo*>(GetComponentServices().AddComponent(*gameObject, ClassID(Halo), nullptr, nullptr));
    Light* light =
        static_cast<Light*>(GetComponentServices().AddComponent(*gameObject, ClassID(Light), nullptr, nullptr));
    ASSERT_NE(halo, nullptr);
    ASSERT_NE(light, nullptr);
    // The halo component was added first and owns entry 0; the light's entry comes after it.
    light->SetDrawHalo(true);
    ASSERT_NE(halo->GetHandle(), 0);
    ASSERT_NE(light->GetHaloHandle(), 0);
    ASSERT_EQ(halos->GetHalos().size(), 2u);
    // Size and colour are the component's defaults, pushed when it joined without any explicit
    // update.
    EXPECT_EQ(halos->GetHalos()[0].size, 5.0f);
    EXPECT_EQ(halos->GetHalos()[0].color.AsUInt32(), ColorRGBA32(128, 128, 128, 255).AsUInt32());
    gameObject->GetTransformPtr()->SetPosition(Vector3f(0, 1, 4));
    // Nothing calls UpdateHalo here; the transform change message has to carry the new position
    // into the entry.
    EXPECT_EQ(halos->GetHalos()[0].position, Vector3f(0, 1, 4));

    halo->SetEnabled(false);
    EXPECT_EQ(halo->GetHandle(), 0);
    light->SetDrawHalo(false);
    // Each owner removes just its own entry, so the list is empty only after both have let go.
    EXPECT_TRUE(halos->GetHalos().empty());

    cameratest::DestroyWithComponents(*gameObject);
}

} // namespace
