// Which frames -skipunread draws: those within the read window of an event
// that stops the loop, on either side, and those just before a screenshot,
// which reads an earlier frame than its own.

#include "Classes/PlayerUnreadFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace
{
constexpr uint64_t kWindow = PlayerUnreadFrames::kReadWindow;

struct DrawnCase
{
    uint64_t refresh;
    bool drawn;
};

void ExpectDrawn(bool (*drawn)(const std::vector<uint64_t>&, uint64_t), const std::vector<uint64_t>& events,
                 std::initializer_list<DrawnCase> cases)
{
    for (const DrawnCase& c : cases)
        EXPECT_EQ(drawn(events, c.refresh), c.drawn) << "refresh " << c.refresh;
    EXPECT_FALSE(drawn({}, 0)) << "no events: nothing near";
}

TEST(UnreadFrames, AFrameIsDrawnWithinTheWindowOfAWatchedEventOnEitherSide)
{
    ExpectDrawn(&IsNearWatchedRefresh, {2, 100, 300},
                {
                    {0, true},                      // before the first event, near it
                    {100 - kWindow - 1, false},     // just outside the window before
                    {100 - kWindow, true},          // the window's first refresh
                    {99, true},                     // the frame a screenshot at 100 reads
                    {100, true},
                    {100 + kWindow, true},          // the window's last refresh
                    {100 + kWindow + 1, false},     // just past it
                    {200, false},                   // between two events
                    {300 + kWindow + 1, false},     // after the last event
                    {1000000, false},
                });
}

TEST(UnreadFrames, AFrameIsDrawnWithinTheWindowBeforeAShotOnly)
{
    ExpectDrawn(&IsShortlyBeforeShot, {2, 100, 110},
                {
                    {0, true},                      // before the first shot, near it
                    {2, false},                     // the shot's own refresh: it fires before this frame
                    {100 - kWindow - 1, false},     // just outside the window before
                    {100 - kWindow, true},          // the window's first refresh
                    {99, true},                     // the frame the shot at 100 reads
                    {100, false},
                    {101, false},                   // after a shot, nothing of it reads the frame
                    {110 - kWindow - 1, false},     // between two shots ten refreshes apart
                    {110 - kWindow, true},
                    {111, false},                   // after the last shot
                    {1000000, false},
                });
}
} // namespace
