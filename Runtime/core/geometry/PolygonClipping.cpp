/*
 * Clips convex polygons against a plane, narrows a segment's parameter range one constraint at a
 * time, and measures the projected extent of clipped polygons. The bounds routine runs each
 * polygon through the plane clipper into local buffers, then projects the surviving vertices and
 * merges them into the caller's bounds. No state is kept between calls; results go through
 * reference and pointer parameters, and both the bounds and the segment range must be initialised
 * by the caller.
 */
#include "Runtime/core/geometry/PolygonClipping.h"

#include "Runtime/core/geometry/Intersection.h"

#include <cmath>

bool ClipPolygonByPlane(int count, const Vector3f* vertices, const Plane& plane, std::uint8_t& outCount,
                        Vector3f* outVertices, std::uint8_t& addedCount, Vector3f* added)
{
    outCount = 0;
    if (count <= 2)
        return false;
    if (count > 255)
        count = 255;

    // Sides are decided once per vertex, so the two edges sharing a vertex can't disagree about
    // it.
    bool outside[255];
    for (int i = 0; i < count; ++i)
        outside[i] = plane.GetDistanceToPoint(vertices[i]) < 0.0f;

    // A convex polygon gains at most one vertex; anything that would outgrow the
    // byte-sized count is dropped rather than written past the caller's buffer.
    int emitted = 0;
    auto emit = [&](const Vector3f& v) {
        if (emitted < 255)
            outVertices[emitted++] = v;
    };
    auto addMadeVertex = [&](const Vector3f& v) {
        emit(v);
        if (addedCount < 255)
            added[addedCount++] = v;
    };
    for (int i = 0; i < count; ++i)
    {
        int j = i + 1 == count ? 0 : i + 1;
        Vector3f hit;
        if (!outside[i])
        {
            if (!outside[j])
                emit(vertices[j]);
            else if (IntersectSegmentPlane(vertices[i], vertices[j], plane, hit))
                addMadeVertex(hit);
        }
        else if (!outside[j])
        {
            // The entry point goes out before the inside vertex to keep the winding. With only
            // vertex 0 of a triangle outside, the output is hit, v1, v2, hit: four vertices.
            if (IntersectSegmentPlane(vertices[i], vertices[j], plane, hit))
                addMadeVertex(hit);
            emit(vertices[j]);
        }
    }
    outCount = static_cast<std::uint8_t>(emitted);
    return outCount != 0;
}

bool ClipSlab(float& tEnter, float& tExit, float p, float q)
{
    // Negative p gives a lower limit on t: p = -2, q = -1 means t >= 0.5, so a range of [0, 1]
    // becomes [0.5, 1].
    if (p < -1e-10f)
    {
        float t = q / p;
        if (t > tExit)
            return false;
        if (t > tEnter)
            tEnter = t;
        return true;
    }
    if (p > 1e-10f)
    {
        float t = q / p;
        if (t < tEnter)
            return false;
        if (t < tExit)
            tExit = t;
        return true;
    }
    // With p near zero t has no influence, so q alone decides and the range stays as it was.
    return q >= 0.0f;
}

void ProjectedBoundsOfClippedPolygons(const Vector3f* vertices, const std::uint8_t* counts, int polygonCount,
                                      const Plane& clipPlane, const Matrix4x4f& matrix, MinMaxAABB& bounds)
{
    // The added points are not used here, so their buffer starts over for every
    // polygon instead of filling up across them.
    Vector3f clipped[255];
    Vector3f added[255];
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        int count = counts[polygon];
        std::uint8_t clippedCount = 0;
        // The clipper appends at addedCount without resetting it, unlike outCount.
        std::uint8_t addedCount = 0;
        ClipPolygonByPlane(count, vertices, clipPlane, clippedCount, clipped, addedCount, added);
        vertices += count;

        for (int i = 0; i < clippedCount; ++i)
        {
            const Vector3f& v = clipped[i];
            float w = matrix[3] * v.x + matrix[7] * v.y + matrix[11] * v.z + matrix[15];
            Vector3f projected = Vector3f::zero;
            if (std::fabs(w) > 1e-7f)
                projected = matrix.MultiplyPoint3(v) / w;
            for (int axis = 0; axis < 3; ++axis)
            {
                if (projected[axis] < bounds.min[axis])
                    bounds.min[axis] = projected[axis];
                if (projected[axis] > bounds.max[axis])
                    bounds.max[axis] = projected[axis];
            }
        }
    }
    // Depth is left unclamped. Bounds that came in inverted and received no vertex stay inverted.
    for (int axis = 0; axis < 2; ++axis)
    {
        if (bounds.min[axis] < -1.0f)
            bounds.min[axis] = -1.0f;
        if (bounds.max[axis] > 1.0f)
            bounds.max[axis] = 1.0f;
    }
}
