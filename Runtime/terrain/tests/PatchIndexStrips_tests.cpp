// The 16 shared patch strips, read back as triangles with the engine's
// destripifier and checked against the grid itself: every quad covered once
// (probed at points off every possible edge), one winding, the stitched
// edges' odd vertices unused and the triangle count the stitching leaves.

#include "Runtime/terrain/patches/PatchIndexStrips.h"
#include "Runtime/textures/strips/TriangleStrips.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
struct Point
{
    double r, c;
};

Point VertexPoint(uint32_t index)
{
    return Point{double(index / 17), double(index % 17)};
}

double Cross(const Point& a, const Point& b, const Point& p)
{
    return (b.r - a.r) * (p.c - a.c) - (b.c - a.c) * (p.r - a.r);
}

/// Whether p lies strictly inside the triangle, either winding.
bool Inside(const Point& a, const Point& b, const Point& c, const Point& p)
{
    const double d0 = Cross(a, b, p), d1 = Cross(b, c, p), d2 = Cross(c, a, p);
    return (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
}

/// The odd vertices of the edges a mask stitches.
std::set<uint32_t> OddEdgeVertices(int mask)
{
    std::set<uint32_t> out;
    for (int p = 1; p < 16; p += 2)
    {
        if ((mask & 1) == 0)
            out.insert(uint32_t(17 * 0 + p));
        if ((mask & 2) == 0)
            out.insert(uint32_t(17 * 16 + p));
        if ((mask & 4) == 0)
            out.insert(uint32_t(17 * p + 16));
        if ((mask & 8) == 0)
            out.insert(uint32_t(17 * p + 0));
    }
    return out;
}
} // namespace

TEST(PatchIndexStrips, EveryMaskTilesThePatchOnceWithOneWindingAndSkipsTheStitchedOddVertices)
{
    // Probe points inside each quad, off the lines x, z, x + z and x - z on the lattice.
    const Point probes[] = {{0.2, 0.45}, {0.45, 0.8}, {0.8, 0.55}, {0.55, 0.2}};
    for (int mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE(testing::Message() << "mask " << mask);
        const PatchIndexStrips::Strip strip = PatchIndexStrips::Get(mask);
        ASSERT_TRUE(strip.isStrip);
        ASSERT_GT(strip.count, 0);
        std::vector<uint32_t> triangles(size_t(CountTrianglesInStrip(strip.indices, strip.count)) * 3);
        DestripifyIndices16To32(strip.indices, strip.count, triangles.data());

        const int stitched = 4 - __builtin_popcount(unsigned(mask));
        EXPECT_EQ(triangles.size() / 3, size_t(512 - 8 * stitched));

        const std::set<uint32_t> odd = OddEdgeVertices(mask);
        for (size_t t = 0; t < triangles.size(); t += 3)
        {
            const Point a = VertexPoint(triangles[t]), b = VertexPoint(triangles[t + 1]),
                        c = VertexPoint(triangles[t + 2]);
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_LT(triangles[t + k], 289u);
                EXPECT_EQ(odd.count(triangles[t + k]), 0u) << "triangle " << t / 3 << " uses a stitched vertex";
            }
            // The ordinary quad (v, v + 1, v + 18) turns negatively in (r, c).
            EXPECT_LT(Cross(a, b, c), 0.0) << "triangle " << t / 3 << " is wound the other way";
        }
        int wrong = 0;
        for (int r = 0; r < 16; ++r)
        {
            for (int c = 0; c < 16; ++c)
            {
                for (const Point& probe : probes)
                {
                    const Point p{r + probe.r, c + probe.c};
                    int covering = 0;
                    for (size_t t = 0; t < triangles.size(); t += 3)
                        covering += Inside(VertexPoint(triangles[t]), VertexPoint(triangles[t + 1]),
                                           VertexPoint(triangles[t + 2]), p);
                    if (covering != 1 && wrong++ < 3)
                        ADD_FAILURE() << "point (" << p.r << ", " << p.c << ") covered " << covering << " times";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // The strips are shared: a second request gives the same indices, and only the low four bits count.
    EXPECT_EQ(PatchIndexStrips::Get(5).indices, PatchIndexStrips::Get(5).indices);
    EXPECT_EQ(PatchIndexStrips::Get(16 + 5).indices, PatchIndexStrips::Get(5).indices);
}
