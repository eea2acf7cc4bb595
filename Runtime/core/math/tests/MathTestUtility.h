/*
 * Supplies repeatable random vectors, rotations and matrices, and tolerance checks that report the
 * values that differ. A test draws inputs from one MathRandom, converts them with ToGlm, computes
 * the reference in glm and hands both results to a Near helper. All draws advance the same engine,
 * so adding one changes the values of those after it.
 */
#pragma once
// Shared by the math and geometry tests: seeded random inputs and conversions to
// glm, which serves only as an independent reference here.

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

class MathRandom
{
public:
    explicit MathRandom(unsigned seed) : m_Engine(seed) {}

    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Engine); }
    Vector3f Vector(float lo = -10.0f, float hi = 10.0f) { return Vector3f(Range(lo, hi), Range(lo, hi), Range(lo, hi)); }
    // Draws from a cube and rejects points outside the unit sphere, which keeps directions even:
    // (0.9, 0.9, 0.9) has squared length 2.43 and is drawn again. Points shorter than 0.1 are
    // rejected too, since dividing by a tiny length magnifies rounding.
    Vector3f UnitVector()
    {
        for (;;)
        {
            Vector3f v = Vector(-1.0f, 1.0f);
            float sqr = SqrMagnitude(v);
            if (sqr > 0.01f && sqr <= 1.0f)
                return v / std::sqrt(sqr);
        }
    }
    // Near-zero quaternions are drawn again because they have no usable direction to normalise.
    Quaternionf Rotation()
    {
        Quaternionf q(Range(-1, 1), Range(-1, 1), Range(-1, 1), Range(-1, 1));
        while (SqrMagnitude(q) < 0.01f)
            q = Quaternionf(Range(-1, 1), Range(-1, 1), Range(-1, 1), Range(-1, 1));
        return Normalize(q);
    }
    // Fills the bottom row as well, so the result is in general not affine, and it may be close to
    // singular. Callers that invert it have to filter.
    Matrix4x4f Matrix(float lo = -2.0f, float hi = 2.0f)
    {
        Matrix4x4f m;
        for (float& e : m.m_Data)
            e = Range(lo, hi);
        return m;
    }

private:
    std::mt19937 m_Engine;
};

inline glm::vec3 ToGlm(const Vector3f& v) { return glm::vec3(v.x, v.y, v.z); }
// The glm constructor takes w first.
inline glm::quat ToGlm(const Quaternionf& q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline glm::mat4 ToGlm(const Matrix4x4f& m)
{
    glm::mat4 r;
    // Works because both sides hold sixteen contiguous floats in column-major order; a change to
    // the layout of m_Data would break every comparison that uses it.
    std::memcpy(&r[0][0], m.m_Data, sizeof(m.m_Data));
    return r;
}
inline Vector3f FromGlm(const glm::vec3& v) { return Vector3f(v.x, v.y, v.z); }

/// Element-wise comparison against a column-major glm matrix.
inline ::testing::AssertionResult MatricesNear(const Matrix4x4f& actual, const glm::mat4& expected, float tolerance)
{
    // Get takes row then column, glm indexes column then row. The negated <= makes a NaN element
    // fail, which a plain > test would let through.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(std::fabs(actual.Get(r, c) - expected[c][r]) <= tolerance))
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << actual.Get(r, c)
                                                     << ", expected " << expected[c][r];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult MatricesNear(const Matrix3x3f& actual, const glm::mat3& expected, float tolerance)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!(std::fabs(actual.Get(r, c) - expected[c][r]) <= tolerance))
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << actual.Get(r, c)
                                                     << ", expected " << expected[c][r];
    return ::testing::AssertionSuccess();
}

// Both sides have the same layout, so a flat index is enough. A tolerance of 0 asks for equal
// elements.
inline ::testing::AssertionResult MatricesNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << " is " << actual[i] << ", expected "
                                                 << expected[i];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VectorsNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                                 << ") is not near (" << expected.x << ", " << expected.y << ", "
                                                 << expected.z << ")";
    return ::testing::AssertionSuccess();
}

/// Quaternions q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const Quaternionf& actual, const glm::quat& expected, float tolerance)
{
    // A negative dot product means the two lie on opposite sides, so the expected value is
    // flipped. For (0, 0, 0, 1) against (0, 0, 0, -1) the dot is -1 and the comparison becomes 1
    // against 1.
    float sign = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w < 0.0f
                     ? -1.0f
                     : 1.0f;
    const float a[4] = {actual.x, actual.y, actual.z, actual.w};
    const float e[4] = {expected.x, expected.y, expected.z, expected.w};
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a[i] - sign * e[i]) <= tolerance))
            return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3]
                                                 << ") is not the rotation (" << e[0] << ", " << e[1] << ", "
                                                 << e[2] << ", " << e[3] << ")";
    return ::testing::AssertionSuccess();
}

// Returns the out-parameter result by value, so it can be used inside an expression.
inline Matrix4x4f MatrixFromQuaternion(const Quaternionf& q)
{
    Matrix4x4f m;
    QuaternionToMatrix4x4(q, m);
    return m;
}
