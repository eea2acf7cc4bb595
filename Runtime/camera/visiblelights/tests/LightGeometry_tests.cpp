// The numeric parts that need no light object: screen rectangles of light
// volumes, the spherical-harmonics projection and its shader constants, and
// the light scissor, each against the Python reference or hand-worked values.

#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/visiblelights/tests/LightOracle.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamValues.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using lighttest::AsJson;

// The tables below fill this by position, so the order of the fields matters. Every case carries a
// spotAngle, point lights included; it is the full cone angle in degrees, and SpotCotangent halves
// it.
struct VolumeCase
{
    const char* name;
    int type;
    float range;
    float spotAngle;
    Vector3f position;
    Quaternionf rotation;
};

// The planes and the matrix have to describe one camera: the same near and far values go into
// worldToClip, and forward is +z because CameraWorldToClip builds a camera looking that way.
// Changing one alone would make the clipping and the projection disagree. The camera has a 60
// degree field of view and an aspect of 1.5.
LightCullingView MakeGeometryView(const Vector3f& position)
{
    LightCullingView view;
    view.position = position;
    view.forward = Vector3f(0.0f, 0.0f, 1.0f);
    view.nearClip = 0.3f;
    view.farClip = 100.0f;
    view.worldToClip = lighttest::CameraWorldToClip(position, 60.0f, 1.5f, view.nearClip, view.farClip);
    return view;
}

// Cotangent of half the full cone angle: 90 degrees gives cot 45 = 1, and 30 degrees gives cot 15,
// about 3.73. Narrower cones give larger values, and an angle of 0 would divide by zero.
float SpotCotangent(float degrees)
{
    const float half = degrees * 0.5f * 3.14159265f / 180.0f;
    return std::cos(half) / std::sin(half);
}

// Keeps each scissor call as {x, y, width, height} and counts the disables apart from them, so a
// test can check how often each happened but not how the two kinds were interleaved.
class ScissorRecordingDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    void SetScissorRect(int x, int y, int width, int height) override { scissors.push_back({x, y, width, height}); }
    void DisableScissor() override { ++disabled; }

    std::vector<std::vector<int>> scissors;
    int disabled = 0;
};
} // namespace

TEST(LightScreenRect, VolumesProjectAsPythonClipsAndProjectsThem)
{
    // The function takes half the turn: 0.35 here tilts by 0.7 radians, and the 1.5707964 of back
    // is a half turn about y, which points the spot down -z.
    const Quaternionf down = AxisHalfAngleToQuaternion(Vector3f(1, 0, 0), 0.35f);
    const Quaternionf sideways = AxisHalfAngleToQuaternion(Vector3f(0.2f, 1, 0.1f), 0.9f);
    const Quaternionf back = AxisHalfAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);
    const std::vector<VolumeCase> cases = {
        {"point ahead", kLightPoint, 2.0f, 30.0f, Vector3f(1, 0.5f, 12), Quaternionf(0, 0, 0, 1)},
        {"point across the near plane", kLightPoint, 3.0f, 30.0f, Vector3f(0.5f, -0.5f, 0.8f), Quaternionf(0, 0, 0, 1)},
        {"point round the camera", kLightPoint, 50.0f, 30.0f, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1)},
        {"point off to the side", kLightPoint, 1.0f, 30.0f, Vector3f(9, 0, 10), Quaternionf(0, 0, 0, 1)},
        {"spot ahead, tilted", kLightSpot, 8.0f, 40.0f, Vector3f(0, 2, 4), down},
        {"spot turned", kLightSpot, 5.0f, 70.0f, Vector3f(-2, 0, 6), sideways},
        {"spot from behind the camera", kLightSpot, 20.0f, 30.0f, Vector3f(0, 0, -3), Quaternionf(0, 0, 0, 1)},
        {"spot pointing away, behind", kLightSpot, 4.0f, 30.0f, Vector3f(0, 0, -3), back},
    };
    const LightCullingView view = MakeGeometryView(Vector3f(0, 0, 0));

    // requests, transforms and cases share one index, and the results are read back by that same
    // index, so all three must be filled in the same order.
    nlohmann::json requests = nlohmann::json::array();
    std::vector<Matrix4x4f> transforms;
    for (const VolumeCase& c : cases)
    {
        Matrix4x4f lightToWorld;
        lightToWorld.SetTR(c.position, c.rotation);
        transforms.push_back(lightToWorld);
        // The reference gets the very matrix, cotangent and view values that the C++ call gets
        // further down, so a difference in the result comes from the clipping and projection and
        // not from the input.
        requests.push_back({{"op", "screen_rect"},
                            {"type", c.type},
                            {"range", c.range},
                            {"spotCotangent", SpotCotangent(c.spotAngle)},
                            {"lightToWorld", AsJson(lightToWorld)},
                            {"cameraPosition", AsJson(view.position)},
                            {"forward", AsJson(view.forward)},
                            {"near", view.nearClip},
                            {"worldToClip", AsJson(view.worldToClip)}});
    }
    // All cases go through a single run of the script, which saves starting Python once per
    // volume.
    const nlohmann::json expected = lighttest::RunLightReference(requests);
    // RunLightReference returns an empty array when the script fails, so this has to stop the test
    // before expected[i] is indexed.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        Rectf rect;
        const VolumeCase& c = cases[i];
        const bool any =
            CalculateLightVolumeScreenRect(c.type, c.range, SpotCotangent(c.spotAngle), transforms[i], view, rect);
        // Both sides must first agree on whether anything is visible. The rectangle is compared
        // only for volumes that are, since an empty result has no meaningful numbers to check.
        ASSERT_EQ(any, !expected[i]["empty"].get<bool>());
        if (!any)
            continue;
        const nlohmann::json& r = expected[i]["rect"];
        EXPECT_NEAR(rect.x, r[0].get<double>(), 1e-4);
        EXPECT_NEAR(rect.y, r[1].get<double>(), 1e-4);
        EXPECT_NEAR(rect.width, r[2].get<double>(), 1e-4);
        EXPECT_NEAR(rect.height, r[3].get<double>(), 1e-4);
    }
}

TEST(LightScreenRect, WholeVolumeBehindTheCameraIsEmpty)
{
    const LightCullingView view = MakeGeometryView(Vector3f(0, 0, 0));
    Matrix4x4f lightToWorld;
    // With a range of 2 around z = -10 the sphere spans z from -12 to -8, while the near plane
    // lies at z = 0.3, so no part of it can reach the screen.
    lightToWorld.SetTranslate(Vector3f(0, 0, -10));
    Rectf rect;
    EXPECT_FALSE(CalculateLightVolumeScreenRect(kLightPoint, 2.0f, 1.0f, lightToWorld, view, rect));
}

TEST(LightSH, DirectionProjectionEqualsPythonsBasis)
{
    // The zero vector is passed as it is, since it has no direction to normalize; the other
    // entries have unit length. The tilted ones have mixed signs, so a wrong sign in a basis
    // function shows up.
    const std::vector<Vector3f> directions = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Normalize(Vector3f(1, -2, 3)),
                                              Normalize(Vector3f(-0.3f, 0.2f, -0.9f))};
    const ColorRGBAf color(0.8f, 0.4f, 1.5f, 1.0f);
    nlohmann::json requests = nlohmann::json::array();
    for (const Vector3f& d : directions)
        requests.push_back({{"op", "sh_direction"}, {"direction", AsJson(d)}, {"color", {color.r, color.g, color.b}}});
    const nlohmann::json expected = lighttest::RunLightReference(requests);
    ASSERT_EQ(expected.size(), directions.size());
    for (size_t i = 0; i < directions.size(); ++i)
    {
        // Starting from zeros leaves only this direction's contribution to compare with the
        // reference.
        float sh[kSHCoefficientCount] = {};
        AddDirectionalSH(directions[i], color, sh);
        for (int k = 0; k < kSHCoefficientCount; ++k)
            EXPECT_NEAR(sh[k], expected[i]["sh"][static_cast<size_t>(k)].get<double>(), 1e-6)
                << "direction " << i << " coefficient " << k;
    }
}

// With x, y and z all zero, every basis function that is a product of components vanishes. What
// remains is the constant one and the zonal one, whose z² - 1/3 leaves -1/3.
TEST(LightSH, ZeroDirectionReachesOnlyTheConstantAndZonalBands)
{
    float sh[kSHCoefficientCount] = {};
    AddDirectionalSH(Vector3f(0, 0, 0), ColorRGBAf(1, 2, 3, 1), sh);
    for (int k = 0; k < 9; ++k)
    {
        for (int c = 0; c < 3; ++c)
        {
            // The colour is (1, 2, 3), so channel c is scaled by c + 1. Zonal comes to about
            // -0.3154, and green in band 6, at index 3 * 6 + 1 = 19, is expected to be about
            // -0.6308.
            const float zonal = 0.9461747f * (-1.0f / 3.0f);
            const float expected = k == 0 ? 0.2820948f * (c + 1) : (k == 6 ? zonal * (c + 1) : 0.0f);
            // The three channels of one basis function lie next to each other, so the index is 3 *
            // k + c and the loops cover 0 to 26.
            EXPECT_NEAR(sh[3 * k + c], expected, 1e-6) << "band " << k << " channel " << c;
        }
    }
}

TEST(LightSH, ShaderConstantsEqualPythons)
{
    float sh[kSHCoefficientCount];
    // Gives the coefficients varied signs and sizes, about 0.296, 1.000 and -0.636 for the first
    // three, so that a swapped channel or band changes the constants.
    for (int i = 0; i < kSHCoefficientCount; ++i)
        sh[i] = std::sin(1.7f * i + 0.3f) * (1.0f + 0.1f * i);
    nlohmann::json coefficients = nlohmann::json::array();
    for (float v : sh)
        coefficients.push_back(v);
    // The braces build a list holding one case, which is why one result is expected and
    // expected[0] is read below.
    const nlohmann::json expected = lighttest::RunLightReference({{{"op", "sh_constants"}, {"sh", coefficients}}});
    ASSERT_EQ(expected.size(), 1u);

    BuiltinShaderParamValues params;
    SetSHShaderConstants(sh, params);
    // Pairs each shader vector's built-in name with the key the reference uses for the same
    // vector.
    const struct
    {
        const char* name;
        const char* key;
    } vectors[] = {{"velto_SHAr", "SHAr"}, {"velto_SHAg", "SHAg"}, {"velto_SHAb", "SHAb"}, {"velto_SHBr", "SHBr"},
                   {"velto_SHBg", "SHBg"}, {"velto_SHBb", "SHBb"}, {"velto_SHC", "SHC"}};
    for (const auto& v : vectors)
    {
        int index = -1;
        // The index is only usable when the name is found; a missing name ends the test here
        // instead of reading parameter -1.
        ASSERT_TRUE(BuiltinShaderParamNames::FindVector(v.name, &index)) << v.name;
        const Vector4f& actual = params.GetVectorParam(index);
        // Copied into an array so that the components can be matched with the reference's list by
        // index.
        const float values[4] = {actual.x, actual.y, actual.z, actual.w};
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(values[k], expected[0][v.key][static_cast<size_t>(k)].get<double>(), 1e-5)
                << v.name << " " << k;
    }
}

TEST(LightScissor, RectsScaleIntoTheViewportAndRound)
{
    const struct
    {
        const char* name;
        Rectf light;
        Rectf viewport;
        bool withoutOffset;
        // Order is x, y, width, height. Sizes come from the rounded edges and not from rounding
        // the size itself: in the last case y is 0.5 * 51 = 25.5 -> 26 and the far edge 25.5 +
        // 12.75 = 38.25 -> 38, so the height is 12, where rounding 12.75 would give 13.
        int expected[4];
    } cases[] = {
        {"full screen with offsets", Rectf(0, 0, 1, 1), Rectf(10, 20, 300, 200), false, {10, 20, 300, 200}},
        {"full screen without offsets", Rectf(0, 0, 1, 1), Rectf(10, 20, 300, 200), true, {0, 0, 300, 200}},
        // 0.25 * 300 + 10 = 85, width 0.5 * 300 = 150; y 0.1 * 200 + 20 = 40, height 0.3 * 200 = 60.
        {"a quarter in", Rectf(0.25f, 0.1f, 0.5f, 0.3f), Rectf(10, 20, 300, 200), false, {85, 40, 150, 60}},
        // x 0.3 * 101 = 30.3 -> 30; far edge 30.3 + 40.4 = 70.7 -> 71, so width 41.
        {"rounded edges", Rectf(0.3f, 0.5f, 0.4f, 0.25f), Rectf(0, 0, 101, 51), true, {30, 26, 41, 12}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new device for each case, so that the count of one below covers this case's call
        // alone.
        ScissorRecordingDevice device;
        SetLightScissorRect(c.light, c.viewport, c.withoutOffset, device);
        ASSERT_EQ(device.scissors.size(), 1u);
        EXPECT_EQ(device.scissors[0], std::vector<int>(c.expected, c.expected + 4));
    }
}

// The rectangle is passed in both calls. One recorded scissor shows that disabling sets no
// rectangle, and one recorded disable shows that enabling does not switch the scissor off as well.
TEST(LightScissor, EnableSetsTheRectAndDisableTurnsItOff)
{
    ScissorRecordingDevice device;
    RectInt rect;
    rect.x = 1;
    rect.y = 2;
    rect.width = 3;
    rect.height = 4;
    SetOrDisableLightScissor(true, rect, device);
    SetOrDisableLightScissor(false, rect, device);
    ASSERT_EQ(device.scissors.size(), 1u);
    EXPECT_EQ(device.scissors[0], std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(device.disabled, 1);
}
