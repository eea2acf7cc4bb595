#include "Runtime/core/geometry/ContourSweepBudget.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using Contour = std::vector<Vector2f>;

// Every pair of edges tested: a proper crossing has each segment's ends
// strictly on both sides of the other's line.
size_t CrossingsByEveryPair(const std::vector<Contour>& contours)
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
    size_t crossings = 0;
    for (size_t i = 0; i < segments.size(); ++i)
    {
        for (size_t j = i + 1; j < segments.size(); ++j)
        {
            const Segment& s = segments[i];
            const Segment& t = segments[j];
            if (side(s.a, s.b, t.a) * side(s.a, s.b, t.b) < 0 && side(t.a, t.b, s.a) * side(t.a, t.b, s.b) < 0)
                ++crossings;
        }
    }
    return crossings;
}

TEST(ContourSweepBudget, CountsTheCrossingsEveryPairOfEdgesHas)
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
        ASSERT_EQ(budget.GetCrossings(), CrossingsByEveryPair(contours)) << "round " << round;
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

    // The square's edges overlap in 5 pairs along x and 5 along y, the
    // shifted square's in more; pairs spent on a contour left out stay spent.
    ContourSweepBudget pairs(10, size_t(1) << 20);
    EXPECT_TRUE(pairs.Take(square.data(), square.size()));
    EXPECT_FALSE(pairs.Take(shifted.data(), shifted.size()));
    EXPECT_FALSE(pairs.Take(far.data(), far.size())) << "its edges overlap too, and nothing is left";
    EXPECT_EQ(pairs.GetEdgeCount(), 4u);
}
} // namespace
