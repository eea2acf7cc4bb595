#pragma once
#include <cmath>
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
inline float NavDist(const float* a, const float* b) { return std::sqrt(NavDistSqr(a, b)); }
inline float NavLength(const float* a) { return std::sqrt(NavDot(a, a)); }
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

// The two below run for every neighbour a search meets: inline.
inline bool ClosestHeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float* height)
{
    const float ecx = c[0] - a[0], ecz = c[2] - a[2];
    const float ebx = b[0] - a[0], ebz = b[2] - a[2];
    const float epx = p[0] - a[0], epz = p[2] - a[2];
    const float d00 = ecx * ecx + ecz * ecz, d01 = ecx * ebx + ecz * ebz, d02 = ecx * epx + ecz * epz;
    const float d11 = ebx * ebx + ebz * ebz, d12 = ebx * epx + ebz * epz;
    const float denominator = d00 * d11 - d01 * d01;
    if (denominator == 0.0f)
        return false;
    const float inverse = 1.0f / denominator;
    const float u = (d11 * d02 - d01 * d12) * inverse;
    const float v = (d00 * d12 - d01 * d02) * inverse;
    const float epsilon = 0.0001f;
    if (u >= -epsilon && v >= -epsilon && (u + v) <= 1.0f + epsilon)
    {
        *height = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * v;
        return true;
    }
    return false;
}

inline float DistancePointSegmentSqr2D(const float* point, const float* p, const float* q, float* t)
{
    const float qx = q[0] - p[0], qz = q[2] - p[2];
    const float dx = point[0] - p[0], dz = point[2] - p[2];
    const float d = qx * qx + qz * qz;
    float along = 0.0f;
    if (d > 0.0f)
    {
        along = (qx * dx + qz * dz) / d;
        if (along < 0.0f)
            along = 0.0f;
        else if (along > 1.0f)
            along = 1.0f;
    }
    *t = along;
    const float ex = p[0] + along * qx - point[0];
    const float ez = p[2] + along * qz - point[2];
    return ex * ex + ez * ez;
}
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
