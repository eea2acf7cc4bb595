/*
 * Answers nearest-point, clipping, containment and overlap questions by testing a shape edge by
 * edge. The polygon loops pair vertex i with the previous vertex j and name the edge by j, so edge
 * results can index the caller's vertex list directly. IntersectSegmentPolygon2D and
 * PointInConvexPolygon2D depend on the same vertex order, with the inside on one fixed side of
 * each edge. OverlapPolygons2D rests on ProjectPolygon and works for either order. Nothing is kept
 * between calls.
 */
#include "Runtime/navigation/core/NavGeometry.h"

#include <cmath>

// Finds which part of the triangle p is nearest to: the corners and edges are ruled out in turn,
// and what remains projects onto the face. Later tests reuse the dot products of earlier ones, so
// their order matters.
void ClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3];
    NavSub(ab, b, a);
    NavSub(ac, c, a);
    NavSub(ap, p, a);
    const float d1 = NavDot(ab, ap), d2 = NavDot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return NavCopy(closest, a);

    float bp[3];
    NavSub(bp, p, b);
    const float d3 = NavDot(ab, bp), d4 = NavDot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return NavCopy(closest, b);

    // vc is the unscaled weight of c; at or below zero, p lies beyond edge a-b. With a at x = 0, b
    // at x = 4 and p at x = 1, d1 is 4 and d3 is -12, so v = 4 / 16 = 0.25.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        const float v = d1 / (d1 - d3);
        for (int i = 0; i < 3; ++i)
            closest[i] = a[i] + ab[i] * v;
        return;
    }

    float cp[3];
    NavSub(cp, p, c);
    const float d5 = NavDot(ab, cp), d6 = NavDot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return NavCopy(closest, c);

    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        const float w = d2 / (d2 - d6);
        for (int i = 0; i < 3; ++i)
            closest[i] = a[i] + ac[i] * w;
        return;
    }

    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        for (int i = 0; i < 3; ++i)
            closest[i] = b[i] + (c[i] - b[i]) * w;
        return;
    }

    const float k = 1.0f / (va + vb + vc);
    const float v = vb * k, w = vc * k;
    for (int i = 0; i < 3; ++i)
        closest[i] = a[i] + ab[i] * v + ac[i] * w;
}

bool IntersectSegmentPolygon2D(const float* p0, const float* p1, const float* polygon, int n, float* tmin,
                               float* tmax, int* enteringEdge, int* leavingEdge)
{
    *tmin = 0.0f;
    *tmax = 1.0f;
    *enteringEdge = -1;
    *leavingEdge = -1;
    const float dirX = p1[0] - p0[0], dirZ = p1[2] - p0[2];
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = &polygon[i * 3];
        const float* vj = &polygon[j * 3];
        const float edgeX = vi[0] - vj[0], edgeZ = vi[2] - vj[2];
        const float diffX = p0[0] - vj[0], diffZ = p0[2] - vj[2];
        const float num = edgeZ * diffX - edgeX * diffZ;
        const float den = dirZ * edgeX - dirX * edgeZ;
        // The segment runs parallel to this edge, so it is either outside along its whole length
        // or not limited by the edge at all.
        if (std::fabs(den) < 1e-8f)
        {
            if (num < 0.0f)
                return false;
            continue;
        }
        const float t = num / den;
        // A negative den means the segment is heading inwards across this edge, so it can only
        // raise tmin; otherwise it can only lower tmax. Crossing a unit square from x = -1 to x =
        // 3 gives 0.25 and 0.5. An edge index stays -1 when that end of the segment is not
        // clipped.
        if (den < 0.0f)
        {
            if (t > *tmin)
            {
                *tmin = t;
                *enteringEdge = j;
                if (*tmin > *tmax)
                    return false;
            }
        }
        else if (t < *tmax)
        {
            *tmax = t;
            *leavingEdge = j;
            if (*tmax < *tmin)
                return false;
        }
    }
    return true;
}

bool PointInConvexPolygon2D(const float* point, const float* polygon, int n)
{
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = &polygon[i * 3];
        const float* vj = &polygon[j * 3];
        // The comparison is strict, so points on the border count as inside.
        if ((vi[2] - vj[2]) * (point[0] - vj[0]) < (vi[0] - vj[0]) * (point[2] - vj[2]))
            return false;
    }
    return true;
}

bool DistancePointPolygonEdgesSqr(const float* point, const float* polygon, int n, float* edgeDistances,
                                  float* edgeTs)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = &polygon[i * 3];
        const float* vj = &polygon[j * 3];
        // Counts the edges crossed by a line from the point towards larger x. An edge counts only
        // if its ends differ in this z test, which also rules out a zero divisor.
        if (((point[2] < vj[2]) != (point[2] < vi[2])) &&
            (point[0] < vi[0] + (point[2] - vi[2]) * (vj[0] - vi[0]) / (vj[2] - vi[2])))
            inside = !inside;
        edgeDistances[j] = DistancePointSegmentSqr2D(point, vj, vi, &edgeTs[j]);
    }
    return inside;
}

void ProjectPolygon(const float* axis, const float* polygon, int n, float* outMin, float* outMax)
{
    float low = axis[0] * polygon[0] + axis[2] * polygon[2];
    float high = low;
    for (int i = 1; i < n; ++i)
    {
        const float d = axis[0] * polygon[i * 3] + axis[2] * polygon[i * 3 + 2];
        low = d < low ? d : low;
        high = d > high ? d : high;
    }
    *outMin = low;
    *outMax = high;
}

namespace
{
bool SeparatedByEdgesOf(const float* edges, int ne, const float* a, int na, const float* b, int nb)
{
    const float epsilon = 0.0001f;
    for (int i = 0, j = ne - 1; i < ne; j = i++)
    {
        const float* vi = &edges[i * 3];
        const float* vj = &edges[j * 3];
        // The axis is perpendicular to the edge but not normalised, so the projections, and with
        // them the weight of epsilon, scale with the edge's length.
        const float axis[3] = {vi[2] - vj[2], 0.0f, -(vi[0] - vj[0])};
        float minA, maxA, minB, maxB;
        ProjectPolygon(axis, a, na, &minA, &maxA);
        ProjectPolygon(axis, b, nb, &minB, &maxB);
        // Polygons that merely touch count as separated, so neighbours sharing an edge do not
        // overlap.
        if (maxB < minA + epsilon || minB > maxA - epsilon)
            return true;
    }
    return false;
}
} // namespace

bool OverlapPolygons2D(const float* a, int na, const float* b, int nb)
{
    // Both polygons must supply axes, since the only separating one may belong to either.
    return !SeparatedByEdgesOf(a, na, a, na, b, nb) && !SeparatedByEdgesOf(b, nb, a, na, b, nb);
}

uint8_t ClassifyOffMeshPoint(const float* point, const float* boundsMin, const float* boundsMax)
{
    // The maximum bounds count as outside and the minimum ones as inside. A point beyond the
    // maximum x and below the minimum z gives 1 | 8, hence direction 7.
    unsigned outcode = 0;
    outcode |= point[0] >= boundsMax[0] ? 1u : 0u;
    outcode |= point[2] >= boundsMax[2] ? 2u : 0u;
    outcode |= point[0] < boundsMin[0] ? 4u : 0u;
    outcode |= point[2] < boundsMin[2] ? 8u : 0u;
    switch (outcode)
    {
    case 1: return 0;
    case 1 | 2: return 1;
    case 2: return 2;
    case 2 | 4: return 3;
    case 4: return 4;
    case 4 | 8: return 5;
    case 8: return 6;
    case 1 | 8: return 7;
    default: return 0xFF;
    }
}
