#include "Runtime/core/geometry/ContourSweepBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
using Contour = std::vector<Vector2f>;

// Every pair of edges tested: a proper crossing has each segment's ends
// strictly on both sides of the other's line; pairs side by side overlap
// (or touch) along x, and along y.
struct PairCounts
{
    size_t crossings = 0;
    size_t sideBySide = 0;
};

PairCounts CountEveryPair(const std::vector<Contour>& contours)
{
    struct Segment
    {
        Vector2f a, b;
    };
    std::vector<Segment> segments;
    for (const Contour& contour : contours)
    {
        for (size_t i = 0; i < contour.size(); ++i)
            segments.push_back({contour[i], contour[(i + 1) % contour.size()]});
    }
    auto side = [](const Vector2f& o, const Vector2f& a, const Vector2f& b) {
        const double value = (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
                             (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
        return value > 0.0 ? 1 : value < 0.0 ? -1 : 0;
    };
    auto overlap = [](float a0, float a1, float b0, float b1) {
        return std::min(a0, a1) <= std::max(b0, b1) && std::min(b0, b1) <= std::max(a0, a1);
    };
    PairCounts counts;
    for (size_t i = 0; i < segments.size(); ++i)
    {
        for (size_t j = i + 1; j < segments.size(); ++j)
        {
            const Segment& s = segments[i];
            const Segment& t = segments[j];
            if (side(s.a, s.b, t.a) * side(s.a, s.b, t.b) < 0 && side(t.a, t.b, s.a) * side(t.a, t.b, s.b) < 0)
                ++counts.crossings;
            counts.sideBySide += overlap(s.a.x, s.b.x, t.a.x, t.b.x) + overlap(s.a.y, s.b.y, t.a.y, t.b.y);
        }
    }
    return counts;
}

TEST(ContourSweepBudget, CountsTheCrossingsAndPairsSideBySideOfEveryPairOfEdges)
{
    // Random contours on a coarse grid (shared corners, edges along each
    // other and vertical edges); in every other round the first contour
    // lies further right, so that edges taken start after the last new one
    // and still meet those open.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round)
    {
        std::vector<Contour> contours(1 + random() % 4);
        for (size_t c = 0; c < contours.size(); ++c)
        {
            contours[c].resize(3 + random() % 40);
            const float offset = (round % 2 == 0 && c == 0) ? 8.0f : 0.0f;
            for (Vector2f& point : contours[c])
                point = Vector2f(offset + static_cast<float>(random() % 16), static_cast<float>(random() % 16));
        }
        ContourSweepBudget budget(size_t(1) << 40, size_t(1) << 40);
        for (const Contour& contour : contours)
            ASSERT_TRUE(budget.Take(contour.data(), contour.size()));
        const PairCounts expected = CountEveryPair(contours);
        ASSERT_EQ(budget.GetCrossings(), expected.crossings) << "round " << round;
        ASSERT_EQ(budget.GetEdgePairs(), expected.sideBySide) << "round " << round;
    }
}

TEST(ContourSweepBudget, AContourPastALimitIsLeftOutAndTheNextMayStillFit)
{
    // Two squares crossing at 2 points; a far triangle crossing nothing.
    const Contour square = {Vector2f(0, 0), Vector2f(4, 0), Vector2f(4, 4), Vector2f(0, 4)};
    const Contour shifted = {Vector2f(2, 1), Vector2f(6, 1), Vector2f(6, 3), Vector2f(2, 3)};
    const Contour far = {Vector2f(100, 0), Vector2f(101, 0), Vector2f(100, 1)};

    ContourSweepBudget work(size_t(1) << 20, 8 * 2 - 1); // 8 edges times 2 crossings passes it
    EXPECT_TRUE(work.Take(square.data(), square.size()));
    EXPECT_FALSE(work.Take(shifted.data(), shifted.size()));
    EXPECT_TRUE(work.Take(far.data(), far.size())) << "crosses nothing: 7 edges times 0";
    EXPECT_EQ(work.GetCrossings(), 0u);
    EXPECT_EQ(work.GetEdgeCount(), 7u);

    // Side by side: the square's edges in 5 pairs along x and 5 along y,
    // with the shifted one 18 and 18, with the triangle 8 and 17.
    ContourSweepBudget pairs(30, size_t(1) << 20);
    EXPECT_TRUE(pairs.Take(square.data(), square.size()));
    EXPECT_FALSE(pairs.Take(shifted.data(), shifted.size()));
    EXPECT_TRUE(pairs.Take(far.data(), far.size()));
    EXPECT_EQ(pairs.GetEdgePairs(), 25u);
    EXPECT_EQ(pairs.GetEdgeCount(), 7u);
}
} // namespace
