/*
 * Checks the box types against hand-worked numbers and against each other: point queries, growth,
 * corner order, transforms and unions. Many fixed cases use small values that floats hold exactly
 * and compare for equality, while the loops over random boxes allow a tolerance. Where two
 * functions should give the same box, one serves as the reference for the other.
 */
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <limits>

namespace
{
// Centre (1, 2, 3), extent (1, 2, 3): spans [0, 2] x [0, 4] x [0, 6].
const AABB kBox(Vector3f(1, 2, 3), Vector3f(1, 2, 3));
const float kInfinity = std::numeric_limits<float>::infinity();
}

TEST(AABB, PointQueries)
{
    struct Case
    {
        Vector3f point;
        bool inside;
        float sqrDistance;
        Vector3f closest;
    };
    // The distance sums the squared overshoot of each axis. For (-2, -3, 10) the overshoots are 2,
    // 3 and 4, so 4 + 9 + 16 = 29, and clamping each axis gives the closest point (0, 0, 6).
    const Case cases[] = {
        {Vector3f(1, 2, 3), true, 0.0f, Vector3f(1, 2, 3)},
        {Vector3f(2, 4, 6), true, 0.0f, Vector3f(2, 4, 6)},     // corner
        {Vector3f(0, 1, 5), true, 0.0f, Vector3f(0, 1, 5)},     // on a face
        {Vector3f(-1, 2, 3), false, 1.0f, Vector3f(0, 2, 3)},
        {Vector3f(3, 6, 3), false, 5.0f, Vector3f(2, 4, 3)},
        {Vector3f(-2, -3, 10), false, 29.0f, Vector3f(0, 0, 6)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AABBContainsPoint(kBox, c.point), c.inside);
        EXPECT_EQ(SqrDistancePointAABB(c.point, kBox), c.sqrDistance);
        Vector3f closest;
        // No squared distance is negative, so an output left unwritten would fail the comparison
        // below.
        float sqrDistance = -1.0f;
        ClosestPointToAABB(c.point, kBox, closest, sqrDistance);
        EXPECT_EQ(closest, c.closest);
        EXPECT_EQ(sqrDistance, c.sqrDistance);
    }
}

TEST(AABB, EncapsulateAndCorners)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Only the sides the point passes may move: x max goes from 1 to 3 and z min from -1 to -2. In
    // centre and extent form that is centre (1, 0, -0.5) and extent (2, 1, 1.5), all exact in
    // floats.
    AABBEncapsulate(box, Vector3f(3, 0.5f, -2));
    EXPECT_EQ(box.GetMin(), Vector3f(-1, -1, -2));
    EXPECT_EQ(box.GetMax(), Vector3f(3, 1, 1));
    AABBEncapsulate(box, Vector3f(0, 0, 0)); // inside: no change
    EXPECT_EQ(box.GetMin(), Vector3f(-1, -1, -2));
    EXPECT_EQ(box.GetMax(), Vector3f(3, 1, 1));

    Vector3f corners[8];
    // The corner index works as three bits: 1 selects the maximum in x, 2 in y and 4 in z, so
    // corner 7 is the maximum on every axis.
    AABBGetCorners(kBox, corners);
    EXPECT_EQ(corners[0], Vector3f(0, 0, 0));
    EXPECT_EQ(corners[1], Vector3f(2, 0, 0));
    EXPECT_EQ(corners[2], Vector3f(0, 4, 0));
    EXPECT_EQ(corners[4], Vector3f(0, 0, 6));
    EXPECT_EQ(corners[7], Vector3f(2, 4, 6));

    MinMaxAABB minMax(Vector3f(0, 0, 0), Vector3f(2, 4, 6));
    MinMaxAABBGetCorners(minMax, corners);
    // This order walks around the low z face and then the high one, unlike AABBGetCorners: corner
    // 2 is (2, 4, 0) here but (0, 4, 0) there. Code that indexes corners has to know which
    // function filled them.
    const Vector3f ring[8] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 4, 0), Vector3f(0, 4, 0),
                              Vector3f(0, 0, 6), Vector3f(2, 0, 6), Vector3f(2, 4, 6), Vector3f(0, 4, 6)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], ring[i]) << i;
}

TEST(TransformAABBByMatrix, BoundsTheTransformedBox)
{
    MathRandom random(81);
    for (int i = 0; i < 32; ++i)
    {
        AABB box(random.Vector(), random.Vector(0.1f, 3.0f));
        Matrix4x4f m;
        m.SetTRS(random.Vector(), random.Rotation(), random.Vector(-2.0f, 2.0f));
        // For an affine map the absolute-matrix box equals the box of the corners.
        AABB byMatrix, byCorners;
        TransformAABBByMatrix(box, m, byMatrix);
        TransformAABBCorners(box, m, byCorners);
        EXPECT_TRUE(VectorsNear(byMatrix.m_Center, byCorners.m_Center, 1e-4f));
        EXPECT_TRUE(VectorsNear(byMatrix.m_Extent, byCorners.m_Extent, 1e-4f));
    }

    // A quarter turn about z swaps the x and y extents; the translation moves the centre.
    Matrix4x4f m;
    // The turn takes (x, y) to (-y, x), so the centre (1, 2, 3) goes to (-2, 1, 3) and then, moved
    // by 10 in x, to (8, 1, 3).
    m.SetTR(Vector3f(10, 0, 0), AxisAngleToQuaternion(Vector3f::zAxis, kHalfPI));
    AABB out;
    TransformAABBByMatrix(kBox, m, out);
    EXPECT_TRUE(VectorsNear(out.m_Center, Vector3f(8, 1, 3), 1e-5f));
    EXPECT_TRUE(VectorsNear(out.m_Extent, Vector3f(2, 1, 3), 1e-5f));

    // In place, with a negative extent.
    AABB box(Vector3f(1, 1, 1), Vector3f(-1, 2, 3));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, -1, 1));
    // The same box is input and output, so the result must not depend on fields already
    // overwritten. Extents come out positive: |2 * -1| = 2 and |-1 * 2| = 2.
    TransformAABBByMatrix(box, scale, box);
    EXPECT_EQ(box.m_Center, Vector3f(2, -1, 1));
    EXPECT_EQ(box.m_Extent, Vector3f(2, 2, 3));
}

TEST(TransformAABBCorners, IsTighterUnderShear)
{
    // Shear x by y: the box of the corners is exact, the absolute matrix is not.
    Matrix4x4f shear = Matrix4x4f::identity;
    // x becomes x + y, so the corners reach 1 + 1 = 2 in x while y and z keep their extent.
    shear.Get(0, 1) = 1.0f;
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    AABB out;
    TransformAABBCorners(box, shear, out);
    EXPECT_EQ(out.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(out.m_Extent, Vector3f(2, 1, 1));
    // A projective bottom row is ignored: no division by w.
    shear[3] = 5.0f;
    TransformAABBCorners(box, shear, out);
    EXPECT_EQ(out.m_Extent, Vector3f(2, 1, 1));
}

TEST(TransformAABBByRotation, InverseUndoesTheCentre)
{
    MathRandom random(82);
    for (int i = 0; i < 32; ++i)
    {
        AABB box(random.Vector(), random.Vector(0.1f, 3.0f));
        Vector3f position = random.Vector();
        Quaternionf rotation = random.Rotation();
        Matrix4x4f m;
        m.SetTR(position, rotation);
        AABB world, expected;
        TransformAABBByRotation(box, position, rotation, world);
        // The matrix is built from the same position and rotation, so TransformAABBByMatrix
        // supplies the expected box.
        TransformAABBByMatrix(box, m, expected);
        EXPECT_TRUE(VectorsNear(world.m_Center, expected.m_Center, 1e-4f));
        EXPECT_TRUE(VectorsNear(world.m_Extent, expected.m_Extent, 1e-4f));

        AABB back;
        InverseTransformAABBByRotation(world, position, rotation, back);
        EXPECT_TRUE(VectorsNear(back.m_Center, box.m_Center, 1e-4f));
        // Boxing a turned box twice can widen it, so the extent only has a lower limit. A square
        // of extent 1 turned by 45 degrees grows to about 1.414, and turning it back gives 2.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_GE(back.m_Extent[axis], box.m_Extent[axis] - 1e-4f);
    }

    // A quarter turn keeps the box exact in both directions.
    Quaternionf quarter = AxisAngleToQuaternion(Vector3f::yAxis, kHalfPI);
    AABB world, back;
    TransformAABBByRotation(kBox, Vector3f(0, 0, 0), quarter, world);
    // About y the quarter turn swaps the x and z extents, (1, 2, 3) to (3, 2, 1). Axes land on
    // axes, so nothing widens and the way back can be compared with the original extent.
    EXPECT_TRUE(VectorsNear(world.m_Extent, Vector3f(3, 2, 1), 1e-5f));
    InverseTransformAABBByRotation(world, Vector3f(0, 0, 0), quarter, back);
    EXPECT_TRUE(VectorsNear(back.m_Center, kBox.m_Center, 1e-5f));
    EXPECT_TRUE(VectorsNear(back.m_Extent, kBox.m_Extent, 1e-5f));
}

TEST(MinMaxAABB, ValidityAndUnion)
{
    MinMaxAABB empty;
    EXPECT_FALSE(empty.IsValid());
    // One corner is enough to make a box empty: a minimum at plus infinity or a maximum at minus
    // infinity, whatever the other corner holds.
    EXPECT_FALSE(MinMaxAABB(Vector3f::infinityVec, Vector3f(1, 1, 1)).IsValid());
    EXPECT_FALSE(MinMaxAABB(Vector3f(0, 0, 0), -Vector3f::infinityVec).IsValid());
    // Only all three axes at infinity make a box empty.
    EXPECT_TRUE(MinMaxAABB(Vector3f(kInfinity, kInfinity, 0), Vector3f(1, 1, 1)).IsValid());

    const MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const MinMaxAABB b(Vector3f(-1, 0.5f, 0.5f), Vector3f(0.5f, 3, 0.5f));
    // Minimum above maximum on every axis, yet finite and so not empty. Its union with a has to
    // consider both corners of each box: x spans -2 to 2, although the -2 is stored in max.
    const MinMaxAABB swapped(Vector3f(2, 2, 2), Vector3f(-2, 1, 1));
    struct Case
    {
        MinMaxAABB first, second;
        bool valid;
        Vector3f min, max;
    };
    const Case cases[] = {
        {empty, empty, false, Vector3f::infinityVec, -Vector3f::infinityVec},
        {empty, b, true, b.min, b.max},
        {a, empty, true, a.min, a.max},
        {a, b, true, Vector3f(-1, 0, 0), Vector3f(1, 3, 1)},
        {a, swapped, true, Vector3f(-2, 0, 0), Vector3f(2, 2, 2)},
    };
    for (const Case& c : cases)
    {
        // Starts as a valid box that matches no expected result, so an output left unwritten shows
        // up, also in the row where both inputs are empty.
        MinMaxAABB out(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
        MinMaxAABBUnion(out, c.first, c.second);
        EXPECT_EQ(out.IsValid(), c.valid);
        EXPECT_EQ(out.min, c.min);
        EXPECT_EQ(out.max, c.max);
    }

    MinMaxAABB grown;
    // The first point in an empty box becomes both its minimum and its maximum.
    grown.Encapsulate(Vector3f(1, -2, 3));
    EXPECT_EQ(grown.min, Vector3f(1, -2, 3));
    EXPECT_EQ(grown.max, Vector3f(1, -2, 3));
    // Adding an empty box must not disturb the bounds gathered so far.
    grown.Encapsulate(empty);
    EXPECT_EQ(grown.min, Vector3f(1, -2, 3));
    // Each axis grows on its own: y keeps its minimum of -2 and raises its maximum to 1, while z
    // keeps its maximum of 3 and lowers its minimum to 0.
    grown.Encapsulate(a);
    EXPECT_EQ(grown.min, Vector3f(0, -2, 0));
    EXPECT_EQ(grown.max, Vector3f(1, 1, 3));
}
