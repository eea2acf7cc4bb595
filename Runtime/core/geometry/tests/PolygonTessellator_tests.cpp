/*
 * Checks the tessellator on generated outlines: its pieces must be convex, keep within a corner
 * limit, add up to the outline's area and come in reasonable time. TessellateRaw drives the
 * library and copies out vertices and corner indices; Tessellate turns those into coordinates for
 * the area and convexity checks. The last test stays with raw indices: it tessellates into
 * triangles, joins them with the slow, plain MergeByRescan and expects the tessellator's own
 * larger polygons to be the same, corner for corner. The outlines are computed from fixed numbers,
 * so a failure can be repeated.
 */
#include "Runtime/core/geometry/PolygonTessellator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
/// A wavy ring of count points, counter-clockwise: many concave corners.
std::vector<float> WavyOutline(int count, float radius, float wave)
{
    std::vector<float> points;
    for (int i = 0; i < count; ++i)
    {
        const double angle = 2.0 * M_PI * i / count;
        // The two waves together move the radius by at most 1.5 * wave, so radius 10 with wave 0.1
        // stays between 8.5 and 11.5. Callers rely on this to keep a hole clear of its outer ring.
        const double r = radius * (1.0 + wave * std::sin(angle * 37.0) + 0.5 * wave * std::sin(angle * 401.0));
        points.push_back(static_cast<float>(r * std::cos(angle)));
        points.push_back(static_cast<float>(r * std::sin(angle)));
    }
    return points;
}

/// The shoelace area in double, signed (counter-clockwise positive).
double Area(const std::vector<double>& xy)
{
    double twice = 0.0;
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i)
    {
        // The remainder joins the last point to the first, so the closing edge is counted without
        // the first point being repeated in the list.
        const size_t j = (i + 1) % n;
        twice += xy[i * 2] * xy[j * 2 + 1] - xy[j * 2] * xy[i * 2 + 1];
    }
    return twice * 0.5;
}

double Area(const std::vector<float>& xy)
{
    // Widened before multiplying, so the products and the sum lose nothing more to float rounding.
    return Area(std::vector<double>(xy.begin(), xy.end()));
}

/// The tessellator's output as it gives it: its vertices and each polygon's corners.
struct RawPieces
{
    std::vector<float> vertices;
    std::vector<std::vector<int>> polygons;
    double seconds = 0.0;
};

RawPieces TessellateRaw(const std::vector<std::vector<float>>& contours, int polySize)
{
    RawPieces out;
    TessTesselator* tess = tessNewTess(nullptr);
    EXPECT_NE(tess, nullptr);
    // EXPECT_NE lets the function go on after a failure, so a null tessellator has to be turned
    // away here; the caller then gets no polygons.
    if (tess == nullptr)
        return out;
    for (const std::vector<float>& contour : contours)
        tessAddContour(tess, 2, contour.data(), sizeof(float) * 2, static_cast<int>(contour.size() / 2));
    // The clock runs round the tessellation call alone; adding contours and copying results are
    // not in the time.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tessTesselate(tess, TESS_WINDING_ODD, TESS_POLYGONS, polySize, 2, nullptr), 1);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The vertices are copied because the tessellator owns the array and it goes away with
    // tessDeleteTess below. Two floats make a vertex, matching the vertex size passed to
    // tessTesselate.
    out.vertices.assign(tessGetVertices(tess), tessGetVertices(tess) + tessGetVertexCount(tess) * 2);
    const int* elements = tessGetElements(tess);
    for (int e = 0; e < tessGetElementCount(tess); ++e)
    {
        std::vector<int>& polygon = out.polygons.emplace_back();
        // An element takes polySize slots whatever its corner count; unused slots at its end hold
        // TESS_UNDEF. With polySize 8, a pentagon has five indices and then three of these, and
        // the next element still starts eight slots on.
        for (int k = 0; k < polySize && elements[e * polySize + k] != TESS_UNDEF; ++k)
            polygon.push_back(elements[e * polySize + k]);
    }
    tessDeleteTess(tess);
    return out;
}

struct Pieces
{
    std::vector<std::vector<double>> polygons;
    double seconds = 0.0;
};

/// The pieces as coordinates.
Pieces Tessellate(const std::vector<std::vector<float>>& contours, int polySize)
{
    const RawPieces raw = TessellateRaw(contours, polySize);
    Pieces out;
    out.seconds = raw.seconds;
    for (const std::vector<int>& corners : raw.polygons)
    {
        std::vector<double>& polygon = out.polygons.emplace_back();
        for (int index : corners)
        {
            // An index counts vertices, not floats, so vertex 3 has its x at 6 and its y at 7.
            polygon.push_back(raw.vertices[static_cast<size_t>(index) * 2]);
            polygon.push_back(raw.vertices[static_cast<size_t>(index) * 2 + 1]);
        }
    }
    return out;
}

/// No corner turns clockwise (a little slack for collinear corners).
bool IsConvex(const std::vector<double>& xy)
{
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i)
    {
        const size_t j = (i + 1) % n, k = (i + 2) % n;
        // The cross product of the edges from corner i to the next two corners is positive for a
        // left turn. For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 1 = 1.
        const double cross = (xy[j * 2] - xy[i * 2]) * (xy[k * 2 + 1] - xy[i * 2 + 1]) -
                             (xy[j * 2 + 1] - xy[i * 2 + 1]) * (xy[k * 2] - xy[i * 2]);
        if (cross < -1e-9)
            return false;
    }
    return true;
}

/// The merge as its rule reads, everything asked again after each join:
/// the first polygon in triangle order that stays convex and within size
/// with a neighbour joins the lowest such neighbour along its first such
/// edge, the joined polygon starting after that edge in the first one.
std::vector<std::vector<int>> MergeByRescan(const std::vector<float>& v, const std::vector<std::vector<int>>& triangles,
                                            size_t polySize)
{
    // Worked out in float, unlike IsConvex. The joins found here are compared exactly with the
    // tessellator's, so rounding in this expression can decide whether a nearly straight corner is
    // allowed.
    const auto cross = [&](int o, int a, int b) {
        const float ax = v[a * 2] - v[o * 2], ay = v[a * 2 + 1] - v[o * 2 + 1];
        const float bx = v[b * 2] - v[o * 2], by = v[b * 2 + 1] - v[o * 2 + 1];
        return ax * by - ay * bx;
    };
    const auto convex = [&](const std::vector<int>& polygon) {
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            // Zero passes, so a join that leaves three corners in a line is still allowed.
            if (cross(polygon[i], polygon[(i + 1) % polygon.size()], polygon[(i + 2) % polygon.size()]) < 0.0f)
                return false;
        }
        return true;
    };
    std::vector<std::vector<int>> polygons;
    for (const std::vector<int>& triangle : triangles)
    {
        int a = triangle[0], b = triangle[1], c = triangle[2];
        const float area = cross(a, b, c);
        // A triangle without area has no direction to put right and is left out of the merge.
        if (area == 0.0f)
            continue;
        // Swapping two corners makes a clockwise triangle counter-clockwise. The edge search below
        // needs one direction throughout, since it expects neighbours to run along a shared edge
        // in opposite directions.
        if (area < 0.0f)
            std::swap(b, c);
        polygons.push_back({a, b, c});
    }
    // A join ends all three inner loops and the search starts over from polygon 0, because the
    // grown polygon may now fit a neighbour that was refused before. A pass without a join ends
    // the merge.
    for (bool joined = true; joined;)
    {
        joined = false;
        for (size_t p = 0; p < polygons.size() && !joined; ++p)
        {
            const std::vector<int> first = polygons[p];
            for (size_t edge = 0; edge < first.size() && !joined; ++edge)
            {
                const int a = first[edge], b = first[(edge + 1) % first.size()];
                for (size_t q = 0; q < polygons.size() && !joined; ++q)
                {
                    const std::vector<int>& other = polygons[q];
                    // The two ends of the shared edge are in both polygons and count once: two
                    // triangles give 3 + 3 - 2 = 4 corners, a quad and a hexagon 4 + 6 - 2 = 8.
                    if (q == p || other.empty() || first.size() + other.size() - 2 > polySize)
                        continue;
                    // The size of the other polygon is no valid corner, so it stands for "no
                    // shared edge".
                    size_t at = other.size();
                    for (size_t i = 0; i < other.size(); ++i)
                    {
                        if (other[i] == b && other[(i + 1) % other.size()] == a)
                            at = i;
                    }
                    if (at == other.size())
                        continue;
                    // Starts at b, goes round the first polygon to a, then adds the other's
                    // corners after a. With {0,1,2} and {0,2,3} the shared edge is 2 to 0, at is
                    // 0, and the result is {0,1,2,3}.
                    std::vector<int> merged;
                    for (size_t i = 0; i < first.size(); ++i)
                        merged.push_back(first[(edge + 1 + i) % first.size()]);
                    for (size_t i = 2; i < other.size(); ++i)
                        merged.push_back(other[(at + i) % other.size()]);
                    if (!convex(merged))
                        continue;
                    polygons[p] = merged;
                    // Emptied and not erased, so the later polygons keep their indices and the
                    // triangle order that decides which join comes first. Empty entries are
                    // skipped until the end.
                    polygons[q].clear();
                    joined = true;
                }
            }
        }
    }
    polygons.erase(std::remove_if(polygons.begin(), polygons.end(),
                                  [](const std::vector<int>& polygon) { return polygon.empty(); }),
                   polygons.end());
    return polygons;
}

/// An outline round the centre `turns` times (crossing itself past once),
/// its radii from a short cycle: spikes, pockets and crossings.
std::vector<float> WindingOutline(int count, int turns, const std::vector<int>& radii)
{
    std::vector<float> points;
    for (int i = 0; i < count; ++i)
    {
        const float angle = 6.2831853f * static_cast<float>(turns) * static_cast<float>(i) / static_cast<float>(count);
        // A radius entry counts in thirty-seconds above 1: 0 gives 1.0, 40 gives 2.25 and 90 gives
        // 3.8125.
        const float radius = 1.0f + static_cast<float>(radii[static_cast<size_t>(i) % radii.size()]) / 32.0f;
        points.push_back(radius * std::cos(angle));
        points.push_back(radius * std::sin(angle));
    }
    return points;
}

std::vector<float> Reversed(const std::vector<float>& points)
{
    std::vector<float> reversed;
    // The test comes before the decrement, so the unsigned index takes the value 0 in the last
    // round and the loop ends without wrapping; an empty list is never entered.
    for (size_t i = points.size() / 2; i-- > 0;)
    {
        reversed.push_back(points[i * 2]);
        reversed.push_back(points[i * 2 + 1]);
    }
    return reversed;
}
} // namespace

TEST(PolygonTessellator, LargeOutlinesBecomeConvexPiecesCoveringTheirAreaInTime)
{
    const struct
    {
        const char* what;
        int points;
        bool hole;
    } cases[] = {
        {"1000 points", 1000, false},
        {"10000 points", 10000, false},
        {"10000 points around a hole", 10000, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<float>> contours = {WavyOutline(c.points, 10.0f, 0.1f)};
        double expected = Area(contours[0]);
        if (c.hole)
        {
            // Well inside the outline's smallest radius; the odd rule makes it a hole either way round.
            const std::vector<float> hole = WavyOutline(400, 4.0f, 0.05f);
            expected -= Area(hole);
            contours.push_back(hole);
        }
        const Pieces pieces = Tessellate(contours, 8);
        ASSERT_FALSE(pieces.polygons.empty());
        double total = 0.0;
        for (const std::vector<double>& piece : pieces.polygons)
        {
            ASSERT_GE(piece.size() / 2, 3u);
            ASSERT_LE(piece.size() / 2, 8u);
            EXPECT_TRUE(IsConvex(piece));
            const double area = Area(piece);
            EXPECT_GT(area, 0.0);
            total += area;
        }
        // The tolerance follows the area: a little above 300 allows about 0.003. A gap between
        // pieces lowers the sum and an overlap raises it.
        EXPECT_NEAR(total, expected, 1e-5 * std::fabs(expected));
        // Once cubic in the points: seconds for 3000, more than a minute for 10000.
        EXPECT_LT(pieces.seconds, 5.0);
    }
}

TEST(PolygonTessellator, TrianglesStayTrianglesAndSquaresMergeWhole)
{
    const std::vector<float> square = {0, 0, 1, 0, 1, 1, 0, 1};
    EXPECT_EQ(Tessellate({square}, 3).polygons.size(), 2u);
    const Pieces merged = Tessellate({square}, 8);
    ASSERT_EQ(merged.polygons.size(), 1u);
    // The list holds two coordinates per corner, so 8 means the four corners of the square.
    EXPECT_EQ(merged.polygons[0].size(), 8u);
    // An L of six corners: no convex piece holds it whole.
    const std::vector<float> ell = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2};
    const Pieces pieces = Tessellate({ell}, 8);
    EXPECT_GE(pieces.polygons.size(), 2u);
    // The L is a 2x1 bar with a 1x1 square on it, area 3. Its inward corner at (1,1) is what
    // forces at least two pieces.
    double total = 0.0;
    for (const std::vector<double>& piece : pieces.polygons)
        total += Area(piece);
    EXPECT_NEAR(total, 3.0, 1e-6);
}

TEST(PolygonTessellator, MergedPiecesAreTheGreedyRescansJoins)
{
    const std::vector<float> ring = WavyOutline(64, 1.0f, 0.3f);
    const std::vector<float> spiky = WindingOutline(60, 1, {0, 40, 3, 90, 12});
    // Three turns of 66 points have 22 points each. The cycle of four radii is two steps further
    // on in the second turn than in the first, so at the same angles the radii differ and the
    // turns cross.
    const std::vector<float> crossing = WindingOutline(66, 3, {7, 60, 0, 25});
    // The hole of the last case reaches at most 0.4 * 1.3 = 0.52, while the ring comes no closer
    // to the centre than about 0.55, so the two contours do not touch.
    const struct
    {
        const char* name;
        std::vector<std::vector<float>> contours;
    } cases[] = {
        {"wavy ring", {ring}},
        {"spiky outline", {spiky}},
        {"outline crossing itself", {crossing}},
        {"ring with a hole", {ring, Reversed(WavyOutline(40, 0.4f, 0.2f))}},
    };
    for (const auto& c : cases)
    {
        const RawPieces triangles = TessellateRaw(c.contours, 3);
        for (int polySize : {4, 8})
        {
            const RawPieces merged = TessellateRaw(c.contours, polySize);
            // Corner indices can be compared between the two runs just when both number the same
            // vertices in the same order, so this has to hold first.
            ASSERT_EQ(merged.vertices, triangles.vertices) << c.name;
            const size_t limit = static_cast<size_t>(polySize);
            // An exact match: the order of the polygons and the corner each one starts from count
            // too, not just the shapes.
            EXPECT_EQ(merged.polygons, MergeByRescan(triangles.vertices, triangles.polygons, limit))
                << c.name << ", polygons of up to " << polySize << " corners";
        }
    }
}
