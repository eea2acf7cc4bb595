#pragma once
// The field's Bullet shape: Bullet's height-field terrain, whose triangles
// the kit names and hands out itself for contacts (KitFieldContacts.cpp).

#include "KitInternal.h"

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

/// Bullet's field shape with the kit's triangles for contacts, each named
/// to the contact callback by its cell's x as the part and 2 × the cell's z
/// + its side as the index.
ATTRIBUTE_ALIGNED16(class) KitFieldTerrain final : public btHeightfieldTerrainShape
{
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    int Cells(int axis) const { return (axis == 0 ? m_heightStickWidth : m_heightStickLength) - 1; }

    /// Triangle t of cell (x, z) in the shape's frame: 0 on the x side of the
    /// diagonal, 1 on the z side.
    void Triangle(int x, int z, int t, btVector3 (&corners)[3]) const
    {
        btVector3 p00, p11, other;
        getVertex(x, z, p00);
        getVertex(x + 1, z + 1, p11);
        if (t == 0)
            getVertex(x + 1, z, other);
        else
            getVertex(x, z + 1, other);
        corners[0] = p00;
        corners[1] = t == 0 ? p11 : other;
        corners[2] = t == 0 ? other : p11;
    }

    /// Where a point (in the shape's frame) stands over the field: the face
    /// normal of the triangle under it, the point on that triangle's plane
    /// under it along the normal and the point's height above that plane;
    /// false off the field.
    bool Below(const btVector3& point, btVector3& normal, btVector3& surface, btScalar& height) const
    {
        const btScalar u = point.x() / m_localScaling.x() + 0.5f * m_width;
        const btScalar v = point.z() / m_localScaling.z() + 0.5f * m_length;
        if (!(u >= 0.0f && v >= 0.0f && u <= btScalar(Cells(0)) && v <= btScalar(Cells(1))))
            return false;
        const int x = std::min(static_cast<int>(u), Cells(0) - 1), z = std::min(static_cast<int>(v), Cells(1) - 1);
        btVector3 corners[3];
        Triangle(x, z, u - btScalar(x) >= v - btScalar(z) ? 0 : 1, corners);
        normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
        if (normal.length2() <= SIMD_EPSILON)
            return false;
        normal.normalize();
        if (normal.y() < 0.0f)
            normal = -normal;
        height = (point - corners[0]).dot(normal);
        surface = point - normal * height;
        return true;
    }

    /// The box's x and z (in the shape's frame) in cells, lowest first.
    void CellSpan(const btVector3& low, const btVector3& high, btScalar (&from)[2], btScalar (&to)[2]) const
    {
        for (int axis = 0; axis < 2; ++axis)
        {
            const int i = axis == 0 ? 0 : 2;
            const btScalar half = 0.5f * (axis == 0 ? m_width : m_length);
            from[axis] = low[i] / m_localScaling[i] + half;
            to[axis] = high[i] / m_localScaling[i] + half;
            if (from[axis] > to[axis])
                std::swap(from[axis], to[axis]);
        }
    }

    /// Calls visit(sample) for each sample (in the shape's frame) whose x and
    /// z lie within the box's.
    template <class Visit>
    void VisitSamples(const btVector3& low, const btVector3& high, Visit&& visit) const
    {
        btScalar from[2], to[2];
        CellSpan(low, high, from, to);
        int first[2], last[2];
        for (int axis = 0; axis < 2; ++axis)
        {
            first[axis] = std::max(0, static_cast<int>(std::ceil(std::max(from[axis], -1.0f))));
            last[axis] = std::min(Cells(axis), static_cast<int>(std::floor(std::min(to[axis], btScalar(Cells(axis) + 1)))));
        }
        for (int x = first[0]; x <= last[0]; ++x)
            for (int z = first[1]; z <= last[1]; ++z)
            {
                btVector3 sample;
                getVertex(x, z, sample);
                visit(sample);
            }
    }

    /// For contacts, the triangles of the cells under the body's box that
    /// reach its height, named as above; every other caller gets Bullet's.
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override
    {
        if (dynamic_cast<btConvexTriangleCallback*>(callback) == nullptr)
        {
            btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
            return;
        }
        btScalar from[2], to[2];
        CellSpan(aabbMin, aabbMax, from, to);
        int first[2], last[2];
        for (int axis = 0; axis < 2; ++axis)
        {
            first[axis] = std::max(0, static_cast<int>(std::floor(std::max(from[axis], -1.0f))));
            last[axis] = std::min(Cells(axis) - 1, static_cast<int>(std::floor(std::min(to[axis], btScalar(Cells(axis))))));
        }
        for (int x = first[0]; x <= last[0]; ++x)
            for (int z = first[1]; z <= last[1]; ++z)
                for (int t = 0; t < 2; ++t)
                {
                    btVector3 corners[3];
                    Triangle(x, z, t, corners);
                    const btScalar low = std::min({corners[0].y(), corners[1].y(), corners[2].y()});
                    const btScalar high = std::max({corners[0].y(), corners[1].y(), corners[2].y()});
                    if (high >= aabbMin.y() && low <= aabbMax.y())
                        callback->processTriangle(corners, x, 2 * z + t);
                }
    }
};
