/*
 * Checks the point and direction transforms against glm in their packed array form, then uses
 * those results as the expected values for the strided form. The strided buffers are filled with
 * marker values, so a write into the gap after a destination vector is detected, and counts of
 * zero or below must change nothing.
 */
#include "Runtime/core/math/TransformPoints.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <vector>

TEST(TransformPoints3x4, PackedAndStridedFormsMatchReference)
{
    MathRandom random(41);
    Matrix4x4f m = random.Matrix();
    m[3] = 9.0f; // projective rows are ignored
    glm::mat4 g = ToGlm(m);
    constexpr int kCount = 37;
    std::vector<Vector3f> in(kCount), points(kCount), directions(kCount);
    for (Vector3f& v : in)
        v = random.Vector();
    TransformPoints3x4Array(m, in.data(), points.data(), kCount);
    TransformDirections3x3Array(m, in.data(), directions.data(), kCount);
    for (int i = 0; i < kCount; ++i)
    {
        glm::vec4 p = g * glm::vec4(ToGlm(in[i]), 1.0f);
        // With w = 0 the translation column drops out, which is the difference between a direction
        // and a point.
        glm::vec4 d = g * glm::vec4(ToGlm(in[i]), 0.0f);
        EXPECT_TRUE(VectorsNear(points[i], Vector3f(p.x, p.y, p.z), 1e-4f));
        EXPECT_TRUE(VectorsNear(directions[i], Vector3f(d.x, d.y, d.z), 1e-4f));
    }

    // Strided: 20-byte source records, 16-byte destination records; the bytes
    // between the vectors stay as they were.
    std::vector<float> source(kCount * 5, 42.0f), destination(kCount * 4, -1.0f);
    for (int i = 0; i < kCount; ++i)
        std::memcpy(&source[i * 5], &in[i], sizeof(Vector3f));
    // Strides are in bytes: 20 is five floats and 16 is four, which is why the indices step by 5
    // and 4.
    TransformPoints3x4(m, source.data(), 20, destination.data(), 16, kCount);
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(Vector3f(&destination[i * 4]), points[i]);
        EXPECT_EQ(destination[i * 4 + 3], -1.0f);
    }
    TransformDirections3x3(m, source.data(), 20, destination.data(), 16, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(Vector3f(&destination[i * 4]), directions[i]);

    std::vector<float> untouched(destination);
    TransformPoints3x4(m, source.data(), 20, destination.data(), 16, 0);
    TransformDirections3x3(m, source.data(), 20, destination.data(), 16, -5);
    EXPECT_EQ(destination, untouched);
}
