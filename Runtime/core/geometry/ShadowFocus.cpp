/*
 * Clips the six faces of a frustum against the six planes of a box, one plane at a time, then
 * emits each surviving face corner with its extrusion against the light. Two fixed-size buffers
 * swap roles after each plane, one being read while the other is filled. The points a plane
 * creates become a face of their own, so the following planes clip a closed hull.
 */
#include "Runtime/core/geometry/ShadowFocus.h"

#include "Runtime/core/geometry/PolygonClipping.h"
#include "Runtime/core/math/Plane.h"

#include <cstdint>

namespace
{
constexpr int kMaxVertices = 256;
constexpr int kMaxFaces = 128;

// Faces lie back to back in vertices with no stored offsets: a face starts at the sum of the
// counts before it, so a reader has to walk them in order.
struct FaceSoup
{
    Vector3f vertices[kMaxVertices];
    std::uint8_t counts[kMaxFaces];
    int vertexCount;
    int faceCount;

    void Clear()
    {
        vertexCount = 0;
        faceCount = 0;
    }
    /// Drops a face that does not fit: the hull of a convex frustum stays far
    /// below the capacity, so only degenerate input loses faces.
    void AddFace(const Vector3f* faceVertices, int count)
    {
        if (faceCount == kMaxFaces || vertexCount + count > kMaxVertices)
            return;
        for (int i = 0; i < count; ++i)
            vertices[vertexCount + i] = faceVertices[i];
        vertexCount += count;
        counts[faceCount++] = static_cast<std::uint8_t>(count);
    }
};

// Corners 0 to 3 form one ring and 4 to 7 the other, with corner i joined to corner i + 4.
const int kFaceCorners[6][4] = {
    {0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2},
};
}

void ShadowFocusPoints(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& bounds,
                       std::vector<Vector3f>& outPoints)
{
    const Vector3f& lo = bounds.min;
    const Vector3f& hi = bounds.max;
    // The normals point into the box: with lo.y = 2, a point at y = 5 gives 5 - 2 = 3, positive on
    // the inner side.
    const Plane planes[6] = {
        Plane(0, 1, 0, -lo.y), Plane(0, -1, 0, hi.y), Plane(1, 0, 0, -lo.x),
        Plane(-1, 0, 0, hi.x), Plane(0, 0, 1, -lo.z), Plane(0, 0, -1, hi.z),
    };

    FaceSoup buffers[2];
    FaceSoup* current = &buffers[0];
    FaceSoup* next = &buffers[1];
    current->Clear();
    for (const int* face : kFaceCorners)
    {
        const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        current->AddFace(quad, 4);
    }

    Vector3f clipped[255];
    Vector3f added[255];
    for (int planeIndex = 0; planeIndex < 6; ++planeIndex)
    {
        next->Clear();
        // Restarted for each plane but shared by its faces, so the cap gathers the points of this
        // plane and no other.
        std::uint8_t addedCount = 0;
        const Vector3f* faceVertices = current->vertices;
        for (int face = 0; face < current->faceCount; ++face)
        {
            int count = current->counts[face];
            std::uint8_t clippedCount = 0;
            if (ClipPolygonByPlane(count, faceVertices, planes[planeIndex], clippedCount, clipped, addedCount, added))
                next->AddFace(clipped, clippedCount);
            faceVertices += count;
        }
        // The points made on this plane close the hull there. The last plane's
        // cap is not needed: its points are already on the faces around it.
        if (planeIndex < 5 && addedCount > 0)
            next->AddFace(added, addedCount);
        FaceSoup* swap = current;
        current = next;
        next = swap;
    }

    if (current->faceCount == 0)
        return;
    // Room for at most two points per vertex: the vertex and its extrusion.
    outPoints.reserve(outPoints.size() + 2 * current->vertexCount);
    for (int i = 0; i < current->vertexCount; ++i)
    {
        const Vector3f& v = current->vertices[i];
        outPoints.push_back(v);
        // P(t) = v - t * direction; keep the exit from the box.
        float tEnter = 0.0f;
        // Each test bounds t by one face of the box. With lightDirection.z 0.5, v.z 1 and lo.z 0,
        // z is 1 - 0.5t and leaves at t = 2.
        float tExit = 1e30f;
        if (ClipSlab(tEnter, tExit, lightDirection.z, v.z - lo.z) &&
            ClipSlab(tEnter, tExit, -lightDirection.z, hi.z - v.z) &&
            ClipSlab(tEnter, tExit, lightDirection.y, v.y - lo.y) &&
            ClipSlab(tEnter, tExit, -lightDirection.y, hi.y - v.y) &&
            ClipSlab(tEnter, tExit, lightDirection.x, v.x - lo.x) &&
            ClipSlab(tEnter, tExit, -lightDirection.x, hi.x - v.x))
            outPoints.push_back(v - tExit * lightDirection);
    }
}
