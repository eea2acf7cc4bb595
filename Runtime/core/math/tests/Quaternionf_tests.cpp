/*
 * Checks the quaternion functions against glm: products, conversions to and from matrices and
 * Euler angles, interpolation, and the builders that take directions. Random rotations cover the
 * general case, hand-picked inputs the special branches, such as half turns, nearly equal
 * quaternions and vectors too short to normalise. A rotation has two quaternions, q and -q, so
 * comparisons with glm go through SameRotation, a matrix or a rotated vector.
 */
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace
{
constexpr int kQuaternionRandomCases = 64;
constexpr float kQuaternionTolerance = 1e-5f;

glm::quat AxisQuat(float angle, const glm::vec3& axis)
{
    return glm::angleAxis(angle, axis);
}
}

TEST(Quaternionf, HamiltonProductAndRotationMatchReference)
{
    MathRandom random(11);
    for (int i = 0; i < kQuaternionRandomCases; ++i)
    {
        Quaternionf a = random.Rotation();
        Quaternionf b = random.Rotation();
        Vector3f v = random.Vector();
        EXPECT_TRUE(SameRotation(a * b, ToGlm(a) * ToGlm(b), kQuaternionTolerance));
        EXPECT_TRUE(VectorsNear(RotateVectorByQuat(a, v), FromGlm(ToGlm(a) * ToGlm(v)), 1e-4f));

        Vector3f axis = random.UnitVector();
        float angle = random.Range(-6.0f, 6.0f);
        EXPECT_TRUE(SameRotation(AxisAngleToQuaternion(axis, angle), glm::angleAxis(angle, ToGlm(axis)), kQuaternionTolerance));
    }
}

TEST(Quaternionf, MatrixConversionsMatchReference)
{
    MathRandom random(12);
    for (int i = 0; i < kQuaternionRandomCases; ++i)
    {
        Quaternionf q = random.Rotation();
        Matrix3x3f m3;
        QuaternionToMatrix3x3(q, m3);
        EXPECT_TRUE(MatricesNear(m3, glm::mat3_cast(ToGlm(q)), kQuaternionTolerance));
        EXPECT_TRUE(MatricesNear(MatrixFromQuaternion(q), glm::mat4_cast(ToGlm(q)), kQuaternionTolerance));

        Quaternionf back;
        MatrixToQuaternion(m3, back);
        EXPECT_TRUE(SameRotation(back, ToGlm(q), 1e-5f));
        EXPECT_NEAR(Magnitude(back), 1.0f, 1e-6f);
    }
}

TEST(MatrixToQuaternion, EveryLargestDiagonalBranch)
{
    // Half turns have trace -1, so each picks the branch of its largest diagonal element.
    const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::normalize(glm::vec3(1, 1, 0)),
                              glm::normalize(glm::vec3(0, -1, 1)), glm::normalize(glm::vec3(1, 2, 3))};
    for (const glm::vec3& axis : axes)
    {
        // Angles on either side of the half turn keep the trace negative: at 0.9 pi it is 1 + 2 *
        // cos(0.9 pi), about -0.90. The scalar part is small there and changes sign between 0.9 pi
        // and 1.1 pi, so the diagonal branches have to recover it.
        for (float angle : {kPI, 0.9f * kPI, 1.1f * kPI})
        {
            glm::quat expected = glm::angleAxis(angle, axis);
            Matrix3x3f m;
            QuaternionToMatrix3x3(Quaternionf(expected.x, expected.y, expected.z, expected.w), m);
            Quaternionf q;
            MatrixToQuaternion(m, q);
            EXPECT_TRUE(SameRotation(q, expected, 1e-5f)) << axis.x << " " << axis.y << " " << axis.z << " " << angle;
        }
    }
}

TEST(EulerToQuaternion, AppliesZThenXThenY)
{
    MathRandom random(13);
    for (int i = 0; i < kQuaternionRandomCases; ++i)
    {
        Vector3f euler = random.Vector(-kPI, kPI);
        Quaternionf q = EulerToQuaternion(euler);
        // In a quaternion product the rightmost factor turns the vector first, so Y * X * Z means
        // Z, then X, then Y. glm::eulerAngleYXZ names its factors in the same left-to-right order.
        glm::quat expected =
            AxisQuat(euler.y, glm::vec3(0, 1, 0)) * AxisQuat(euler.x, glm::vec3(1, 0, 0)) * AxisQuat(euler.z, glm::vec3(0, 0, 1));
        EXPECT_TRUE(SameRotation(q, expected, kQuaternionTolerance));
        EXPECT_TRUE(MatricesNear(MatrixFromQuaternion(q), glm::eulerAngleYXZ(euler.y, euler.x, euler.z), kQuaternionTolerance));
    }
}

TEST(QuaternionToEuler, RoundTripsThroughTheRotation)
{
    MathRandom random(14);
    for (int i = 0; i < kQuaternionRandomCases; ++i)
    {
        Quaternionf q = random.Rotation();
        Matrix3x3f m;
        // Element (1, 2) of a Y-X-Z rotation is -sin(x), so the 0.999 limit below leaves out x
        // within about 2.6 degrees of a quarter turn.
        QuaternionToMatrix3x3(q, m);
        // Near the poles only y - z (or y + z) survives; those cases have their own test.
        if (std::fabs(m.Get(1, 2)) >= 0.999f)
            continue;
        Vector3f euler = QuaternionToEuler(q);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Angles are expected within one turn that starts slightly below zero: 6.2830853 is 2
            // pi - 0.0001. A tiny negative angle from rounding may therefore stay as it is instead
            // of jumping to almost 2 pi.
            EXPECT_GE(euler[axis], -1e-4f);
            EXPECT_LE(euler[axis], 6.2830853f);
        }
        EXPECT_TRUE(MatricesNear(MatrixFromQuaternion(q), glm::eulerAngleYXZ(euler.y, euler.x, euler.z), 1e-4f));
    }
    Vector3f quarterY = QuaternionToEuler(EulerToQuaternion(Vector3f(0, kHalfPI, 0)));
    EXPECT_TRUE(VectorsNear(quarterY, Vector3f(0, kHalfPI, 0), 1e-5f));
    EXPECT_TRUE(SameRotation(EulerToQuaternion(Vector3f(0, kHalfPI, 0)), glm::angleAxis(kHalfPI, glm::vec3(0, 1, 0)), 1e-6f));
}

TEST(Slerp, MatchesReferenceOnTheSphericalPath)
{
    MathRandom random(15);
    int compared = 0;
    while (compared < kQuaternionRandomCases)
    {
        Quaternionf a = random.Rotation();
        Quaternionf b = random.Rotation();
        // Skipped pairs are not counted, so the loop ends after 64 real comparisons. Close pairs
        // are left out because Slerp blends them linearly, which differs slightly from glm's arc.
        if (std::fabs(Dot(a, b)) >= 0.95f)
            continue;
        float t = random.Range(0.0f, 1.0f);
        // glm takes the shorter arc too, so only the sign of the result may differ.
        EXPECT_TRUE(SameRotation(Slerp(a, b, t), glm::slerp(ToGlm(a), ToGlm(b), t), 1e-5f));
        ++compared;
    }
}

TEST(Slerp, ShorterArcAndNearPath)
{
    Quaternionf q = Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f));
    // -q is the same rotation, with a dot product of -1 against q. The result is compared by
    // component, so even at t = 1 it must come out as q and not as -q.
    Quaternionf flipped = -q;
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_TRUE(CompareApproximately(Slerp(q, flipped, t), q, 1e-6f)) << t;

    // Dot 0.96 takes the normalised linear path.
    Quaternionf a = Quaternionf::identity;
    float halfAngle = std::acos(0.96f);
    // sin(acos(0.96)) is 0.28, so b is (0.28, 0, 0, 0.96) and its dot product with the identity is
    // 0.96. A quarter of the way, the blend before normalising is (0.07, 0, 0, 0.99).
    Quaternionf b(std::sin(halfAngle), 0.0f, 0.0f, 0.96f);
    Quaternionf expected = Normalize(a + 0.25f * (b - a));
    EXPECT_TRUE(CompareApproximately(Slerp(a, b, 0.25f), expected, 1e-7f));

    // t is not clamped.
    Quaternionf c = AxisAngleToQuaternion(Vector3f::zAxis, 1.0f);
    EXPECT_TRUE(SameRotation(Slerp(Quaternionf::identity, c, 2.0f), glm::angleAxis(2.0f, glm::vec3(0, 0, 1)), 1e-5f));
}

TEST(AngularDistance, IsTheAngleBetweenRotations)
{
    Quaternionf a = AxisAngleToQuaternion(Vector3f::yAxis, 0.5f);
    Quaternionf b = AxisAngleToQuaternion(Vector3f::yAxis, 1.75f);
    EXPECT_NEAR(AngularDistance(a, b), 1.25f, 1e-5f);
    EXPECT_NEAR(AngularDistance(a, -b), 1.25f, 1e-5f);
    // A dot product rounded above 1 is clamped instead of giving NaN.
    EXPECT_EQ(AngularDistance(Quaternionf::identity, Quaternionf(0, 0, 0, 1.0000002f)), 0.0f);
}

TEST(LookRotationToQuaternion, MatchesReference)
{
    MathRandom random(16);
    for (int i = 0; i < kQuaternionRandomCases; ++i)
    {
        Vector3f view = random.Vector();
        Vector3f up = random.Vector();
        // view is normalised but up is not, so this value is the length of up times the sine of
        // the angle between them. When it is small, up barely fixes the roll and rounding would
        // dominate.
        if (Magnitude(Cross(Normalize(view), up)) < 0.1f)
            continue;
        Quaternionf q;
        ASSERT_TRUE(LookRotationToQuaternion(view, up, &q));
        EXPECT_TRUE(SameRotation(q, glm::quatLookAtLH(glm::normalize(ToGlm(view)), ToGlm(up)), 1e-5f));
        EXPECT_TRUE(VectorsNear(RotateVectorByQuat(q, Vector3f::zAxis), Normalize(view), 1e-5f));
    }
}

TEST(LookRotationToQuaternion, DegenerateInputLeavesOutputUntouched)
{
    const Quaternionf sentinel(1, 2, 3, 4);
    struct Case
    {
        Vector3f view, up;
    };
    // In order: no view direction, a view too short to normalise, a view along up, and no up at
    // all. In the last two the cross product of view and up is zero, so no sideways axis can be
    // built.
    const Case cases[] = {
        {Vector3f::zero, Vector3f::yAxis},
        {Vector3f(0, 2e-6f, 0), Vector3f::zAxis},
        {Vector3f(0, 5, 0), Vector3f::yAxis},
        {Vector3f(1, 0, 0), Vector3f::zero},
    };
    for (const Case& c : cases)
    {
        Quaternionf q = sentinel;
        EXPECT_FALSE(LookRotationToQuaternion(c.view, c.up, &q));
        EXPECT_EQ(q, sentinel);
    }
}

TEST(FromToQuaternion, MatchesReferenceAndFallsBackToIdentity)
{
    MathRandom random(17);
    for (int i = 0; i < kQuaternionRandomCases; ++i)
    {
        Vector3f from = random.Vector();
        Vector3f to = random.Vector();
        Quaternionf q = FromToQuaternion(from, to);
        EXPECT_TRUE(SameRotation(q, glm::rotation(glm::normalize(ToGlm(from)), glm::normalize(ToGlm(to))), 1e-5f));
        EXPECT_TRUE(VectorsNear(RotateVectorByQuat(q, Normalize(from)), Normalize(to), 1e-5f));
    }
    EXPECT_EQ(FromToQuaternion(Vector3f(0, 0, 5e-6f), Vector3f::xAxis), Quaternionf::identity);
    EXPECT_EQ(FromToQuaternion(Vector3f::xAxis, Vector3f::zero), Quaternionf::identity);
    // Opposite vectors take a half turn.
    Quaternionf half = FromToQuaternion(Vector3f::xAxis, -Vector3f::xAxis);
    // Any axis perpendicular to X gives a valid half turn, so the effect on X is checked rather
    // than the quaternion itself.
    EXPECT_TRUE(VectorsNear(RotateVectorByQuat(half, Vector3f::xAxis), -Vector3f::xAxis, 1e-6f));
}
