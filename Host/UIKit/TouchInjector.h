#pragma once
// Turns finger events of the event sources (mouse, touch devices, the
// scenario) into live touches delivered to views. Each call is one platform
// touch callback: the touch set holds the one touch that changed, the
// event's allTouches every live touch. A touch goes to the view hit at its
// first position in the key window and stays with that view. Tap counts
// grow for a finger that begins again within 0.35 s and 10 points of the
// previous tap's end. Positions are key-window points. Main thread only.

#include "Host/UIKit/Touch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace HostUIKit
{
class TouchInjector
{
public:
    static TouchInjector& Shared();

    /// `finger` is the source's own identity for the finger; a Begin for a
    /// finger that is already down ends the old touch first.
    void Begin(int64_t finger, Point location);
    /// Unknown fingers are ignored.
    void Move(int64_t finger, Point location);
    void End(int64_t finger, Point location);
    void Cancel(int64_t finger);
    /// Cancels every live touch (focus lost).
    void CancelAll();

    int GetLiveTouchCount() const { return static_cast<int>(m_Live.size()); }
    /// Drops, without a callback, the touches held by a view being destroyed.
    void ForgetView(const View* view);
    void ResetForTests();

private:
    struct LastTap
    {
        Point location;
        double time = -1.0;
        int count = 0;
    };
    /// The live touch of the finger in its next phase, stamped now, at
    /// `location` when given (else where it was); null when none is live.
    Touch* Advance(int64_t finger, TouchPhase phase, std::optional<Point> location);
    /// The touch's last callback: delivered, then no longer live.
    void DeliverLast(int64_t finger, Touch& touch);
    using LiveTouches = std::map<int64_t, std::unique_ptr<Touch>>;
    /// A fresh live touch of the finger, in an ended touch's kept entry when there is one.
    Touch& AddLiveTouch(int64_t finger);
    void Deliver(Touch& touch);
    /// Every live touch into the event's allTouches, in its room.
    void FillEvent(TouchEvent& event, double timestamp) const;

    LiveTouches m_Live;
    std::map<int64_t, LastTap> m_LastTaps;
    // Ended touches' entries and the set and event of the outermost delivery,
    // kept: a tap's callbacks take no heap call.
    static constexpr int kSpareEntries = 4;
    LiveTouches::node_type m_SpareEntries[kSpareEntries];
    int m_SpareCount = 0;
    TouchSet m_Touches;
    TouchEvent m_Event;
    int m_Delivering = 0;
};
} // namespace HostUIKit
