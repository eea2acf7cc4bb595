/*
 * Checks the small math value types and the free functions around them: memory layout,
 * normalisation, orthonormal bases, stepping and turning towards a target, vector Slerp, colour
 * conversion and planes. General cases are random and compared with glm or with the property that
 * defines the result. The tables list inputs that take special branches, such as zero length,
 * opposite directions, negative steps or squares too large for a float.
 */
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <glm/gtx/rotate_vector.hpp>

#include <cstddef>
#include <type_traits>

namespace
{
constexpr int kRandomCases = 64;
}

TEST(Vector3f, ValueTypeLayouts)
{
    // The script bridge and vertex streams read these as packed floats.
    static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16);
    static_assert(sizeof(Quaternionf) == 16 && offsetof(Quaternionf, w) == 12);
    static_assert(sizeof(Matrix3x3f) == 36 && sizeof(Rectf) == 16 && sizeof(ColorRGBAf) == 16);
    static_assert(sizeof(ColorRGBA32) == 4 && sizeof(Plane) == 16 && offsetof(Plane, distance) == 12);
    // Being trivially copyable permits memcpy; being trivially default constructible means a
    // default-initialised local vector holds indeterminate values until it is assigned.
    static_assert(std::is_trivially_copyable_v<Vector3f> && std::is_trivially_default_constructible_v<Vector3f>);
    static_assert(std::is_trivially_default_constructible_v<Quaternionf>);
    SUCCEED();
}

TEST(Vector3f, CrossAndNormaliseMatchReference)
{
    MathRandom random(31);
    for (int i = 0; i < kRandomCases; ++i)
    {
        Vector3f a = random.Vector(), b = random.Vector();
        EXPECT_TRUE(VectorsNear(Cross(a, b), FromGlm(glm::cross(ToGlm(a), ToGlm(b))), 1e-4f));
        EXPECT_NEAR(Dot(a, b), glm::dot(ToGlm(a), ToGlm(b)), 1e-4f);
        EXPECT_TRUE(VectorsNear(Normalize(a), FromGlm(glm::normalize(ToGlm(a))), 1e-6f));
    }
    EXPECT_EQ(NormalizeSafe(Vector3f(0, 1e-6f, 0)), Vector3f::zero);
}

TEST(OrthoNormalize, TwoVectors)
{
    MathRandom random(32);
    for (int i = 0; i < kRandomCases; ++i)
    {
        Vector3f u = random.Vector(), v = random.Vector();
        // OrthoNormalize writes through both pointers, so the expected direction has to be taken
        // first.
        Vector3f expectedU = Normalize(u);
        OrthoNormalize(&u, &v);
        EXPECT_TRUE(VectorsNear(u, expectedU, 1e-6f));
        EXPECT_NEAR(Magnitude(v), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(u, v), 0.0f, 1e-5f);
    }

    Vector3f u = Vector3f::zero, v(0, 3, 0);
    OrthoNormalize(&u, &v);
    EXPECT_EQ(u, Vector3f::xAxis);
    EXPECT_TRUE(VectorsNear(v, Vector3f::yAxis, 1e-6f));

    // v runs along u, so nothing is left once its part along u is removed, and the fallback
    // perpendicular of the normalised u takes its place.
    u = Vector3f(0, 0, 2);
    v = Vector3f(0, 0, -7);
    OrthoNormalize(&u, &v);
    EXPECT_EQ(v, OrthoNormalVectorFast(Vector3f::zAxis));
}

TEST(OrthoNormalize, ThreeVectors)
{
    MathRandom random(33);
    for (int i = 0; i < kRandomCases; ++i)
    {
        Vector3f u = random.Vector(), v = random.Vector(), w = random.Vector();
        OrthoNormalize(&u, &v, &w);
        EXPECT_NEAR(Dot(u, v), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(u, w), 0.0f, 1e-4f);
        EXPECT_NEAR(Dot(v, w), 0.0f, 1e-4f);
        EXPECT_NEAR(Magnitude(w), 1.0f, 1e-5f);
    }
    // Nothing left of w: it becomes u x v.
    Vector3f u(1, 0, 0), v(0, 1, 0), w(3, -2, 0);
    // w is 3u - 2v, so removing its parts along u and v leaves zero, and x cross y gives z.
    OrthoNormalize(&u, &v, &w);
    EXPECT_EQ(w, Vector3f::zAxis);
}

TEST(OrthoNormalVectorFast, IsPerpendicularUnit)
{
    MathRandom random(34);
    for (int i = 0; i < kRandomCases; ++i)
    {
        Vector3f n = random.UnitVector();
        Vector3f p = OrthoNormalVectorFast(n);
        EXPECT_NEAR(Dot(n, p), 0.0f, 1e-6f);
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
    }
    EXPECT_EQ(OrthoNormalVectorFast(Vector3f::zAxis), Vector3f(0, -1, 0));
    EXPECT_EQ(OrthoNormalVectorFast(Vector3f::xAxis), Vector3f(0, 1, 0));
}

TEST(MoveTowards, StepsOrArrives)
{
    struct Case
    {
        Vector3f current, target;
        float maxDistance;
        Vector3f expected;
    };
    // In the second case the distance of 1 is within the step of 3, so the result lands on the
    // target instead of passing it; the third covers a step of exactly the distance. A negative
    // step moves away from the target.
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(10, 0, 0), 3.0f, Vector3f(3, 0, 0)},
        {Vector3f(1, 1, 1), Vector3f(1, 1, 2), 3.0f, Vector3f(1, 1, 2)},
        {Vector3f(0, 0, 0), Vector3f(0, 4, 0), 4.0f, Vector3f(0, 4, 0)},
        {Vector3f(0, 0, 0), Vector3f(0, 0, 5), -1.0f, Vector3f(0, 0, -1)},
        // Farther than a zero step but closer than the epsilon: stay.
        {Vector3f(0, 0, 0), Vector3f(0, 0, 1e-6f), 0.0f, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(VectorsNear(MoveTowards(c.current, c.target, c.maxDistance), c.expected, 1e-6f));
}

TEST(RotateTowards, TurnsByAtMostTheAngle)
{
    struct Case
    {
        Vector3f current, target;
        float maxRadians, maxMagnitude;
        Vector3f expected;
    };
    // The turn and the change of length have separate limits. The first row turns 45 degrees at
    // length 2, giving (sqrt 2, sqrt 2, 0). In the second the quarter turn fits within 10 radians,
    // but the length goes from 1 towards 3 by at most 1, so it ends at 2. A zero vector has no
    // direction of its own and takes the target's, here growing to length 0.5.
    const Case cases[] = {
        {Vector3f(2, 0, 0), Vector3f(0, 2, 0), kPI / 4, 0.0f, Vector3f(std::sqrt(2.0f), std::sqrt(2.0f), 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 3, 0), 10.0f, 1.0f, Vector3f(0, 2, 0)},
        {Vector3f(0, 0, 4), Vector3f(0, 0, 1), 1.0f, 1.0f, Vector3f(0, 0, 3)},
        {Vector3f(0, 0, 0), Vector3f(0, 0, 1), 1.0f, 0.5f, Vector3f(0, 0, 0.5f)},
        // Opposite: turns about a perpendicular axis by the full allowance.
        {Vector3f(0, 0, 1), Vector3f(0, 0, -1), kHalfPI, 0.0f, Vector3f(-1, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(VectorsNear(RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected, 1e-5f))
            << c.current.x << " " << c.current.y << " " << c.current.z;
}

TEST(Slerp, VectorsMatchReference)
{
    MathRandom random(35);
    for (int i = 0; i < kRandomCases; ++i)
    {
        Vector3f a = random.UnitVector(), b = random.UnitVector();
        if (Dot(a, b) > 0.99f || Dot(a, b) < -0.99f)
            continue;
        float t = random.Range(0.0f, 1.0f);
        float la = random.Range(0.5f, 2.0f), lb = random.Range(0.5f, 2.0f);
        // Direction and length are interpolated apart: the unit vectors along the arc, the lengths
        // linearly. Lengths 1 and 2 at t = 0.5 give 1.5.
        Vector3f expected = FromGlm(glm::slerp(ToGlm(a), ToGlm(b), t)) * ((1 - t) * la + t * lb);
        EXPECT_TRUE(VectorsNear(Slerp(a * la, b * lb, t), expected, 1e-5f));
    }
    // Zero length and parallel vectors interpolate linearly.
    EXPECT_TRUE(VectorsNear(Slerp(Vector3f::zero, Vector3f(0, 4, 0), 0.25f), Vector3f(0, 1, 0), 1e-6f));
    EXPECT_TRUE(VectorsNear(Slerp(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f), Vector3f(2, 0, 0), 1e-6f));
    // Opposite vectors have no single arc between them, so the checks accept any perpendicular
    // direction of unit length.
    Vector3f halfway = Slerp(Vector3f(0, 0, 1), Vector3f(0, 0, -1), 0.5f);
    EXPECT_NEAR(Magnitude(halfway), 1.0f, 1e-6f);
    EXPECT_NEAR(halfway.z, 0.0f, 1e-6f);
}

TEST(NormalizeRobust, AvoidsOverflowAndUnderflow)
{
    struct Case
    {
        Vector3f v;
        Vector3f expected;
        float invLength;
    };
    // Squaring 1e30 gives 1e60, far above the float maximum of about 3.4e38, so the length can't
    // be taken from plain float squares. Vectors that are too short yield (0, 1, 0) with an
    // inverse length of 0. The fourth row has length 5, hence 0.2.
    const Case cases[] = {
        {Vector3f(1e30f, 1e30f, 0), Vector3f(0.70710677f, 0.70710677f, 0), 0.70710677e-30f},
        {Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(0, -3, 4), Vector3f(0, -0.6f, 0.8f), 0.2f},
        {Vector3f(-2, 2, 1e-6f), Vector3f(-0.70710677f, 0.70710677f, 0), 0.35355339f},
    };
    for (const Case& c : cases)
    {
        float invLength = -1.0f;
        EXPECT_TRUE(VectorsNear(NormalizeRobust(c.v, invLength), c.expected, 1e-6f));
        // The tolerance scales with the expected value, since a fixed 1e-6 would accept almost
        // anything near the 7e-31 of the first row. For an expected 0 it is 0.
        EXPECT_NEAR(invLength, c.invLength, std::fabs(c.invLength) * 1e-6f);
    }
}

TEST(ColorRGBA32, PacksLittleEndianAndConverts)
{
    ColorRGBA32 c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.AsUInt32(), 0x44332211u);
    EXPECT_EQ(ColorRGBA32(0x44332211u), c);

    struct Case
    {
        float value;
        UInt8 byte;
    };
    // Values are clamped to 0..1, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so
    // 128, while 0.2 gives 51.
    const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {-0.5f, 0}, {7.0f, 255}, {0.5f, 128}, {0.2f, 51}};
    for (const Case& k : cases)
        EXPECT_EQ(ColorRGBAf(k.value, 0, 0, 0).ToColorRGBA32().r, k.byte) << k.value;
    EXPECT_EQ(ColorRGBAf(ColorRGBA32(255, 0, 51, 255)), ColorRGBAf(1.0f, 0.0f, 0.2f, 1.0f));
}

TEST(Plane, NormalisationKeepsThePlane)
{
    // The normal has length 5, and the distance must be divided by it too, 10 / 5 = 2, or the
    // plane would move.
    Plane plane(0, 3, 4, 10);
    plane.Normalize();
    EXPECT_TRUE(VectorsNear(plane.normal, Vector3f(0, 0.6f, 0.8f), 1e-6f));
    EXPECT_NEAR(plane.distance, 2.0f, 1e-6f);

    // Here the squares overflow a float while the length itself, 5e30, does not.
    Plane huge(3e30f, 0, 4e30f, 5e30f);
    NormalizePlane(huge);
    EXPECT_TRUE(VectorsNear(huge.normal, Vector3f(0.6f, 0, 0.8f), 1e-6f));
    EXPECT_NEAR(huge.distance, 1.0f, 1e-6f);

    Plane p;
    p.SetNormalAndPosition(Vector3f::yAxis, Vector3f(5, 2, 5));
    // The plane is y = 2, so x and z have no influence on the distance.
    EXPECT_EQ(p.GetDistanceToPoint(Vector3f(0, 3, 0)), 1.0f);
    EXPECT_EQ(p.GetDistanceToPoint(Vector3f(9, 2, -9)), 0.0f);
}
