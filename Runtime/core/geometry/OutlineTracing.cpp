/*
 * Marks the corners of the opaque pixels in a bit raster and walks the borders in such a raster as
 * closed point loops. TraceNextContour takes the first set bit of the set's remaining raster,
 * follows the border with FindNextContourVertex and hands the loop to ToggleContourInterior. That
 * inversion switches filled interiors off and the gaps inside them on, so holes turn up as later
 * contours. The remaining raster is used up on the way, until TraceNextContour answers false.
 */
#include "Runtime/core/geometry/OutlineTracing.h"

#include <algorithm>
#include <cmath>

const int kOutlineSteps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

namespace
{
// Pixels of the mask that lie within extrude steps of a set pixel are set too.
void DilateMask(dynamic_array<UInt8>& mask, int width, int height, int extrude)
{
    // Two sweeps give the city-block distance, the first looking towards smaller x and y, the
    // second towards larger. Each entry is written before a neighbour reads it, so the array can
    // start uninitialised.
    dynamic_array<UInt32> distance(kMemNewDelete);
    distance.resize_uninitialized(mask.size());
    // Larger than any real distance, which is at most width + height - 2.
    const UInt32 far = static_cast<UInt32>(width) + static_cast<UInt32>(height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const size_t i = static_cast<size_t>(y) * width + x;
            UInt32 d = mask[i] ? 0u : far;
            if (y > 0)
                d = std::min(d, distance[i - width] + 1u);
            if (x > 0)
                d = std::min(d, distance[i - 1] + 1u);
            distance[i] = d;
        }
    }
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = width - 1; x >= 0; --x)
        {
            const size_t i = static_cast<size_t>(y) * width + x;
            UInt32 d = distance[i];
            if (y < height - 1)
                d = std::min(d, distance[i + width] + 1u);
            if (x < width - 1)
                d = std::min(d, distance[i + 1] + 1u);
            distance[i] = d;
            mask[i] = d <= static_cast<UInt32>(extrude) ? 1 : 0;
        }
    }
}
} // namespace

void BuildOutlineGrid(OutlineGrid& grid, const UInt8* pixels, int width, int height, int alphaThreshold, int extrude)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        grid.Resize(0, 0);
        return;
    }
    dynamic_array<UInt8> mask(kMemNewDelete);
    mask.resize_initialized(static_cast<size_t>(width) * height, 0);
    bool anySet = false;
    for (size_t i = 0; i < mask.size(); ++i)
    {
        mask[i] = pixels[i * 4 + 3] > alphaThreshold ? 1 : 0;
        anySet = anySet || mask[i];
    }
    // Without an opaque pixel there is nothing to grow: the distances would
    // all be the "far" value, which a large extrude would still reach.
    if (extrude > 0 && anySet)
        DilateMask(mask, width, height, extrude);

    // One larger each way, because pixel (3,2) sets the corners (3,2), (4,2), (3,3) and (4,3); a
    // loop through corners encloses whole pixels.
    grid.Resize(width + 1, height + 1);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (!mask[static_cast<size_t>(y) * width + x])
                continue;
            grid.Set(x, y);
            grid.Set(x + 1, y);
            grid.Set(x, y + 1);
            grid.Set(x + 1, y + 1);
        }
    }
}

int StepDirection(const Vector2f& a, const Vector2f& b)
{
    const float vx = a.x - b.x;
    const float vy = a.y - b.y;
    const int sx = vx < 0.0f ? -1 : (vx > 0.0f ? 1 : 0);
    const int sy = vy < 0.0f ? -1 : (vy > 0.0f ? 1 : 0);
    // Indexed by sign + 1 of x, then of y.
    static const int kCodes[3][3] = {{2, 1, 0}, {3, -1, 7}, {4, 5, 6}};
    return kCodes[sx + 1][sy + 1];
}

bool FindNextContourVertex(const OutlineSet& set, const Vector2f& prev, const Vector2f& cur, Vector2f& next)
{
    next = Vector2f(-1.0f, -1.0f);
    const int back = StepDirection(prev, cur);
    if (back < 0)
        return false;
    const int cx = static_cast<int>(cur.x);
    const int cy = static_cast<int>(cur.y);
    for (int i = 0; i < 8; ++i)
    {
        // back already lies one past the step to prev, so prev itself is tested last and a dead
        // end turns round. Going from (2,3) to (3,3), back is 1: the scan opens at (2,2) and
        // closes at (2,3).
        const int* step = kOutlineSteps[(back + i) % 8];
        if (set.remaining.Get(cx + step[0], cy + step[1]))
        {
            next = Vector2f(static_cast<float>(cx + step[0]), static_cast<float>(cy + step[1]));
            return true;
        }
    }
    return false;
}

bool TraceNextContour(OutlineSet& set, OutlinePoints& points, int& type, float& area)
{
    const int gridWidth = set.remaining.GetWidth();
    // A border walk visits every corner a bounded number of times; the bound
    // only guards against a raster that would make the walk cycle.
    const size_t maxSteps = 8 * static_cast<size_t>(gridWidth) * set.remaining.GetHeight() + 8;
    for (;;)
    {
        points.clear();
        const long first = set.remaining.FindFirstSet();
        if (first < 0)
            return false;
        const int x = static_cast<int>(first % gridWidth);
        const int y = static_cast<int>(first / gridWidth);
        // Given that both rasters start equal, a bit set in remaining but clear in traced was
        // switched on by an inversion, so it belongs to a gap inside an outline.
        type = set.traced.Get(x, y) ? kOutlineOuter : kOutlineHole;

        area = 0.0f;
        const Vector2f start(static_cast<float>(x), static_cast<float>(y));
        // The lowest set bit has nothing set to its left or in earlier rows, so pretending to come
        // from x - 1 starts the walk from outside.
        Vector2f prev(static_cast<float>(x - 1), start.y);
        Vector2f cur = start;
        for (size_t step = 0; step < maxSteps; ++step)
        {
            points.push_back(MakeOutlinePoint(cur.x, cur.y));
            Vector2f next;
            if (!FindNextContourVertex(set, prev, cur, next))
                break;
            area += (cur.x * next.y - cur.y * next.x) * 0.5f;
            // The closing edge is already in the area at this point, and start is not stored a
            // second time.
            if (next == start)
                break;
            prev = cur;
            cur = next;
        }
        // Has to run before the area test, or the next scan would find a dropped contour again,
        // and before the reversal, since the walk order shows from which side a row is entered.
        ToggleContourInterior(set, points);
        if (std::fabs(area) < 4.0f)
            continue;
        if ((type == kOutlineOuter && area < 0.0f) || (type == kOutlineHole && area > 0.0f))
            std::reverse(points.begin(), points.end());
        area = std::fabs(area);
        return true;
    }
}

void ToggleContourInterior(OutlineSet& set, const OutlinePoints& points)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    const int x0 = static_cast<int>(points[0].x);
    float prevY = points[n - 1].y;
    // Flips a row between the start column x0 and the crossing xe. Two crossings cancel outside
    // the span between them: with x0 = 3, crossings at 5 and 9 flip 3..4 and 3..8, which leaves
    // 5..8 inverted.
    auto invertRow = [&set, x0](int xe, int ye) {
        for (int x = std::min(x0, xe); x < std::max(x0, xe); ++x)
            set.remaining.Invert(x, ye);
    };
    size_t i = 0;
    while (i < n)
    {
        Vector2f cur = PositionOf(points[i]);
        ++i;
        // Walk the horizontal run from here: it ends at its rightmost vertex
        // when the contour entered the row from below, at its leftmost when
        // it entered from above.
        bool followingRun = false;
        size_t j = i;
        for (; j < n; ++j)
        {
            if (points[j].y != cur.y)
            {
                followingRun = true;
                break;
            }
            const int s = StepDirection(cur, PositionOf(points[j]));
            if ((s == 1 && prevY < cur.y) || (s == 5 && prevY > cur.y))
                cur = PositionOf(points[j]);
        }
        i = j;
        const int xe = static_cast<int>(cur.x);
        const int ye = static_cast<int>(cur.y);
        invertRow(xe, ye);
        // A run the contour leaves back towards the row it came from is no
        // crossing: undo the inversion.
        if (followingRun && prevY != cur.y && points[i].y == prevY)
            invertRow(xe, ye);
        prevY = cur.y;
    }
    // The half-open flips leave border cells in either state, so the vertices are cleared last,
    // whatever the inversions did to them.
    for (size_t k = 0; k < n; ++k)
        set.remaining.Clear(static_cast<int>(points[k].x), static_cast<int>(points[k].y));
}
