/*
 * Rebuilds an outline from its built points and removes vertices one by one until a target count
 * is reached or no collapse is left. SimplifyOutline owns the loop: it refreshes normals, signs
 * and costs for the vertices named in outline.queue, empties the queue, then lets
 * CollapseCheapestVertex remove one vertex and queue the neighbours it affected. A cost of -1
 * marks a vertex that cannot go at present; otherwise costs are twice an area, so both kinds of
 * collapse compete on one scale.
 */
#include "Runtime/core/geometry/OutlineSimplification.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr float kCollapseEpsilon = 1e-5f;

// Sign-magnitude comparison of the bit patterns: floats of one sign within
// ten representable steps; of different signs only when equal (both zero).
bool WithinTenUlps(float a, float b)
{
    std::int32_t ia;
    std::int32_t ib;
    std::memcpy(&ia, &a, sizeof(ia));
    std::memcpy(&ib, &b, sizeof(ib));
    if ((ia < 0) != (ib < 0))
        return a == b;
    // Neighbouring floats of one sign have neighbouring bit patterns, so 1.0f (0x3F800000) matches
    // up to 0x3F80000A. Against 0 this is nearly an exact test.
    return std::llabs(static_cast<long long>(ia) - static_cast<long long>(ib)) <= 10;
}

size_t Previous(size_t i, size_t n)
{
    return (i + n - 1) % n;
}
size_t Next(size_t i, size_t n)
{
    return (i + 1) % n;
}

float ChordSide(const OutlinePoints& points, size_t i)
{
    const size_t n = points.size();
    const OutlinePoint& p = points[Previous(i, n)];
    const OutlinePoint& c = points[i];
    const OutlinePoint& q = points[Next(i, n)];
    // Cross product of p-q with p-c, twice the signed area of the triangle: p (0,0), q (4,0), c
    // (2,1) gives 4, and c (2,-1) gives -4.
    return (q.x - p.x) * (c.y - p.y) - (q.y - p.y) * (c.x - p.x);
}

Vector2f NormalOf(const OutlinePoint& point)
{
    return Vector2f(point.nx, point.ny);
}

void CutVertexCost(OutlinePoints& points, size_t i)
{
    OutlinePoint& point = points[i];
    point.move = 0.0f;
    point.cost = -1.0f;
    if (points.size() < 3)
        return;
    const float s = ChordSide(points, i);
    if (s > 0.0f || WithinTenUlps(s, 0.0f))
        point.cost = s;
}

void PushVertexCost(OutlinePoints& points, size_t i)
{
    const size_t n = points.size();
    OutlinePoint& point = points[i];
    point.cost = -1.0f;
    point.move = 0.0f;
    // The push looks at two vertices on each side of C; with fewer than five points they would
    // coincide.
    if (n < 5)
        return;
    const Vector2f P2 = PositionOf(points[(i + n - 2) % n]);
    const Vector2f P = PositionOf(points[Previous(i, n)]);
    const Vector2f C = PositionOf(point);
    const Vector2f N = PositionOf(points[Next(i, n)]);
    const Vector2f N2 = PositionOf(points[(i + 2) % n]);
    const Vector2f nP = NormalOf(points[Previous(i, n)]);
    const Vector2f nN = NormalOf(points[Next(i, n)]);

    const float alignment = Dot(nP, nN);
    if (alignment < 0.0f || WithinTenUlps(alignment, 0.0f) || WithinTenUlps(alignment, 1.0f))
        return;

    // P and N slide by t along their normals until their segment passes
    // through C: a t^2 - b t + c0 = 0.
    const float a = nP.y * nN.x - nP.x * nN.y;
    const float b = (nP.y * (P.x - N.x) - nP.x * (P.y - N.y)) + ((nN.x - nP.x) * (C.y - P.y) - (nN.y - nP.y) * (C.x - P.x));
    const float c0 = (P.x - N.x) * (C.y - P.y) - (P.y - N.y) * (C.x - P.x);
    float t;
    // With a near zero the equation is linear, -b t + c0 = 0; if b vanishes as well, no single t
    // can be solved for.
    if (std::fabs(a) < kCollapseEpsilon)
    {
        if (std::fabs(b) <= kCollapseEpsilon)
            return;
        t = c0 / b;
    }
    else
    {
        const float disc = b * b - 4.0f * a * c0;
        if (disc < 0.0f)
            return;
        const float root = std::sqrt(disc);
        const float t1 = (b + root) * (0.5f / a);
        const float t2 = (b - root) * (0.5f / a);
        // Two positive roots give the smaller slide; otherwise the larger root is the only one
        // that can be non-negative. With P (-2,0), C (0,-1), N (2,0) and normals (-0.6,-0.8) and
        // (0.6,-0.8), a = -0.96, b = 2 and c0 = 4. The roots are -3.33 and 1.25, so t = 1.25 puts
        // the segment at y = -1.
        t = (t1 > 0.0f && t2 > 0.0f) ? std::min(t1, t2) : std::max(t1, t2);
    }
    // Negated this way round, the test also turns away a NaN t.
    if (!(t > 0.0f || WithinTenUlps(t, 0.0f)))
        return;

    const Vector2f Pm = P + nP * t;
    const Vector2f Nm = N + nN * t;
    // Twice the area swept by the change.
    const float T1 = (C.x - Pm.x) * (P.y - Pm.y) - (Pm.x - P.x) * (Pm.y - C.y);
    const float T2 = (Pm.x - P2.x) * (P.y - P2.y) - (P2.x - P.x) * (P2.y - Pm.y);
    const float T3 = (N.y - C.y) * (Nm.x - C.x) - (C.x - N.x) * (C.y - Nm.y);
    const float T4 = (N.y - Nm.y) * (N2.x - Nm.x) - (Nm.x - N.x) * (Nm.y - N2.y);
    // The triangles are P-Pm-C, P2-Pm-P, C-Nm-N and Nm-N2-N. CheapestCollapse passes over a
    // negative sum in the same way as -1.
    point.cost = T1 + T2 + T3 + T4;
    point.move = t;
}

long CheapestCollapse(const OutlinePoints& points)
{
    long best = -1;
    float lowest = FLT_MAX;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& point = points[i];
        // removedCost carries the area charged by earlier collapses next door, so repeated
        // removals in one place grow dearer. The strict comparison keeps the lowest index on a
        // tie.
        if (point.cost >= 0.0f && point.cost + point.removedCost < lowest)
        {
            lowest = point.cost + point.removedCost;
            best = static_cast<long>(i);
        }
    }
    return best;
}

bool CollapseCheapestVertex(Outline& outline)
{
    OutlinePoints& points = outline.points;
    const size_t n = points.size();
    if (n < 5)
        return false;
    // A refused candidate gets cost -1, so the next pass picks another and n passes are enough. It
    // stays out until a later collapse queues it and its cost is worked out anew.
    for (size_t attempt = 0; attempt < n; ++attempt)
    {
        const long cheapest = CheapestCollapse(points);
        if (cheapest < 0)
            return false;
        const size_t e = static_cast<size_t>(cheapest);
        const size_t ip = Previous(e, n);
        const size_t in = Next(e, n);
        OutlinePoint& removed = points[e];
        if (removed.sign > 0)
        {
            if (SegmentCrossesOutline(points, PositionOf(points[ip]), PositionOf(points[in])))
            {
                removed.cost = -1.0f;
                continue;
            }
            points[ip].removedCost += removed.cost;
            points[in].removedCost += removed.cost;
            outline.queue.push_back(static_cast<int>(ip));
            outline.queue.push_back(static_cast<int>(in));
        }
        else
        {
            const size_t ip2 = (e + n - 2) % n;
            const size_t in2 = (e + 2) % n;
            const Vector2f Pm = PositionOf(points[ip]) + NormalOf(points[ip]) * removed.move;
            const Vector2f Nm = PositionOf(points[in]) + NormalOf(points[in]) * removed.move;
            if (SegmentCrossesOutline(points, PositionOf(points[ip2]), Pm) ||
                SegmentCrossesOutline(points, Pm, Nm) || SegmentCrossesOutline(points, Nm, PositionOf(points[in2])))
            {
                removed.cost = -1.0f;
                continue;
            }
            points[ip].x = Pm.x;
            points[ip].y = Pm.y;
            points[in].x = Nm.x;
            points[in].y = Nm.y;
            points[ip].removedCost += removed.cost;
            points[in].removedCost += removed.cost;
            for (size_t queued : {ip2, ip, in, in2})
                outline.queue.push_back(static_cast<int>(queued));
        }
        points.erase(points.begin() + e);
        for (int& queued : outline.queue)
        {
            // Queued indices were taken before the erase and must follow the shift: a cut with n =
            // 6 and e = 2 queues 1 and 3, which become 1 and 2.
            if (queued > static_cast<int>(e))
                --queued;
        }
        return true;
    }
    return false;
}

// One Sutherland-Hodgman pass against the line axis = bound.
void ClipAgainst(OutlinePoints& points, bool alongX, bool keepAbove, float bound)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    auto inside = [=](const OutlinePoint& v) {
        const float value = alongX ? v.x : v.y;
        return keepAbove ? value >= bound : value <= bound;
    };
    auto crossing = [=](const OutlinePoint& from, const OutlinePoint& to) {
        const double x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
        const double k = (y2 - y1) / (x2 - x1);
        const double intercept = y1 - x1 * k;
        if (alongX)
            return MakeOutlinePoint(bound, static_cast<float>(intercept + k * bound));
        // A vertical edge makes k infinite and intercept useless, so its own x serves. The alongX
        // case needs no such check: its end points lie on opposite sides of bound, so x1 and x2
        // differ.
        const double x = std::isfinite(k) ? (bound - intercept) / k : x1;
        return MakeOutlinePoint(static_cast<float>(x), bound);
    };
    OutlinePoints clipped(kMemNewDelete);
    clipped.reserve(n + n / 2 + 1);
    for (size_t i = 0; i < n; ++i)
    {
        const OutlinePoint& from = points[i];
        const OutlinePoint& to = points[Next(i, n)];
        // Each edge adds its end point only; an inside start point is added by the edge before it.
        if (inside(to))
        {
            if (!inside(from))
                clipped.push_back(crossing(from, to));
            clipped.push_back(to);
        }
        else if (inside(from))
            clipped.push_back(crossing(from, to));
    }
    points = std::move(clipped);
}
} // namespace

int OutlineVertexSign(const OutlinePoints& points, size_t index)
{
    const size_t n = points.size();
    const float s = ChordSide(points, index);
    if (s > 0.0f)
        return 1;
    if (s < 0.0f)
        return -1;
    // Collinear, so the direction of the chord decides: a vertex halfway from (0,0) to (0,4) gives
    // +1, and on the way back -1.
    const OutlinePoint& p = points[Previous(index, n)];
    const OutlinePoint& q = points[Next(index, n)];
    if (p.y - q.y < 0.0f || (p.y == q.y && q.x - p.x < 0.0f))
        return 1;
    return -1;
}

bool SegmentCrossesOutline(const OutlinePoints& points, const Vector2f& a, const Vector2f& b)
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f P = PositionOf(points[i]);
        const Vector2f Q = PositionOf(points[Next(i, n)]);
        // Shared end points are matched by exact coordinates; without this skip the inclusive
        // range below would report adjoining edges as crossings.
        if (P == a || Q == b || P == b || Q == a)
            continue;
        const float numA = (a.y - P.y) * (Q.x - P.x) - (a.x - P.x) * (Q.y - P.y);
        const float numB = (b.x - a.x) * (a.y - P.y) - (b.y - a.y) * (a.x - P.x);
        const float den = (b.x - a.x) * (Q.y - P.y) - (b.y - a.y) * (Q.x - P.x);
        const bool collinear = std::fabs(numA) < kCollapseEpsilon && std::fabs(numB) < kCollapseEpsilon &&
                               std::fabs(den) < kCollapseEpsilon;
        if (collinear || std::fabs(den) < kCollapseEpsilon)
            continue;
        // ua runs along a-b and ub along P-Q; near-parallel pairs are already gone, so den is not
        // zero. For a (0,0), b (4,4), P (0,4), Q (4,0) both are -16 / -32 = 0.5.
        const double ua = static_cast<double>(numA) / den;
        const double ub = static_cast<double>(numB) / den;
        if (ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0)
            return true;
    }
    return false;
}

void ClipOutlineToBounds(Outline& outline)
{
    ClipAgainst(outline.points, true, true, outline.minX);
    ClipAgainst(outline.points, true, false, outline.maxX);
    ClipAgainst(outline.points, false, true, outline.minY);
    ClipAgainst(outline.points, false, false, outline.maxY);
}

void SimplifyOutline(Outline& outline, float reduction)
{
    // Starting from builtPoints lets the same outline be simplified again with another reduction.
    outline.points = outline.builtPoints;
    outline.queue.clear();
    OutlinePoints& points = outline.points;
    const size_t n = points.size();
    if (n >= 5)
    {
        const float r = reduction > 0.0f ? std::min(reduction, 1.0f) : 0.0f; // NaN reduces nothing
        // CollapseCheapestVertex refuses fewer than 5 points, so lower targets are raised: 20
        // points at r = 0.9 give 5.
        const size_t target = std::max<size_t>(5, static_cast<size_t>(static_cast<float>(n) * (1.0f - r)));
        for (size_t i = 0; i < n; ++i)
            outline.queue.push_back(static_cast<int>(i));
        for (;;)
        {
            // Normals of all queued vertices come before any cost, because PushVertexCost reads
            // the normals of both neighbours.
            for (int i : outline.queue)
            {
                ComputeVertexNormal(points, static_cast<size_t>(i));
                points[i].sign = OutlineVertexSign(points, static_cast<size_t>(i));
            }
            for (int i : outline.queue)
            {
                if (points[i].sign > 0)
                    CutVertexCost(points, static_cast<size_t>(i));
                else
                    PushVertexCost(points, static_cast<size_t>(i));
            }
            outline.queue.clear();
            // Read before the collapse, so a target of 5 can end with 4 vertices.
            const size_t count = points.size();
            if (!CollapseCheapestVertex(outline) || count <= target)
                break;
        }
    }
    // Reached by outlines of fewer than 5 points too; other types keep their points unclipped.
    if (outline.type == kOutlineOuter)
        ClipOutlineToBounds(outline);
}
