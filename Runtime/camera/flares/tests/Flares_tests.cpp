// Lens flares over the object model: the texture layouts, the manager's
// slots and per-camera brightness, its fading towards seen and hidden, and
// the sources that keep a slot (lens flare components and lights).

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/camera/flares/FlareLayer.h"
#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/camera/flares/LensFlare.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/objects/model/GameObject.h"

#include <gtest/gtest.h>

namespace
{
// Compares edges rather than sizes, so the expected values read as the borders of the image in the
// texture.
void ExpectRect(const Rectf& rect, float x0, float x1, float y0, float y1)
{
    EXPECT_NEAR(rect.x, x0, 1e-6f);
    EXPECT_NEAR(rect.x + rect.width, x1, 1e-6f);
    EXPECT_NEAR(rect.y, y0, 1e-6f);
    EXPECT_NEAR(rect.y + rect.height, y1, 1e-6f);
}

/// A camera at the origin looking down +z, current, with every frame a quarter second long.
class FlareFadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CameraSetupServices services;
        // With AddPoint's fade speed of 1 a step is 0.25 up and 0.125 down. Both are exact in
        // binary, which lets the tests compare brightnesses for equality.
        services.deltaTime = [] { return 0.25f; };
        SetCameraSetupServices(&services);
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        GetRenderManager().SetCurrentCamera(camera);
        // Registered by hand with the fixture's own manager, which is separate from the shared one
        // that components use through GetFlareManager.
        manager.AddCamera(*camera);
    }
    void TearDown() override
    {
        SetFlareRaycastFunction(nullptr);
        // Cleared before the camera is destroyed, so the render manager is not left with a
        // dangling current camera.
        GetRenderManager().SetCurrentCamera(nullptr);
        cameratest::DestroyCamera(*camera);
        SetCameraSetupServices(nullptr);
    }
    // Needs the camera to be registered, because GetBrightness returns null otherwise.
    float Brightness(int handle) const { return (*manager.GetBrightness(*camera))[static_cast<size_t>(handle)]; }
    // The default masks do not overlap (1 & ~6 is 1), so Update fades the source. Flare ID 0 is
    // enough because Update never looks at the asset.
    int AddPoint(const Vector3f& position, UInt32 layerMask = 1, UInt32 ignoreLayers = 6)
    {
        const int handle = manager.AddFlare();
        manager.UpdateFlare(handle, 0, position, false, 1.0f, ColorRGBAf(1, 1, 1, 1), 1.0f, layerMask,
                            ignoreLayers);
        return handle;
    }

    FlareManager manager;
    Camera* camera = nullptr;
};

// The inset h pulls an image's edges inwards, but images 0 and 2 of layout 1 are expected to start
// at exactly 0 on the left. The cases with zero insets show the bare cells.
TEST(FlareImageRect, EachLayoutCutsItsImagesWhereTheTableSays)
{
    const float h = 0.01f;
    ExpectRect(FlareImageRect(0, 0, h, h), h, 1 - h, h, 0.5f - h);
    ExpectRect(FlareImageRect(0, 4, h, h), 0.5f + h, 1 - h, 0.75f + h, 1 - h);
    ExpectRect(FlareImageRect(1, 0, h, h), 0, 1 - h, 0, 0.5f - h);
    ExpectRect(FlareImageRect(1, 2, h, h), 0, 0.5f - h, 0.75f, 1 - h);
    ExpectRect(FlareImageRect(1, 6, h, h), 0.75f + h, 1 - h, 0.625f + h, 0.75f - h);
    // Layout 3 is a 2 x 2 grid; image 3 is its lower right cell.
    ExpectRect(FlareImageRect(3, 3, h, h), 0.5f + h, 1 - h, 0.5f + h, 1 - h);
    ExpectRect(FlareImageRect(2, 0, 0, 0), 0, 1, 0, 1);
    // A layout below 0 in a damaged file is read as 0, not as a grid of -2.
    ExpectRect(FlareImageRect(-3, 0, 0, 0), 0, 1, 0, 0.5f);
}

TEST_F(FlareFadeTest, AFreedSlotIsReusedAndStartsDarkForEveryCamera)
{
    const int first = AddPoint(Vector3f(0, 0, 10));
    const int second = AddPoint(Vector3f(0, 0, 10));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    manager.Update();
    EXPECT_EQ(Brightness(first), 0.25f);
    manager.DeleteFlare(first);
    EXPECT_FALSE(manager.GetEntries()[0].used);
    EXPECT_EQ(manager.AddFlare(), first);
    EXPECT_EQ(Brightness(first), 0.0f);
    // Slots 0 and 1 are both in use again, so the list grows, and the camera's brightness list
    // must grow with it to 3.
    EXPECT_EQ(manager.AddFlare(), 2);
    EXPECT_EQ(manager.GetBrightness(*camera)->size(), 3u);
    // A camera that comes back starts every flare from 0.
    manager.Update();
    // The second flare had reached 0.5 after two updates, so a 0 afterwards can only come from
    // registering the camera again.
    manager.AddCamera(*camera);
    EXPECT_EQ(Brightness(second), 0.0f);
    manager.RemoveCamera(camera->GetInstanceID());
    EXPECT_EQ(manager.GetBrightness(*camera), nullptr);
    // With the camera no longer registered this must return without touching anything.
    manager.Update();
}

TEST_F(FlareFadeTest, ASeenFlareBrightensInFourStepsAndAHiddenOneDimsInEight)
{
    const int handle = AddPoint(Vector3f(0, 0, 10));
    // The fifth value repeats 1 to show that the brightness stops there.
    const float rising[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float expected : rising)
    {
        manager.Update();
        EXPECT_EQ(Brightness(handle), expected);
    }
    // Something between the camera and the source hides it.
    static Vector3f s_Origin, s_Direction;
    static float s_Length;
    static UInt32 s_Mask;
    // A function pointer can only be made from a lambda without captures, so the arguments are
    // recorded in statics.
    SetFlareRaycastFunction([](const Vector3f& origin, const Vector3f& direction, float length, UInt32 mask) {
        s_Origin = origin;
        s_Direction = direction;
        s_Length = length;
        s_Mask = mask;
        return true;
    });
    // Falling goes at half the rising rate: 0.25 * 0.5 = 0.125 a step, so eight steps lead from 1
    // to 0.
    for (int step = 1; step <= 8; ++step)
    {
        manager.Update();
        EXPECT_FLOAT_EQ(Brightness(handle), 1.0f - 0.125f * step) << "step " << step;
    }
    // The camera is at the origin and the source at (0, 0, 10), so the direction is normalized to
    // +z and the length is the distance, 10. The mask is the complement of the ignored layers.
    EXPECT_EQ(s_Direction, Vector3f(0, 0, 1));
    EXPECT_FLOAT_EQ(s_Length, 10.0f);
    EXPECT_EQ(s_Mask, ~UInt32(6));
}

// Each source starts dark, so one that is not seen stays at 0, while the visible one gains a
// single step of 0.25.
TEST_F(FlareFadeTest, OffScreenOrPastTheFarPlaneASourceFadesOut)
{
    struct Case
    {
        Vector3f position;
        float expected;
    } const cases[] = {
        {Vector3f(0, 0, 10), 0.25f},
        {Vector3f(100, 0, 10), 0.0f},
        {Vector3f(0, 0, 5000), 0.0f},
    };
    for (const Case& c : cases)
    {
        const int handle = AddPoint(c.position);
        manager.Update();
        EXPECT_EQ(Brightness(handle), c.expected) << c.position.x << " " << c.position.z;
        // Freeing the slot lets the next case reuse it, with its brightness set back to 0.
        manager.DeleteFlare(handle);
    }
}

TEST_F(FlareFadeTest, ASourceOnALayerItIgnoresIsNeverFaded)
{
    const int handle = AddPoint(Vector3f(0, 0, 10));
    manager.Update();
    manager.Update();
    ASSERT_EQ(Brightness(handle), 0.5f);
    // Layer 2 is among the ignored layers 1 and 2.
    manager.UpdateFlare(handle, 0, Vector3f(100, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 1.0f, 4, 6);
    // The mask 4 & ~6 is 0, so the entry is skipped. The source is now off screen and would
    // otherwise have dropped to 0.375.
    manager.Update();
    EXPECT_EQ(Brightness(handle), 0.5f);
}

TEST_F(FlareFadeTest, ALensFlareHoldsASlotWhileEnabledAndFollowsItsTransform)
{
    GameObject* gameObject = CreateGameObjectWithTransform("flare source");
    gameObject->SetLayer(3);
    LensFlare* flare = static_cast<LensFlare*>(
        GetComponentServices().AddComponent(*gameObject, ClassID(LensFlare), nullptr, nullptr));
    ASSERT_NE(flare, nullptr);
    ASSERT_NE(flare->GetHandle(), -1);
    const FlareManager& shared = GetFlareManager();
    // Returns a copy read afresh at each call, so each check sees the entry as the last change
    // left it.
    const auto entry = [&] { return shared.GetEntries()[static_cast<size_t>(flare->GetHandle())]; };
    // No explicit refresh follows: the transform message alone has to update the entry.
    gameObject->GetTransformPtr()->SetPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(entry().position, Vector3f(1, 2, 3));
    EXPECT_EQ(entry().layerMask, 8u);
    EXPECT_EQ(entry().ignoreLayers, 6u);
    flare->SetBrightness(0.5f);
    EXPECT_EQ(entry().brightness, 0.5f);
    flare->m_Directional = true;
    // m_Directional is a plain field without a setter, so the entry has to be refreshed by hand.
    flare->UpdateFlare();
    EXPECT_TRUE(entry().directional);
    // The object is not rotated, so its forward axis is +z; the entry now holds that direction
    // instead of the point (1, 2, 3).
    EXPECT_EQ(entry().position, Vector3f(0, 0, 1));

    // Saved first, because disabling sets the component's handle to -1.
    const int handle = flare->GetHandle();
    flare->SetEnabled(false);
    EXPECT_EQ(flare->GetHandle(), -1);
    EXPECT_FALSE(shared.GetEntries()[static_cast<size_t>(handle)].used);
    cameratest::DestroyWithComponents(*gameObject);
}

TEST_F(FlareFadeTest, AFlareLayerShowsItsCamerasFlaresOnlyWhileEnabled)
{
    FlareLayer* layer = static_cast<FlareLayer*>(
        GetComponentServices().AddComponent(camera->GetGameObject(), ClassID(FlareLayer), nullptr, nullptr));
    ASSERT_NE(layer, nullptr);
    // The layer registers its camera with the shared manager, not with the fixture's.
    EXPECT_TRUE(GetFlareManager().HasCamera(*camera));
    layer->SetEnabled(false);
    EXPECT_FALSE(GetFlareManager().HasCamera(*camera));
    layer->SetEnabled(true);
    EXPECT_TRUE(GetFlareManager().HasCamera(*camera));
}

TEST_F(FlareFadeTest, ALightWithAFlareTakesASlotThroughTheLightServices)
{
    Flare* asset = ProduceObject<Flare>();
    GameObject* gameObject = CreateGameObjectWithTransform("flare light");
    Light* light =
        static_cast<Light*>(GetComponentServices().AddComponent(*gameObject, ClassID(Light), nullptr, nullptr));
    ASSERT_NE(light, nullptr);
    light->SetFlare(asset);
    ASSERT_NE(light->GetFlareHandle(), -1);
    // The reference points into the manager's vector, so it holds only as long as no AddFlare
    // makes the list grow.
    const FlareEntry& entry = GetFlareManager().GetEntries()[static_cast<size_t>(light->GetFlareHandle())];
    EXPECT_EQ(entry.flare, asset->GetInstanceID());
    EXPECT_EQ(entry.ignoreLayers, 6u);
    const int handle = light->GetFlareHandle();
    light->SetEnabled(false);
    // Looked up again through the saved handle: the entry remains in the list and is only marked
    // unused.
    EXPECT_FALSE(GetFlareManager().GetEntries()[static_cast<size_t>(handle)].used);
    cameratest::DestroyWithComponents(*gameObject);
    // The asset was made by the test and is not a component of the object, so it is freed
    // separately, after the light that refers to it.
    DestroyObjectAndFree(asset);
}

} // namespace
