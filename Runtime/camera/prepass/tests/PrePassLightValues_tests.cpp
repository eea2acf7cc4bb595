// "_LightMatrix0" of the pre-pass path checked by what it must do to points
// placed around a light, not by rebuilding its products.

#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/prepass/PrePassLightValues.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/core/math/Vector4f.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// A light at (1, 2, 3), turned 90 degrees about y: its forward axis is world +x.
struct PlacedLight
{
    Vector3f position = Vector3f(1, 2, 3);
    // The helper takes half the angle, so a quarter of pi gives the 90 degree turn.
    Quaternionf rotation = AxisHalfAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f * 0.25f);
    Matrix4x4f worldToLight;
    Matrix4x4f lightToWorld;

    PlacedLight()
    {
        // Tests place points with lightToWorld and pass worldToLight to the code under test, so
        // both must come from the same position and rotation.
        lightToWorld.SetTR(position, rotation);
        worldToLight.SetTRInverse(position, rotation);
    }
    /// The world point at light-local (x, y, z).
    Vector3f World(float x, float y, float z) const { return lightToWorld.MultiplyPoint3(Vector3f(x, y, z)); }
};

Vector4f Apply(const Matrix4x4f& m, const Vector3f& p)
{
    // The w of 1 lets the translation act, and all four components are kept so that tests can
    // check w or divide by it.
    return m.MultiplyVector4(Vector4f(p.x, p.y, p.z, 1.0f));
}

// Local (3, -1, 2) lies at world (3, 1, 0), since local z runs along world +x and local x along
// world -z; the matrix must bring it back to (3, -1, 2).
TEST(PrePassLightValues, APointLightsMatrixIsItsPlainWorldToLightMatrix)
{
    const PlacedLight placed;
    PrePassLightShape shape;
    shape.type = kLightTypePoint;
    // A matrix scaled by this range would turn local (0, 0, 4) into z = 1 and fail the loop below.
    shape.range = 4.0f;
    const Matrix4x4f m = PrePassLightMatrix(shape, placed.worldToLight);
    // Not scaled by the range: the shader attenuates with "_LightPos".
    for (const Vector3f local : {Vector3f(0, 0, 0), Vector3f(0, 0, 4), Vector3f(3, -1, 2)})
    {
        const Vector4f out = Apply(m, placed.World(local.x, local.y, local.z));
        EXPECT_NEAR(out.x, local.x, 1e-4f);
        EXPECT_NEAR(out.y, local.y, 1e-4f);
        EXPECT_NEAR(out.z, local.z, 1e-4f);
        EXPECT_NEAR(out.w, 1.0f, 1e-6f);
    }
    // This point is placed in world space without lightToWorld, so it also catches a mistake that
    // the two placement matrices share and that would cancel out in the loop.
    const Vector4f ahead = Apply(m, placed.position + Vector3f(2, 0, 0));
    EXPECT_NEAR(ahead.z, 2.0f, 1e-4f) << "world +x is the light's forward axis";
}

TEST(PrePassLightValues, ADirectionalLightsMatrixTilesItsCookieAcrossItsPlane)
{
    const PlacedLight placed;
    PrePassLightShape shape;
    shape.type = kLightTypeDirectional;
    // With a size of 8 the expected coordinate is local / 8 + 0.5: x = 4 gives 1.0, x = -4 gives
    // 0.0, and the point (2, 1) gives (0.75, 0.625).
    shape.cookieSize = 8.0f;
    const Matrix4x4f m = PrePassLightMatrix(shape, placed.worldToLight);
    struct Case
    {
        Vector3f local;
        float u, v;
    } const cases[] = {
        {{0, 0, 0}, 0.5f, 0.5f}, {{4, 0, 7}, 1.0f, 0.5f}, {{-4, -4, -3}, 0.0f, 0.0f}, {{2, 1, 100}, 0.75f, 0.625f},
    };
    for (const Case& c : cases)
    {
        const Vector4f out = Apply(m, placed.World(c.local.x, c.local.y, c.local.z));
        EXPECT_NEAR(out.x, c.u, 1e-4f) << c.local.x << "," << c.local.y << "," << c.local.z;
        EXPECT_NEAR(out.y, c.v, 1e-4f);
        EXPECT_NEAR(out.z, 0.0f, 1e-5f) << "depth along the light does not matter";
    }
}

// The expected coordinate is 0.5 + x * cotangent / (2 * z), so the cookie widens with distance:
// (1, -1, 4) gives 0.5 + 1/8 = 0.625 and 0.5 - 1/8 = 0.375.
TEST(PrePassLightValues, ASpotLightsMatrixSpansItsCookieAcrossTheCone)
{
    const PlacedLight placed;
    PrePassLightShape shape;
    shape.type = kLightTypeSpot;
    shape.range = 10.0f;
    // A 90 degree cone: its edge is where |x| = z.
    shape.cotanHalfSpotAngle = 1.0f / std::tan(3.14159265f * 0.25f);
    const Matrix4x4f m = PrePassLightMatrix(shape, placed.worldToLight);
    struct Case
    {
        Vector3f local;
        float u, v;
    } const cases[] = {
        {{0, 0, 5}, 0.5f, 0.5f},   {{5, 0, 5}, 1.0f, 0.5f},    {{-5, 0, 5}, 0.0f, 0.5f},
        {{0, 2, 2}, 0.5f, 1.0f},   {{1, -1, 4}, 0.625f, 0.375f}, {{0, 0, 9.5f}, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        const Vector4f out = Apply(m, placed.World(c.local.x, c.local.y, c.local.z));
        // An assertion that stops the test, because the checks below divide by w. The matrix gives
        // w = -z, so (1, -1, 4) comes out with x = -2.5 and w = -4, and the two signs cancel in
        // the quotient.
        ASSERT_LT(out.w, 0.0f) << "in front of the light the shader's w test passes";
        EXPECT_NEAR(out.x / out.w, c.u, 1e-4f) << c.local.x << "," << c.local.y << "," << c.local.z;
        EXPECT_NEAR(out.y / out.w, c.v, 1e-4f) << c.local.x << "," << c.local.y << "," << c.local.z;
        EXPECT_NEAR(-out.w, c.local.z, 1e-4f);
    }
    EXPECT_GT(Apply(m, placed.World(0, 0, -3)).w, 0.0f) << "behind the light it fails";
}

// A point or spot light becomes a quad when its volume crosses both the near and the far plane;
// crossing one still leaves it a volume. Directional and area lights are quads even when neither
// plane is crossed.
TEST(PrePassLightValues, LightsAreDrawnAsQuadsExactlyWhenTheirVolumeCannotBe)
{
    struct Case
    {
        int type;
        bool nearPlane, farPlane;
        bool quad;
    } const cases[] = {
        {kLightTypeDirectional, false, false, true}, {kLightTypeArea, false, false, true},
        {kLightTypePoint, false, false, false},      {kLightTypePoint, true, false, false},
        {kLightTypeSpot, false, true, false},        {kLightTypeSpot, true, true, true},
        {kLightTypePoint, true, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrePassLightDrawnAsQuad(c.type, c.nearPlane, c.farPlane), c.quad)
            << "type " << c.type << " near " << c.nearPlane << " far " << c.farPlane;
}

TEST(PrePassLightValues, TheLightColourCountsTwiceAndGoesLinearOnlyInRedGreenAndBlue)
{
    // Each channel is colour * intensity * 2, alpha included: 0.5 * 0.75 * 2 = 0.75. Green reaches
    // 1.5, so the result must not be clamped to one.
    const ColorRGBAf gamma = PrePassLightColor(ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f), 0.75f, false);
    EXPECT_FLOAT_EQ(gamma.r, 0.75f);
    EXPECT_FLOAT_EQ(gamma.g, 1.5f);
    EXPECT_FLOAT_EQ(gamma.b, 0.0f);
    EXPECT_FLOAT_EQ(gamma.a, 0.75f);
    // Intensity 1 leaves the colour conversion and the doubling as the things that change the
    // values. Green at 1.0 converts to itself and doubles to 2, while alpha 0.5 is doubled without
    // conversion.
    const ColorRGBAf linear = PrePassLightColor(ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f), 1.0f, true);
    // ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.21404, doubled.
    EXPECT_NEAR(linear.r, 0.42808f, 1e-4f);
    EXPECT_FLOAT_EQ(linear.g, 2.0f);
    EXPECT_FLOAT_EQ(linear.a, 1.0f) << "alpha stays as it is";
}
} // namespace
