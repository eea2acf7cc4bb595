#pragma once
// -skipunread: a headless run draws only the frames something may read.
//
// Under the software GL driver most of a headless run's processor time is
// filling pixels of frames nobody looks at. With this on, a frame is drawn
// when a screenshot may read it: a scenario screenshot comes within
// kReadWindow refreshes after it (events fire before their refresh's frame,
// so a shot reads an earlier frame, never its own or a later one), an event
// that stops the loop (resign, background, quit, terminate) comes within
// kReadWindow refreshes of it on either side, the frame limit of a run with an exit
// screenshot comes within kReadWindow loop steps, a script's capture or a
// recording's thumbnail is pending, or a recording runs. Every other
// frame's draws and clears are discarded by the driver
// (GL_RASTERIZER_DISCARD, OpenGL ES 3 contexts only): scripts, culling,
// uploads and presents run as before, only no pixel is written (nor read
// back at the present), so the frames drawn are the frames a run without
// the option draws.
//
// Draws outside the frame's rendering (a script rendering a camera from
// Update) always draw: the discard starts where the frame's rendering begins
// (the device's begin-frame clear, else its camera rendering) and ends with
// its present.
//
// A run that ends sooner than its frame limit (a game that quits itself)
// ends on a discarded frame: its exit screenshot is refused, never the
// stale pixels of an earlier frame.

#include "Host/UIKit/RunLoop.h"

#include <cstdint>
#include <vector>

class PlayerFrameLimit;

class PlayerUnreadFrames : public HostUIKit::EventSource
{
public:
    /// Refreshes before a screenshot, and on either side of a stop, whose frames are drawn.
    static constexpr uint64_t kReadWindow = 4;

    /// `shots`: the refreshes of the scenario's screenshots; `stops`: those
    /// of its events that stop the loop; each in any order.
    /// `exitScreenshotLimit`: the frame limit of a run whose exit screenshot
    /// reads its last frame, else null; it must outlive this.
    PlayerUnreadFrames(std::vector<uint64_t> shots, std::vector<uint64_t> stops,
                       const PlayerFrameLimit* exitScreenshotLimit = nullptr);
    ~PlayerUnreadFrames() override;
    PlayerUnreadFrames(const PlayerUnreadFrames&) = delete;
    PlayerUnreadFrames& operator=(const PlayerUnreadFrames&) = delete;

    /// Puts the frame's steps in the player's hooks once the engine has filled them.
    void PumpEvents(uint64_t refresh) override;
};

/// Whether the last frame presented had its draws discarded: its pixels are
/// not the ones a screenshot would read.
bool LastPresentedFrameWasDiscarded();

/// Whether the frame run at `refresh` lies within kReadWindow refreshes of
/// one of the sorted `watched` refreshes.
bool IsNearWatchedRefresh(const std::vector<uint64_t>& watched, uint64_t refresh);

/// Whether one of the sorted `shots` comes within kReadWindow refreshes
/// after the frame run at `refresh` (not at it: its shot reads the frame before).
bool IsShortlyBeforeShot(const std::vector<uint64_t>& shots, uint64_t refresh);
