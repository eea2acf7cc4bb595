/*
 * Tests the camera conversions in three ways. The first test sends cameras and points as JSON to a
 * Python script and compares its answers with the C++ ones. The second works small cases by hand,
 * covering the viewport round trip, the camera's plane and corner rounding. The last moves one
 * camera twice and expects the same results as from a newly made one, which guards the cached
 * inverses against going stale.
 */
#include "Runtime/camera/projection/CameraProjection.h"

#include "Classes/tests/ProcessRun.h"
#include "Runtime/core/math/QuaternionOperations.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// One camera for both implementations. The fov matters to the perspective setter and the size to
// the orthographic one, but both are sent to Python each time.
struct CameraCase
{
    const char* name;
    Vector3f position;
    Quaternionf rotation;
    bool orthographic;
    float fov, size, aspect, nearClip, farClip;
    Rectf viewport;
};

nlohmann::json AsJson(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

nlohmann::json RunReference(const nlohmann::json& input)
{
    const std::string path = ::testing::TempDir() + ShellTests::ProcessOwnName("camera_reference_input.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command below reads it.
    std::ofstream(path) << input.dump();
    const ShellTests::RunResult result = ShellTests::RunCommand(
        ShellTests::Quoted(VELTO_PYTHON) + " " + ShellTests::Quoted(VELTO_CAMERA_REFERENCE) + " < " +
        ShellTests::Quoted(path));
    std::remove(path.c_str());
    // ASSERT_EQ can't be used in a function that returns a value, so a failed run is recorded and
    // parsing still goes ahead. Output that is not JSON then throws, which ends the test.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return nlohmann::json::parse(result.output);
}

void ExpectNear(const Vector3f& actual, const nlohmann::json& expected, double tolerance, const std::string& what)
{
    // Anything but an array counts as no result from Python. The assertion leaves only this
    // helper, and the calling test goes on to its next comparison.
    ASSERT_TRUE(expected.is_array()) << what << ": Python found no result";
    const float values[3] = {actual.x, actual.y, actual.z};
    for (int k = 0; k < 3; ++k)
    {
        const double e = expected[static_cast<size_t>(k)].get<double>();
        // The tolerance is absolute up to magnitude 1 and relative above it. At 2e-4 an expected
        // 0.5 may be off by 0.0002, and an expected 375 by 0.075.
        EXPECT_NEAR(values[k], e, tolerance * std::max(1.0, std::fabs(e))) << what << " component " << k;
    }
}
} // namespace

TEST(CameraProjection, ConversionsEqualPythonsOverTheSameCamera)
{
    const Quaternionf turned = AxisHalfAngleToQuaternion(Vector3f(0.3f, 1, 0.2f), 0.4f);
    // The second viewport has fractional corners on purpose: they round to 100..401 across and
    // 51..251 up, so skipping the rounding would shift y by half a pixel.
    const std::vector<CameraCase> cases = {
        {"default perspective", Vector3f(0, 1, -10), Quaternionf(0, 0, 0, 1), false, 60, 5, 375.0f / 667.0f, 0.3f,
         1000, Rectf(0, 0, 375, 667)},
        {"turned, offset viewport", Vector3f(4, -2, 7), turned, false, 35, 5, 1.5f, 0.5f, 200,
         Rectf(100.4f, 50.5f, 300.2f, 200)},
        {"orthographic", Vector3f(3, 2, -5), turned, true, 60, 4.5f, 0.75f, 0.1f, 50, Rectf(0, 0, 768, 1024)},
    };
    // None of these may lie in the plane of a perspective camera above, since WorldToScreenPoint
    // is asserted to succeed for each.
    const std::vector<Vector3f> world = {{0, 0, 0}, {1.5f, 2, 3}, {-7, 4, 20}, {2, -1, 60}};
    // The third number is depth in world units. Points may fall outside the viewport, as (0, 0)
    // does for the offset one; the conversions don't clip, so they must still agree.
    const std::vector<Vector3f> screen = {{0, 0, 1}, {187.5f, 333.5f, 10}, {300, 120, 2.5f}, {12, 640, 99}};
    for (const CameraCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CameraProjection camera;
        camera.SetWorldToCameraFromTransform(c.position, c.rotation);
        if (c.orthographic)
            camera.SetOrthographic(c.size, c.aspect, c.nearClip, c.farClip);
        else
            camera.SetPerspective(c.fov, c.aspect, c.nearClip, c.farClip);
        camera.SetPixelViewport(c.viewport);

        nlohmann::json input = {{"position", AsJson(c.position)},
                                {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w}},
                                {"orthographic", c.orthographic},
                                {"fov", c.fov},
                                {"size", c.size},
                                {"aspect", c.aspect},
                                {"near", c.nearClip},
                                {"far", c.farClip},
                                {"viewport", {c.viewport.x, c.viewport.y, c.viewport.width, c.viewport.height}},
                                {"world", nlohmann::json::array()},
                                {"screen", nlohmann::json::array()}};
        for (const Vector3f& p : world)
            input["world"].push_back(AsJson(p));
        for (const Vector3f& s : screen)
            input["screen"].push_back(AsJson(s));
        // One process run answers all points of a camera; results are matched to the inputs by
        // index.
        const nlohmann::json expected = RunReference(input);

        for (size_t i = 0; i < world.size(); ++i)
        {
            Vector3f out;
            ASSERT_TRUE(camera.WorldToScreenPoint(world[i], out));
            ExpectNear(out, expected["worldToScreen"][i], 2e-4, "WorldToScreenPoint " + std::to_string(i));
        }
        for (size_t i = 0; i < screen.size(); ++i)
        {
            Vector3f out;
            ASSERT_TRUE(camera.ScreenToWorldPoint(screen[i], out));
            ExpectNear(out, expected["screenToWorld"][i], 5e-4, "ScreenToWorldPoint " + std::to_string(i));
            const Ray ray = camera.ScreenPointToRay(screen[i]);
            // Each ray arrives as six numbers, origin then direction. The braces below rebuild
            // JSON arrays of three, the form ExpectNear asks for.
            const nlohmann::json& r = expected["rays"][i];
            ExpectNear(ray.origin, {r[0], r[1], r[2]}, 5e-4, "ray origin " + std::to_string(i));
            ExpectNear(ray.direction, {r[3], r[4], r[5]}, 5e-4, "ray direction " + std::to_string(i));
        }
    }
}

TEST(CameraProjection, ViewportRoundTripAndDegenerateCases)
{
    CameraProjection camera;
    camera.SetWorldToCameraFromTransform(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1));
    camera.SetPerspective(60, 1, 0.3f, 100);
    camera.SetPixelViewport(Rectf(10, 20, 200, 100));
    const Vector3f viewport(0.25f, 0.75f, 4);
    const Vector3f screen = camera.ViewportToScreenPoint(viewport);
    // 10 + 0.25 * 200 is 60 and 20 + 0.75 * 100 is 95. These values are exact in float, so
    // equality is fair here and on the way back; the trip through world space below involves
    // matrices and needs a tolerance.
    EXPECT_EQ(screen, Vector3f(60, 95, 4));
    EXPECT_EQ(camera.ScreenToViewportPoint(screen), viewport);
    Vector3f world;
    ASSERT_TRUE(camera.ViewportToWorldPoint(viewport, world));
    Vector3f back;
    ASSERT_TRUE(camera.WorldToViewportPoint(world, back));
    EXPECT_NEAR(back.x, 0.25f, 1e-4f);
    EXPECT_NEAR(back.z, 4.0f, 1e-4f);

    // A point in the camera's plane has no screen position.
    Vector3f none(9, 9, 9);
    // The camera sits at the origin and looks down +z, so z = 0 puts the point in its plane. The
    // output starts at 9s to show that failure overwrites it.
    EXPECT_FALSE(camera.WorldToScreenPoint(Vector3f(3, 1, 0), none));
    EXPECT_EQ(none, Vector3f(0, 0, 0));

    // Rounding is floor(x + 0.5): 2.5 goes up, -2.5 goes up to -2.
    camera.SetPixelViewport(Rectf(-2.5f, 2.5f, 10.2f, 4.4f));
    // The far corner is (7.7, 6.9), which rounds to (8, 7). Less the rounded near corner (-2, 3),
    // that leaves 10 by 4.
    const Rectf rounded = camera.GetRoundedViewport();
    EXPECT_EQ(rounded.x, -2.0f);
    EXPECT_EQ(rounded.y, 3.0f);
    EXPECT_EQ(rounded.width, 10.0f);
    EXPECT_EQ(rounded.height, 4.0f);

    // A camera-space point at the viewport centre lies on the axis.
    camera.SetPixelViewport(Rectf(0, 0, 100, 100));
    // The centre maps to clip x and y of 0, which a symmetric projection takes back to 0 at any
    // depth.
    const Vector3f centre = camera.ViewportToCameraPoint(Vector3f(0.5f, 0.5f, 10));
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
}

// The view direction is kept from the last world-to-camera set: a camera
// moved and turned converts exactly like one made at its new place.
TEST(CameraProjection, AMovedCameraConvertsLikeOneMadeWhereItNowIs)
{
    const Quaternionf turned = AxisHalfAngleToQuaternion(Vector3f(0.3f, 1, 0.2f), 0.4f);
    Matrix4x4f custom;
    custom.SetTRInverse(Vector3f(-3, 5, 2), turned);
    CameraProjection moved;
    moved.SetPerspective(50, 1.5f, 0.3f, 500);
    moved.SetPixelViewport(Rectf(0, 0, 300, 200));
    // Starts somewhere else, so that an inverse or position not refreshed by the later sets would
    // show up as a difference from the fresh camera.
    moved.SetWorldToCameraFromTransform(Vector3f(0, 1, -10), Quaternionf(0, 0, 0, 1));

    const Vector3f world(1.5f, 2, 30);
    const Vector3f screen(120, 80, 12);
    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE(step == 0 ? "from a transform" : "from a matrix");
        CameraProjection fresh;
        fresh.SetPerspective(50, 1.5f, 0.3f, 500);
        fresh.SetPixelViewport(Rectf(0, 0, 300, 200));
        if (step == 0)
        {
            moved.SetWorldToCameraFromTransform(Vector3f(4, -2, 7), turned);
            fresh.SetWorldToCameraFromTransform(Vector3f(4, -2, 7), turned);
        }
        else
        {
            // The matrix is taken as it is, without the z flip the transform setter adds. The
            // position repeats the one custom was built from, because the camera stores it
            // separately.
            moved.SetWorldToCamera(custom, Vector3f(-3, 5, 2));
            fresh.SetWorldToCamera(custom, Vector3f(-3, 5, 2));
        }
        Vector3f a, b;
        ASSERT_TRUE(moved.WorldToScreenPoint(world, a));
        ASSERT_TRUE(fresh.WorldToScreenPoint(world, b));
        // Exact equality is meant: both cameras must have done the same arithmetic on the same
        // inputs, with nothing left over from earlier places.
        EXPECT_EQ(a, b);
        ASSERT_TRUE(moved.ScreenToWorldPoint(screen, a));
        ASSERT_TRUE(fresh.ScreenToWorldPoint(screen, b));
        EXPECT_EQ(a, b);
        EXPECT_EQ(moved.ScreenPointToRay(screen).direction, fresh.ScreenPointToRay(screen).direction);
        // The kept inverse is the inverse of what was set.
        const Matrix4x4f product = moved.GetWorldToCamera() * moved.GetCameraToWorld();
        // Inverting and multiplying back leaves rounding errors, so this check has a tolerance
        // where the ones above have none.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << ", " << c;
    }
}
