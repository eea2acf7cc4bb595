// A trail behind an object moving along a wave for 60 frames of 1/60 s,
// drawn by a camera on the OpenGL ES 2 and ES 3 devices over Mesa: after 20,
// 40 and 60 frames the read-back covers what trail_reference.py works out
// from the same path, lifetime, distance and widths, starting at the
// object's live position and gone where the path was too long ago.

#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/line/tests/RibbonCoverage.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/trail/TrailRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// World units are treated as pixels throughout, so the path and the widths below can be read as
// picture coordinates.
constexpr int kTrailSide = 64;
// 0.51 s is 30.6 frames: a point 30 frames old stays and one 31 frames old goes, with the limit
// well away from either so rounding cannot decide.
constexpr float kLifetime = 0.51f;
// One frame moves the object at most about 1.44 and two frames at least 1.6 along x alone, so a
// point is recorded every second frame. That leaves 10 points after 20 frames, and 15 after 40 and
// after 60.
constexpr float kMinDistance = 1.5f;
constexpr float kStartWidth = 6.0f;
constexpr float kEndWidth = 1.0f;
// Over the 60 frames x runs from 8 to 55.2 and y stays within 20 to 44, which keeps the ribbon
// inside the picture.
constexpr float kX0 = 8.0f, kY0 = 32.0f, kSpeed = 0.8f, kAmplitude = 12.0f;

class FrameClock : public GameClockInterface
{
public:
    // Dividing the frame number, rather than adding up steps, keeps rounding from accumulating.
    double GetCurTime() const override { return frame / 60.0; }
    int frame = 0;
};

class TrailOnDevice : public componenttest::DrawnComponents
{
protected:
    TrailOnDevice() : DrawnComponents(kTrailSide) {}
};

TEST_P(TrailOnDevice, OverSixtyFramesATrailFollowsAMovingObject)
{
    FrameClock clock;
    SetGameClock(&clock);
    Material* white = MaterialOf(componenttest::FlatColorShaderText());
    white->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(1, 1, 1, 1));
    componenttest::TestObject object({ClassID(TrailRenderer)});
    TrailRenderer& trail = *object.Get<TrailRenderer>();
    trail.SetMaterial(PPtr<Material>(white), 0);
    trail.m_Time = kLifetime;
    trail.m_MinVertexDistance = kMinDistance;
    trail.m_StartWidth = kStartWidth;
    trail.m_EndWidth = kEndWidth;
    Camera& camera = ribbontest::MakePixelCamera(kTrailSide);

    for (int frame = 0; frame < 60; ++frame)
    {
        // The clock and the position are set before the update, which stamps the point with both,
        // and the cameras render last so they see this frame's trail.
        clock.frame = frame;
        const Vector3f position(kX0 + kSpeed * frame, kY0 + kAmplitude * std::sin(frame / 10.0f), 0.0f);
        object.gameObject->GetTransformPtr()->SetPosition(position);
        Renderer::ProcessUpdateList();
        GetRenderManager().RenderOnscreenCameras();
        const int frames = frame + 1;
        if (frames % 20 != 0)
            continue;
        // The literal arguments repeat the constants at the top in text form; a change to one has
        // to be made in the other.
        const std::string output = GfxDeviceTests::RunPythonScript(
            "../../renderers/trail/tests/trail_reference.py",
            {std::to_string(kTrailSide), std::to_string(frames), "0.51", "1.5", "6", "1", "8", "32", "0.8", "12"});
        // The output starts with 64 * 64 = 4096 characters, one per pixel, then a separator, then
        // the point count up to the line's end. This check keeps the substr calls below within the
        // string.
        ASSERT_GT(output.size(), static_cast<size_t>(kTrailSide * kTrailSide)) << "the reference did not run";
        EXPECT_EQ(std::to_string(trail.GetPoints().size()), output.substr(kTrailSide * kTrailSide + 1, output.find('\n', kTrailSide * kTrailSide + 1) - kTrailSide * kTrailSide - 1))
            << "positions kept after " << frames << " frames";
        SCOPED_TRACE("after " + std::to_string(frames) + " frames");
        const GfxDeviceTests::Pixels drawn = ReadBack(kTrailSide, kTrailSide);
        EXPECT_GT(ribbontest::ExpectCoverage(drawn, output.substr(0, kTrailSide * kTrailSide), kTrailSide), 50);
        // The ribbon starts where the object is now: drawn within 2 pixels of it.
        bool nearObject = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                // After 20 frames the object is at about (23.2, 43.4), so the search covers the 5
                // by 5 pixels around (23, 43).
                const int x = static_cast<int>(position.x) + dx, y = static_cast<int>(position.y) + dy;
                // Pixels take four bytes each and the first is tested; the white material makes it
                // 255.
                nearObject = nearObject || drawn[static_cast<size_t>(y * kTrailSide + x) * 4] == 255;
            }
        EXPECT_TRUE(nearObject);
    }
    cameratest::DestroyCamera(camera);
    SetGameClock(nullptr);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    CleanupRenderBufferManager();
}

// The same test runs once for each device level, named ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, TrailOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace
