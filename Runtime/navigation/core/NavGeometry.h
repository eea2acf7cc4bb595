#pragma once
#include <cstdint>

// Geometry on points (3 floats, y up), segments, triangles and convex
// polygons given as n points in order around them. The 2D functions work in
// the x-z plane. None allocates.

inline void NavCopy(float* out, const float* a)
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}
inline void NavSub(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}
inline float NavDot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float NavDistSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
float NavDist(const float* a, const float* b);
inline float NavDistSqr2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
/// Twice the signed area of a, b, c in x-z; negative when c lies to the
/// left of a→b as the funnel walks.
inline float NavTriArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

void ClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);
bool ClosestHeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float* height);
float DistancePointSegmentSqr2D(const float* point, const float* p, const float* q, float* t);
bool IntersectSegmentPolygon2D(const float* p0, const float* p1, const float* polygon, int n, float* tmin,
                               float* tmax, int* enteringEdge, int* leavingEdge);
bool PointInConvexPolygon2D(const float* point, const float* polygon, int n);
bool DistancePointPolygonEdgesSqr(const float* point, const float* polygon, int n, float* edgeDistances,
                                  float* edgeTs);
void ProjectPolygon(const float* axis, const float* polygon, int n, float* outMin, float* outMax);
bool OverlapPolygons2D(const float* a, int na, const float* b, int nb);
/// The direction 0..7 of the grid cell the point falls into beside the
/// bounds, or 0xFF inside them.
uint8_t ClassifyOffMeshPoint(const float* point, const float* boundsMin, const float* boundsMax);
