#pragma once
// The records the scene's navigation questions fill: a path between two
// points (its corridor of polygons and its two ends on the mesh), the hit
// of a ray cast, a sampled position or a nearest edge, and the mesh as
// triangles.

#include <cstdint>

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/navigation/core/NavStatus.h"

struct NavMeshPath
{
    static constexpr int kMaxPolygons = 256;
    enum Status
    {
        kPathComplete = 0,
        kPathPartial = 1,
        kPathInvalid = 2,
    };

    /// The mesh's change stamp when the path was computed: an agent tells
    /// by it whether the mesh changed since.
    uint32_t changeStamp = 0;
    int status = kPathInvalid;
    NavPolyRef polygons[kMaxPolygons] = {};
    int polygonCount = 0;
    Vector3f start = Vector3f(0.0f, 0.0f, 0.0f);
    /// For a partial path, the nearest point the corridor reaches.
    Vector3f end = Vector3f(0.0f, 0.0f, 0.0f);
};

/// Laid out as the script value of the same name.
struct NavMeshHit
{
    Vector3f position;
    Vector3f normal;
    float distance;
    uint32_t mask;
    int32_t hit;

    NavMeshHit() { Reset(); }
    /// Every operation that fails leaves the record so.
    void Reset();
};

/// One triangle fan per polygon; vertices are not shared between polygons.
/// The arrays are under the dynamic-array label, their default.
struct NavMeshTriangulation
{
    /// The navigation layer of each triangle.
    dynamic_array<int> layers;
    /// Three per triangle.
    dynamic_array<int> indices;
    dynamic_array<Vector3f> vertices;
};
