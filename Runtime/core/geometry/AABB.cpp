/*
 * Distance, containment, growth and transform functions for boxes stored as a centre and half
 * extents. Point queries work axis by axis, either relative to the centre or against the two
 * faces. The transforms finish their results in locals before writing, so the output may be the
 * same object as the input box.
 */
#include "Runtime/core/geometry/AABB.h"

#include <cmath>

// Sums the squared overshoot past the nearer face on each axis; an axis within the extent adds
// nothing. With extent (1, 1, 1) and an offset of (3, 0.5, -2) from the centre the result is 4 + 0
// + 1 = 5, and a point inside gives 0.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    Vector3f delta = point - box.m_Center;
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (delta[i] < -box.m_Extent[i])
        {
            float d = delta[i] + box.m_Extent[i];
            sqrDistance += d * d;
        }
        else if (delta[i] > box.m_Extent[i])
        {
            float d = delta[i] - box.m_Extent[i];
            sqrDistance += d * d;
        }
    }
    return sqrDistance;
}

// Adds up the same distance while clamping the offset to the extent, so the clamped offset leads
// to the closest point. An offset of (3, 0.5, -2) with extent (1, 1, 1) becomes (1, 0.5, -1), at
// squared distance 5.
void ClosestPointToAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f delta = point - box.m_Center;
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (delta[i] < -box.m_Extent[i])
        {
            float d = delta[i] + box.m_Extent[i];
            sqrDistance += d * d;
            delta[i] = -box.m_Extent[i];
        }
        else if (delta[i] > box.m_Extent[i])
        {
            float d = delta[i] - box.m_Extent[i];
            sqrDistance += d * d;
            delta[i] = box.m_Extent[i];
        }
    }
    // Inside, the point itself is exact; centre + delta would round it.
    if (sqrDistance == 0.0f)
    {
        outPoint = point;
        outSqrDistance = 0.0f;
        return;
    }
    outPoint = box.m_Center + delta;
    outSqrDistance = sqrDistance;
}

// The faces belong to the box: a point exactly on one is contained.
bool AABBContainsPoint(const AABB& box, const Vector3f& point)
{
    for (int i = 0; i < 3; ++i)
    {
        if (point[i] < box.m_Center[i] - box.m_Extent[i])
            return false;
        if (point[i] > box.m_Center[i] + box.m_Extent[i])
            return false;
    }
    return true;
}

// Widens the two limits and derives the centre and extent from them again, so the centre moves
// too. Limits of -1 and 1 on an axis and a point at 3 give limits -1 and 3, hence centre 1 and
// extent 2.
void AABBEncapsulate(AABB& box, const Vector3f& point)
{
    Vector3f lo = box.GetMin();
    Vector3f hi = box.GetMax();
    for (int i = 0; i < 3; ++i)
    {
        if (point[i] < lo[i])
            lo[i] = point[i];
        if (hi[i] < point[i])
            hi[i] = point[i];
    }
    box.m_Center = (lo + hi) * 0.5f;
    box.m_Extent = (hi - lo) * 0.5f;
}

void AABBGetCorners(const AABB& box, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 is binary 101, so
        // +x, -y, +z.
        Vector3f sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        outCorners[i] = box.m_Center + Scale(sign, box.m_Extent);
    }
}

namespace
{
// Each product's magnitude is taken on its own: that is what keeps the box
// tight for negative extents and rotations alike.
template <class Matrix>
Vector3f AbsTransformExtent(const Matrix& m, const Vector3f& extent)
{
    Vector3f out;
    // Adding magnitudes gives the farthest reach of any corner along axis i. Turned by 45 degrees
    // about z, extent (1, 1, 1) becomes about (1.414, 1.414, 1).
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(m.Get(i, 0) * extent.x) + std::fabs(m.Get(i, 1) * extent.y) +
                 std::fabs(m.Get(i, 2) * extent.z);
    return out;
}
}

void TransformAABBByMatrix(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    // Reads only the first three columns, so a translation moves the centre but does not change
    // the size.
    Vector3f extent = AbsTransformExtent(matrix, box.m_Extent);
    Vector3f center = matrix.MultiplyPoint3(box.m_Center);
    out.m_Center = center;
    out.m_Extent = extent;
}

void TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    Vector3f extent = AbsTransformExtent(r, box.m_Extent);
    // Rotates about the origin first and then moves; the inverse function below undoes these steps
    // in the opposite order.
    Vector3f center = r.MultiplyVector3(box.m_Center) + position;
    out.m_Center = center;
    out.m_Extent = extent;
}

void InverseTransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                    AABB& out)
{
    Matrix3x3f r;
    // The conjugate is the inverse rotation only for a quaternion of unit length, so the caller
    // has to pass a normalised one.
    QuaternionToMatrix3x3(Conjugate(rotation), r);
    Vector3f extent = AbsTransformExtent(r, box.m_Extent);
    // The position comes off before the rotation, as it was added after it on the way out.
    Vector3f center = r.MultiplyVector3(box.m_Center - position);
    out.m_Center = center;
    out.m_Extent = extent;
}

// Transforms all eight corners and fits a box around the results, instead of deriving the extent
// from the matrix entries.
void TransformAABBCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    AABBGetCorners(box, corners);
    // The limits start inverted at infinity, so the first finite corner replaces both on every
    // axis.
    Vector3f lo = Vector3f::infinityVec;
    Vector3f hi = -Vector3f::infinityVec;
    for (const Vector3f& corner : corners)
    {
        Vector3f p = matrix.MultiplyPoint3(corner);
        for (int i = 0; i < 3; ++i)
        {
            if (p[i] < lo[i])
                lo[i] = p[i];
            if (p[i] > hi[i])
                hi[i] = p[i];
        }
    }
    out.m_Center = (hi + lo) * 0.5f;
    out.m_Extent = (hi - lo) * 0.5f;
}
