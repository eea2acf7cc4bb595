/*
 * Turns a traced pixel contour into a thinner polygon with vertex normals, moved along those
 * normals by an offset. Building an Outline copies the contour, cuts it into runs of similar step
 * direction and splits each run where it strays from its chord. The result is stored twice: once
 * to be worked on, once as the state to restart from.
 */
#include "Runtime/core/geometry/SpriteOutline.h"

#include "Runtime/core/geometry/OutlineTracing.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kNormalEpsilon = 1e-5f;

// Unit vector to the right of travel: the edge from (0, 0) to (4, 0) gives (0, -4) / 4 = (0, -1).
// An edge of almost no length gives zero, which avoids the division and adds nothing to the sum in
// ComputeVertexNormal.
Vector2f EdgeNormal(const Vector2f& from, const Vector2f& to)
{
    const Vector2f edge = to - from;
    const float length = Magnitude(edge);
    if (length <= kNormalEpsilon)
        return Vector2f::zero;
    return Vector2f(edge.y, -edge.x) / length;
}

size_t Wrap(size_t index, size_t count)
{
    return index % count;
}

// Appends to keep the vertices of the span from i to j (wrapping) that lie
// farther from the chord than half a pixel step, splitting at the farthest
// one. An explicit stack keeps long spans from recursing deeply; spans are
// handled in the same order as a recursion would.
void SplitContourSpan(const OutlinePoints& points, size_t first, size_t last, dynamic_array<size_t>& keep)
{
    const size_t n = points.size();
    struct Span
    {
        size_t i, j;
    };
    dynamic_array<Span> pending(kMemNewDelete);
    pending.push_back(Span{first, last});
    while (!pending.empty())
    {
        const Span span = pending.back();
        pending.pop_back();
        // Nothing lies between the ends here. Only the last index is kept, because the first is
        // already the last of the span before it.
        if (span.j == span.i || span.j == Wrap(span.i + 1, n))
        {
            keep.push_back(span.j);
            continue;
        }
        const Vector2f pi = PositionOf(points[span.i]);
        const Vector2f u = PositionOf(points[span.j]) - pi;
        float largest = -1.0f;
        size_t farthest = span.i;
        for (size_t k = span.i;; k = Wrap(k + 1, n))
        {
            const Vector2f pk = PositionOf(points[k]);
            // Cross product with the chord: the distance times the chord's length, left undivided
            // because the threshold is scaled to match. Both ends score zero, so a split falls
            // strictly between them and the spans keep shrinking.
            const float d = std::fabs(u.x * (pk.y - pi.y) - u.y * (pk.x - pi.x));
            if (d > largest)
            {
                largest = d;
                farthest = k;
            }
            if (k == span.j)
                break;
        }
        // Amounts to half a pixel measured across the chord's longer axis. For the chord (8, 4)
        // the threshold is 4; a vertex at (4, 3) from the start scores |8 * 3 - 4 * 4| = 8 and
        // splits the span.
        const float threshold = static_cast<float>(
            std::max(0.5 * std::fabs(static_cast<double>(u.y)), 0.5 * std::fabs(static_cast<double>(u.x))));
        if (largest > threshold)
        {
            // The later half is pushed first so that the earlier half is popped first, which keeps
            // the indices in contour order.
            pending.push_back(Span{farthest, span.j});
            pending.push_back(Span{span.i, farthest});
        }
        else
            keep.push_back(span.j);
    }
}
} // namespace

void ComputeVertexNormal(OutlinePoints& points, size_t index)
{
    const size_t n = points.size();
    if (n < 3)
        return;
    OutlinePoint& point = points[index];
    const Vector2f c = PositionOf(point);
    const Vector2f normal = EdgeNormal(PositionOf(points[(index + n - 1) % n]), c) +
                            EdgeNormal(c, PositionOf(points[(index + 1) % n]));
    const float length = Magnitude(normal);
    // Where the contour doubles back on itself the two edge normals cancel; the zero normal then
    // leaves the vertex in place when the offset is applied.
    const Vector2f unit = length > kNormalEpsilon ? normal / length : Vector2f::zero;
    point.nx = unit.x;
    point.ny = unit.y;
}

void ReduceGridContour(OutlinePoints& points, float offset)
{
    const size_t n = points.size();
    if (n < 3)
        return;
    // Breakpoints: where a run of steps turns by more than one direction code,
    // or where it has used three different codes.
    dynamic_array<size_t> breaks(kMemNewDelete);
    breaks.push_back(0);
    bool used[8] = {};
    int run = -1;
    auto startNewRun = [&](size_t at) {
        breaks.push_back(at);
        std::fill(used, used + 8, false);
        run = -1;
    };
    for (size_t c = 0; c < n; ++c)
    {
        const int d = StepDirection(PositionOf(points[c]), PositionOf(points[(c + 1) % n]));
        if (d < 0)
            continue;
        used[d] = true;
        if (run < 0)
        {
            run = d;
            continue;
        }
        // Codes wrap at 8, so a run that began with 0 goes on through 1 and 7 but breaks at 2.
        if (d != run && d != (run + 1) % 8 && d != (run + 7) % 8)
            startNewRun(c);
        else if (std::count(used, used + 8, true) >= 3)
            startNewRun(c);
    }

    dynamic_array<size_t> keep(kMemNewDelete);
    for (size_t k = 0; k + 1 < breaks.size(); ++k)
        SplitContourSpan(points, breaks[k], breaks[k + 1], keep);
    // Closes the loop. Index 0 is appended here, as the end of the last span, so it comes last in
    // the reduced contour.
    SplitContourSpan(points, breaks.back(), breaks[0], keep);
    // A polygon needs three corners; a contour that would thin to fewer keeps its vertices.
    if (keep.size() >= 3)
    {
        OutlinePoints reduced(kMemNewDelete);
        reduced.reserve(keep.size());
        for (size_t index : keep)
            reduced.push_back(points[index]);
        points = std::move(reduced);
    }

    // Every normal is computed before any vertex moves; moving them in the same pass would tilt
    // the normals of the vertices that follow.
    for (size_t i = 0; i < points.size(); ++i)
        ComputeVertexNormal(points, i);
    for (OutlinePoint& point : points)
    {
        point.x += offset * point.nx;
        point.y += offset * point.ny;
    }
}

Outline::Outline(const OutlinePoints& contour, int imageWidth, int imageHeight, int outlineType, float tracedArea,
                 float offset)
    : width(imageWidth), height(imageHeight), type(outlineType), area(tracedArea)
{
    points = contour;
    ReduceGridContour(points, offset);
    if (!points.empty())
    {
        minX = maxX = points[0].x;
        minY = maxY = points[0].y;
        for (const OutlinePoint& point : points)
        {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
        // The offset can carry vertices past the image. Only the bounds are clamped, not the
        // points.
        minX = std::clamp(minX, 0.0f, static_cast<float>(width));
        maxX = std::clamp(maxX, 0.0f, static_cast<float>(width));
        minY = std::clamp(minY, 0.0f, static_cast<float>(height));
        maxY = std::clamp(maxY, 0.0f, static_cast<float>(height));
    }
    builtPoints = points;
}
