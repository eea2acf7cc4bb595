/*
 * Runs the sprite outline steps: GenerateOutlines builds two grids from the pixels, traces
 * contours one after another, chooses a reduction if none is given, then simplifies and rounds
 * each outline in place. The remaining entry points that take a set only read it, to copy one
 * outline, span the bounds or triangulate. Copying and triangulating thin a copy of the points, so
 * the set keeps its own.
 */
#include "Runtime/core/geometry/SpriteOutlineGeneration.h"

#include "Runtime/core/geometry/OutlineSimplification.h"
#include "Runtime/core/geometry/OutlineTracing.h"
#include "Runtime/core/geometry/PolygonTessellator.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
constexpr float kRedundantDistance = 1e-4f;
// Opaque pixels per triangle of the automatic reduction, as its inverse.
constexpr float kAutomaticAreaFactor = 5.0f / 12288.0f;

// Compares the dot product with 0 and the squared length before dividing, so a segment of zero
// length returns at the first test. For p (1, 3), a (0, 0) and b (4, 0), t is 4 of 16, the foot is
// (1, 0) and the distance 3.
float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab = b - a;
    const float t = Dot(p - a, ab);
    if (t <= 0.0f)
        return Magnitude(p - a);
    const float lengthSquared = SqrMagnitude(ab);
    if (t >= lengthSquared)
        return Magnitude(p - b);
    return Magnitude(p - (a + ab * (t / lengthSquared)));
}

// Measured to the segment, not the infinite line, so the tip of a spike survives: (6, 0) between
// (0, 0) and (4, 0) is 2 away.
bool IsRedundant(const OutlinePoint& point, const OutlinePoint& a, const OutlinePoint& b)
{
    return DistanceToSegment(PositionOf(point), PositionOf(a), PositionOf(b)) <= kRedundantDistance;
}

void RoundToPixels(OutlinePoints& points)
{
    for (OutlinePoint& point : points)
    {
        // Halves round up, towards positive infinity: 2.5 becomes 3 and -0.5 becomes 0.
        point.x = std::floor(point.x + 0.5f);
        point.y = std::floor(point.y + 0.5f);
    }
}
} // namespace

void GenerateOutlines(OutlineSet& set, const UInt8* pixels, int width, int height, float reduction,
                      int alphaThreshold, bool keepHoles, int extrude, float offset)
{
    set.outlines.clear();
    BuildOutlineGrid(set.traced, pixels, width, height, alphaThreshold, extrude);
    BuildOutlineGrid(set.remaining, pixels, width, height, alphaThreshold, extrude);

    const bool automatic = reduction < 0.0f;
    float signedArea = 0.0f;
    OutlinePoints contour(kMemNewDelete);
    int type = kOutlineOuter;
    float area = 0.0f;
    // Every contour clears at least its start corner; the bound only guards
    // the loop against a raster whose interior inversions would never end.
    const size_t maxContours = static_cast<size_t>(set.remaining.GetWidth()) * set.remaining.GetHeight();
    for (size_t traced = 0; traced < maxContours && TraceNextContour(set, contour, type, area); ++traced)
    {
        // In automatic mode a 100 x 100 sprite drops a hole of area 2400 and keeps one of 2500. A
        // dropped hole is not subtracted from signedArea either.
        if (type == kOutlineHole &&
            (!keepHoles || (automatic && area < static_cast<float>(width) * static_cast<float>(height) * 0.25f)))
            continue;
        set.outlines.emplace_back(contour, width, height, type, area, offset);
        signedArea += type == kOutlineHole ? -area : area;
    }

    if (automatic)
    {
        float triangles = 0.0f;
        // An outer polygon of n corners splits into n - 2 triangles; a hole counts as 2 whatever
        // its corners.
        for (const Outline& outline : set.outlines)
            triangles += outline.type == kOutlineHole ? 2.0f : static_cast<float>(outline.points.size()) - 2.0f;
        // The more opaque area each triangle covers, the less is removed. An area of 12288 with 20
        // triangles gives 1 - 5 / 20 = 0.75; with 4 triangles it gives -0.25, clamped to 0. No
        // triangles means no division and no reduction.
        reduction = triangles > 0.0f ? 1.0f - kAutomaticAreaFactor * signedArea / triangles : 0.0f;
        reduction = std::clamp(reduction, 0.0f, 1.0f);
    }
    for (Outline& outline : set.outlines)
    {
        SimplifyOutline(outline, reduction);
        RoundToPixels(outline.points);
    }
}

void RemoveRedundantOutlinePoints(OutlinePoints& points)
{
    if (points.size() < 3)
        return;
    // After an erase i stays where it is, so the next point is measured from the same anchor
    // rather than from the erased one.
    for (size_t i = 0; i + 2 < points.size();)
    {
        if (IsRedundant(points[i + 1], points[i], points[i + 2]))
            points.erase(points.begin() + i + 1);
        else
            ++i;
    }
    // The loop never has the first or last point in the middle, so each is tested here across the
    // wrap. The size is checked again because an earlier erase may have left only two points.
    if (points.size() >= 3 && IsRedundant(points[0], points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && IsRedundant(points.back(), points[points.size() - 2], points[0]))
        points.pop_back();
}

bool CopyOutline(const OutlineSet& set, size_t index, Outline& out)
{
    if (index >= set.outlines.size())
    {
        ErrorString(FormatString("There is no sprite outline %zu; the outline set has %zu", index,
                                 set.outlines.size()));
        return false;
    }
    out = set.outlines[index];
    RemoveRedundantOutlinePoints(out.points);
    return true;
}

bool OutlineSetBoundsRect(const OutlineSet& set, Rectf& out)
{
    if (set.outlines.empty())
        return false;
    // These bounds were taken when each outline was built, before simplification and rounding.
    float x0 = set.outlines[0].minX, y0 = set.outlines[0].minY;
    float x1 = set.outlines[0].maxX, y1 = set.outlines[0].maxY;
    for (const Outline& outline : set.outlines)
    {
        x0 = std::min(x0, outline.minX);
        y0 = std::min(y0, outline.minY);
        x1 = std::max(x1, outline.maxX);
        y1 = std::max(y1, outline.maxY);
    }
    out = Rectf(x0, y0, x1 - x0, y1 - y0);
    return true;
}

void TessellateOutlines(const OutlineSet& set, dynamic_array<Vector2f>& vertices, dynamic_array<int>& indices)
{
    if (set.outlines.empty())
        return;
    // Cleared before the tessellator is created, so a failure from here on leaves both outputs
    // empty.
    vertices.clear();
    indices.clear();
    TessTesselator* tess = tessNewTess(nullptr);
    if (tess == nullptr)
        return;
    OutlinePoints points(kMemNewDelete);
    for (const Outline& outline : set.outlines)
    {
        points = outline.points;
        RemoveRedundantOutlinePoints(points);
        // Reads x and y straight out of the OutlinePoint array: the stride of a whole point steps
        // over the other fields.
        if (!points.empty())
            tessAddContour(tess, 2, &points[0].x, sizeof(OutlinePoint), static_cast<int>(points.size()));
    }
    if (tessTesselate(tess, TESS_WINDING_NONZERO, TESS_POLYGONS, 3, 2, nullptr))
    {
        const float* positions = tessGetVertices(tess);
        const int* elements = tessGetElements(tess);
        const int cornerCount = tessGetElementCount(tess) * 3;
        for (int corner = 0; corner < cornerCount; ++corner)
        {
            const Vector2f position(positions[elements[corner] * 2], positions[elements[corner] * 2 + 1]);
            size_t found = 0;
            while (found < vertices.size() && !(std::fabs(vertices[found].x - position.x) <= 1e-5f &&
                                                std::fabs(vertices[found].y - position.y) <= 1e-5f))
                ++found;
            if (found == vertices.size())
                vertices.push_back(position);
            indices.push_back(static_cast<int>(found));
        }
    }
    // Rounding waits until the search is over, because new corners are matched by their unrounded
    // position: a vertex already rounded from 2.4 to 2 would no longer match the next corner at
    // 2.4.
    for (Vector2f& vertex : vertices)
    {
        vertex.x = std::floor(vertex.x + 0.5f);
        vertex.y = std::floor(vertex.y + 0.5f);
    }
    tessDeleteTess(tess);
}
