// Which frames -skipunread draws: those within the read window of a watched
// scenario event (a screenshot, or one that stops the loop), on either side.

#include "Classes/PlayerUnreadFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
TEST(UnreadFrames, AFrameIsDrawnWithinTheWindowOfAWatchedEventOnEitherSide)
{
    constexpr uint64_t window = PlayerUnreadFrames::kReadWindow;
    const std::vector<uint64_t> watched = {2, 100, 300};
    struct Case
    {
        uint64_t refresh;
        bool drawn;
    };
    const Case cases[] = {
        {0, true},                      // before the first event, near it
        {100 - window - 1, false},      // just outside the window before
        {100 - window, true},           // the window's first refresh
        {99, true},                     // the frame a screenshot at 100 reads
        {100, true},
        {100 + window, true},           // the window's last refresh
        {100 + window + 1, false},      // just past it
        {200, false},                   // between two events
        {300 + window + 1, false},      // after the last event
        {1000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNearWatchedRefresh(watched, c.refresh), c.drawn) << "refresh " << c.refresh;
    EXPECT_FALSE(IsNearWatchedRefresh({}, 0)) << "no watched events: nothing near";
}
} // namespace
