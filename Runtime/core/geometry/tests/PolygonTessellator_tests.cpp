#include "Runtime/core/geometry/PolygonTessellator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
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
        const size_t j = (i + 1) % n;
        twice += xy[i * 2] * xy[j * 2 + 1] - xy[j * 2] * xy[i * 2 + 1];
    }
    return twice * 0.5;
}

double Area(const std::vector<float>& xy)
{
    return Area(std::vector<double>(xy.begin(), xy.end()));
}

struct Pieces
{
    std::vector<std::vector<double>> polygons;
    double seconds = 0.0;
};

Pieces Tessellate(const std::vector<std::vector<float>>& contours, int polySize)
{
    Pieces out;
    TessTesselator* tess = tessNewTess(nullptr);
    EXPECT_NE(tess, nullptr);
    if (tess == nullptr)
        return out;
    for (const std::vector<float>& contour : contours)
        tessAddContour(tess, 2, contour.data(), sizeof(float) * 2, static_cast<int>(contour.size() / 2));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tessTesselate(tess, TESS_WINDING_ODD, TESS_POLYGONS, polySize, 2, nullptr), 1);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const float* vertices = tessGetVertices(tess);
    const int* elements = tessGetElements(tess);
    for (int e = 0; e < tessGetElementCount(tess); ++e)
    {
        std::vector<double>& polygon = out.polygons.emplace_back();
        for (int k = 0; k < polySize; ++k)
        {
            const int index = elements[e * polySize + k];
            if (index == TESS_UNDEF)
                break;
            polygon.push_back(vertices[index * 2]);
            polygon.push_back(vertices[index * 2 + 1]);
        }
    }
    tessDeleteTess(tess);
    return out;
}

/// No corner turns clockwise (a little slack for collinear corners).
bool IsConvex(const std::vector<double>& xy)
{
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i)
    {
        const size_t j = (i + 1) % n, k = (i + 2) % n;
        const double cross = (xy[j * 2] - xy[i * 2]) * (xy[k * 2 + 1] - xy[i * 2 + 1]) -
                             (xy[j * 2 + 1] - xy[i * 2 + 1]) * (xy[k * 2] - xy[i * 2]);
        if (cross < -1e-9)
            return false;
    }
    return true;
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
    EXPECT_EQ(merged.polygons[0].size(), 8u);
    // An L of six corners: no convex piece holds it whole.
    const std::vector<float> ell = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2};
    const Pieces pieces = Tessellate({ell}, 8);
    EXPECT_GE(pieces.polygons.size(), 2u);
    double total = 0.0;
    for (const std::vector<double>& piece : pieces.polygons)
        total += Area(piece);
    EXPECT_NEAR(total, 3.0, 1e-6);
}
