// Which frames -skipunread draws: those within the read window of an event
// that stops the loop, on either side, and those just before a screenshot,
// which reads an earlier frame than its own.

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

TEST(UnreadFrames, AFrameIsDrawnWithinTheWindowBeforeAShotOnly)
{
    constexpr uint64_t window = PlayerUnreadFrames::kReadWindow;
    const std::vector<uint64_t> shots = {2, 100, 110};
    struct Case
    {
        uint64_t refresh;
        bool drawn;
    };
    const Case cases[] = {
        {0, true},                      // before the first shot, near it
        {2, false},                     // the shot's own refresh: it fires before this frame
        {100 - window - 1, false},      // just outside the window before
        {100 - window, true},           // the window's first refresh
        {99, true},                     // the frame the shot at 100 reads
        {100, false},
        {101, false},                   // after a shot, nothing of it reads the frame
        {110 - window - 1, false},      // between two shots ten refreshes apart
        {110 - window, true},
        {111, false},                   // after the last shot
        {1000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShortlyBeforeShot(shots, c.refresh), c.drawn) << "refresh " << c.refresh;
    EXPECT_FALSE(IsShortlyBeforeShot({}, 0)) << "no shots: nothing before one";
}
} // namespace
