/*
 * Keeps one live touch per finger and takes it through its phases. Begin hit-tests the key window,
 * applies the rules for shared touches and adds the touch. Move, End and Cancel update it in place
 * through Advance, and Deliver calls the view hit at the start. A last phase goes through
 * DeliverLast, which takes the touch out of the live map only after its callback. Callbacks may
 * call the injector again, so state is looked up afresh after a delivery.
 */
#include "Host/UIKit/TouchInjector.h"

#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"

#include <cmath>

namespace HostUIKit
{
namespace
{
constexpr double kMultiTapSeconds = 0.35;
constexpr float kMultiTapPoints = 10.0f;

float Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

TouchInjector& TouchInjector::Shared()
{
    static TouchInjector injector;
    return injector;
}

void TouchInjector::Begin(int64_t finger, Point location)
{
    // The old touch ends where it last was, not at the new location.
    if (auto live = m_Live.find(finger); live != m_Live.end())
        End(finger, live->second->windowLocation);

    Window* window = Application::Shared().GetKeyWindow();
    View* view = window ? window->HitTest(location) : nullptr;
    // With no view hit, no touch is added, and the finger's later moves and end are ignored.
    if (!view)
        return;
    // A view that takes one touch at a time refuses a second touch. An
    // exclusive view shares no moment with other views: while it has a
    // touch, others get none, and it gets none while others have one.
    for (const auto& [other, touch] : m_Live)
    {
        (void)other;
        if (touch->view == view && !view->multipleTouchEnabled)
            return;
        if (touch->view != view && (touch->view->exclusiveTouch || view->exclusiveTouch))
            return;
    }

    const double now = RunLoop::Main().Now();
    Touch* touch = &AddLiveTouch(finger);
    touch->phase = kTouchBegan;
    touch->timestamp = now;
    touch->view = view;
    touch->windowLocation = location;
    touch->previousWindowLocation = location;
    touch->tapCount = 1;
    if (auto last = m_LastTaps.find(finger); last != m_LastTaps.end())
    {
        const LastTap& tap = last->second;
        // Time and distance run from the previous tap's end. After a tap of count 2, a touch 0.2 s
        // later and 4 points away counts 3; after 0.5 s it counts 1.
        if (tap.time >= 0.0 && now - tap.time <= kMultiTapSeconds && Distance(tap.location, location) <= kMultiTapPoints)
            touch->tapCount = tap.count + 1;
    }
    Deliver(*touch);
}

void TouchInjector::Move(int64_t finger, Point location)
{
    if (Touch* touch = Advance(finger, kTouchMoved, location))
        Deliver(*touch);
}

void TouchInjector::End(int64_t finger, Point location)
{
    Touch* touch = Advance(finger, kTouchEnded, location);
    if (!touch)
        return;
    // Stored before the callback, so that a Begin made inside it can already count this tap.
    m_LastTaps[finger] = {location, touch->timestamp, touch->tapCount};
    DeliverLast(finger, *touch);
}

void TouchInjector::Cancel(int64_t finger)
{
    Touch* touch = Advance(finger, kTouchCancelled, std::nullopt);
    if (!touch)
        return;
    // A cancelled touch breaks the series: the finger's next touch counts 1.
    m_LastTaps.erase(finger);
    DeliverLast(finger, *touch);
}

void TouchInjector::CancelAll()
{
    // Takes the first entry afresh each time, because a callback may add or remove touches and
    // invalidate an iterator.
    while (!m_Live.empty())
    {
        const int64_t finger = m_Live.begin()->first;
        Cancel(finger);
        m_Live.erase(finger); // in case the callback began it again
    }
}

void TouchInjector::ForgetView(const View* view)
{
    // A touch left here would later be delivered through a dangling view pointer. The tap history
    // holds no views and stays.
    std::erase_if(m_Live, [view](const auto& entry) { return entry.second->view == view; });
}

void TouchInjector::ResetForTests()
{
    m_Live.clear();
    m_LastTaps.clear();
}

Touch* TouchInjector::Advance(int64_t finger, TouchPhase phase, std::optional<Point> location)
{
    auto live = m_Live.find(finger);
    if (live == m_Live.end())
        return nullptr;
    Touch& touch = *live->second;
    // Done even without a new location, so a cancelled touch reports no movement.
    touch.previousWindowLocation = touch.windowLocation;
    if (location)
        touch.windowLocation = *location;
    touch.phase = phase;
    touch.timestamp = RunLoop::Main().Now();
    return &touch;
}

void TouchInjector::DeliverLast(int64_t finger, Touch& touch)
{
    // The touch stays in allTouches for its last callback.
    Deliver(touch);
    // The callback may have destroyed the view, which drops the touch, or begun the finger again.
    // The entry goes only if it still holds this touch.
    if (auto last = m_Live.find(finger); last != m_Live.end() && last->second.get() == &touch)
    {
        // Extracting the map node keeps both it and its Touch allocated for the next Begin; with
        // four kept already, the entry is freed.
        if (m_SpareCount < kSpareEntries)
            m_SpareEntries[m_SpareCount++] = m_Live.extract(last);
        else
            m_Live.erase(last);
    }
}

Touch& TouchInjector::AddLiveTouch(int64_t finger)
{
    // The finger can be live here if the callback of the End in Begin began it again. A spare node
    // could not be inserted under a key already present, so that touch is replaced.
    if (m_SpareCount == 0 || m_Live.count(finger) != 0)
        return *(m_Live[finger] = std::make_unique<Touch>());
    LiveTouches::node_type entry = std::move(m_SpareEntries[--m_SpareCount]);
    // The key can be changed only while the node is outside the map.
    entry.key() = finger;
    *entry.mapped() = Touch();
    return *m_Live.insert(std::move(entry)).position->second;
}

void TouchInjector::Deliver(Touch& touch)
{
    // The kept set and event, but for a delivery a callback starts: the outer
    // callback still reads its own.
    TouchSet nestedTouches;
    TouchEvent nestedEvent;
    // Above zero while a callback runs, so a delivery started inside it uses the local set and
    // event.
    const bool nested = m_Delivering++ > 0;
    TouchSet& touches = nested ? nestedTouches : m_Touches;
    TouchEvent& event = nested ? nestedEvent : m_Event;
    touches.assign(1, &touch);
    FillEvent(event, touch.timestamp);
    View* view = touch.view;
    switch (touch.phase)
    {
    case kTouchBegan: view->TouchesBegan(touches, event); break;
    case kTouchMoved:
    case kTouchStationary: view->TouchesMoved(touches, event); break;
    case kTouchEnded: view->TouchesEnded(touches, event); break;
    case kTouchCancelled: view->TouchesCancelled(touches, event); break;
    }
    // The touch may be gone by now; nothing of it is read after the callback.
    --m_Delivering;
}

void TouchInjector::FillEvent(TouchEvent& event, double timestamp) const
{
    event.timestamp = timestamp;
    // Clearing keeps the vector's storage for the refill.
    event.allTouches.clear();
    for (const auto& [finger, touch] : m_Live)
    {
        (void)finger;
        event.allTouches.push_back(touch.get());
    }
}
} // namespace HostUIKit
