#pragma once
// The platform's touches in a fixed table of 16 slots, so that scripts see a
// stable list of touches per frame: each with a finger number (its slot), a
// phase, and the movement and time since the previous frame.
//
// The main view hands every touch callback to FeedTouches; once per display
// refresh, before the player loop, BeginFrame ages the table, advances its
// frame counter, turns the touches into mouse state and GUI mouse events and
// polls the game controllers. A frame window is the time between two
// BeginFrame calls. Main thread only, except GetFrameCounter.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include "Host/UIKit/Touch.h"

namespace HostUIKit
{
class View;
}

/// The values of the platform's touch phase.
enum ScriptTouchPhase
{
    kTouchPhaseBegan = 0,
    kTouchPhaseMoved = 1,
    kTouchPhaseStationary = 2,
    kTouchPhaseEnded = 3,
    kTouchPhaseCancelled = 4,
};

/// The touch record scripts see (VeltoEngine.Touch), copied out as a whole.
struct ScriptTouch
{
    /// The slot number 0 to 15, fixed for the slot's life.
    SInt32 m_FingerId;
    /// Screen pixels, origin at the bottom left.
    Vector2f m_Position;
    /// In the view's own points, as the platform reports it.
    Vector2f m_RawPosition;
    /// Screen-pixel movement summed over the events since the previous frame.
    Vector2f m_PositionDelta;
    /// Seconds between the platform time stamps, summed likewise.
    float m_TimeDelta;
    SInt32 m_TapCount;
    /// The ScriptTouchPhase shown this frame.
    SInt32 m_Phase;
};
static_assert(sizeof(ScriptTouch) == 40, "the script touch record is 40 bytes");

/// One slot: the script record and the table's own bookkeeping.
struct TouchSlot : ScriptTouch
{
    /// The platform touch this slot tracks; null = the slot is free.
    const HostUIKit::Touch* m_PlatformTouch;
    /// The table's frame counter when the slot was last written.
    UInt32 m_FrameStamp;
    /// The platform time stamp of the slot's last event, in seconds. Kept in
    /// double: time stamps count from the device's boot, and a float would
    /// lose the milliseconds after a few hours.
    double m_LastTimestamp;
    /// An end (Ended or Cancelled) that arrived in the frame window of its
    /// Began, shown the next frame; 0 = none.
    SInt32 m_PendingPhase;
};

/// How a registered view's touches are treated.
enum TouchViewKind
{
    kTouchViewIgnored = 0,
    /// Measured in the main view's coordinates (the ad banners).
    kTouchViewMeasuredInMainView = 1,
};

class TouchTable
{
public:
    static constexpr int kSlotCount = 16;

    /// Frame counter 1, every slot free; clears the acceleration events.
    /// Once, when graphics start.
    static void Init();
    /// Every slot free (the frame counter keeps its value), the acceleration
    /// events cleared, the device-orientation notifications stopped. At quit.
    static void Reset();

    /// One platform callback: touches are its touches, allTouches the event's.
    static void FeedTouches(const HostUIKit::TouchSet& touches, const HostUIKit::TouchSet& allTouches);
    /// Once per display refresh, before the player loop, unless paused.
    static void BeginFrame();

    /// kind 0 ignores the view's touches, kind 1 measures them in the main
    /// view; any other kind only removes an earlier registration.
    static void RegisterView(const HostUIKit::View* view, int kind);
    static void UnregisterView(const HostUIKit::View* view);

    /// The shell's main view: what touches of the main-view-measured views
    /// are measured in, and whose multiple-touch switch scripts set.
    static void SetMainView(HostUIKit::View* view);
    static HostUIKit::View* GetMainView();

    /// The number of touches visible to scripts this frame.
    static int GetTouchCount();
    /// The visible touch number index (from 0) in slot order; false and a
    /// zero-filled record when there are not that many.
    static bool GetTouch(int index, ScriptTouch& out);
    /// Touches neither ended nor cancelled, whatever their frame.
    static int GetActiveTouchCount();
    /// Any thread: the acceleration store reads it from the motion thread.
    static UInt32 GetFrameCounter();
    /// The slot itself (tests and diagnostics); null outside 0..15.
    static const TouchSlot* GetSlot(int slot);

    /// Called at the end of every BeginFrame; the game controllers' poll.
    /// Null (the default): nothing is polled.
    static void SetGameControllerPoll(void (*poll)());
};

/// The main view's multiple-touch switch; false without a main view.
bool GetMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

/// A point in the view's own points to screen pixels, origin bottom left:
/// (x / W * width, (1 - y / H) * height) with the view's bounds W x H. A view
/// of no size gives (0, 0).
Vector2f ViewPointToScreen(float x, float y, const HostUIKit::View* view);
/// The screen size in pixels: the screen manager's, or the main view's
/// drawable size while there is no screen manager.
Vector2f GetTouchScreenSize();
