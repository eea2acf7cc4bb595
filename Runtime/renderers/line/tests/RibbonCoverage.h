#pragma once
// What the drawing tests of ribbons (and of other flat scenes) share: an
// orthographic camera of one unit a pixel over the back buffer, and the
// read-back held against a coverage string of the reference scripts.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace ribbontest
{
/// Looking down +z from (side / 2, side / 2, -10), cleared to transparent black.
inline Camera& MakePixelCamera(int side)
{
    GetRenderManager().SetWindowRect(Rectf(0, 0, static_cast<float>(side), static_cast<float>(side)));
    Camera& camera = cameratest::MakeCamera(Vector3f(side / 2.0f, side / 2.0f, -10.0f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(side / 2.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 0));
    camera.ResetAspect();
    return camera;
}

/// Every pixel the reference marks '1' is white, every '0' one untouched;
/// '?' (a centre on an edge) may be either. Counts the covered pixels.
inline int ExpectCoverage(const GfxDeviceTests::Pixels& drawn, const std::string& reference, int side)
{
    EXPECT_EQ(reference.size(), static_cast<size_t>(side * side)) << "the reference did not run";
    int wrong = 0, covered = 0;
    std::string first;
    for (size_t at = 0; at < reference.size() && at * 4 < drawn.size(); ++at)
    {
        if (reference[at] == '?')
            continue;
        const bool inside = reference[at] == '1';
        covered += inside ? 1 : 0;
        const int red = drawn[at * 4];
        if (red != (inside ? 255 : 0) && wrong++ == 0)
            first = "pixel " + std::to_string(at % side) + ", " + std::to_string(at / side) + " is " +
                    std::to_string(red) + (inside ? ", inside the ribbon" : ", outside the ribbon");
    }
    EXPECT_EQ(wrong, 0) << first;
    return covered;
}
} // namespace ribbontest
