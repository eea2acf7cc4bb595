#pragma once
// The touch tests' fixture: a main view of 375 x 667 points on a screen of
// 750 x 1334 pixels, an input manager in its slot, a fresh touch table and an
// empty GUI event queue, and fingers that put, move and lift platform touches
// the way the view system delivers them (one callback each).

#include "Host/UIKit/View.h"
#include "Runtime/platform/ios/input/TouchTable.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/player/managers/InputManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TouchTableTest : public ::testing::Test
{
public:
    static constexpr float kScreenWidth = 750.0f;
    static constexpr float kScreenHeight = 1334.0f;
    static constexpr float kViewWidth = 375.0f;
    static constexpr float kViewHeight = 667.0f;

protected:
    TouchTableTest();
    ~TouchTableTest() override;

    /// A new finger at (x, y) in window points (the main view's), in view
    /// (the main view when null).
    HostUIKit::Touch* Down(float x, float y, int tapCount = 1, HostUIKit::View* view = nullptr);
    /// The finger moves to (x, y), after the given seconds.
    void MoveTo(HostUIKit::Touch* touch, float x, float y, double seconds = 0.01);
    /// A callback that reports the finger still (phase Stationary).
    void Hold(HostUIKit::Touch* touch, double seconds = 0.01);
    void Up(HostUIKit::Touch* touch, double seconds = 0.01);
    /// One callback with these touches, every finger on the screen as allTouches.
    void Feed(const HostUIKit::TouchSet& touches);

    /// Ends the loop's frame (the input manager's per-frame state), empties
    /// the GUI queue and starts the next frame of the table.
    void NextFrame();
    /// The visible touch index; fails the test when there is none.
    ScriptTouch Visible(int index);
    /// Screen pixels of a point in the main view.
    static Vector2f Screen(float x, float y);

    InputManager& Input() { return *m_Input; }
    /// A copy of the queued events, kept until the next call.
    const std::vector<InputEvent>& Events()
    {
        const GUIEventQueue& queue = GetGUIEventQueue();
        m_Events.clear();
        for (size_t i = 0; i < queue.GetSize(); ++i)
            m_Events.push_back(queue.GetEvent(i));
        return m_Events;
    }

    HostUIKit::View m_MainView;
    double m_Clock = 1000.0;
    std::vector<InputEvent> m_Events;

private:
    /// One callback for the finger in `phase` at `location`, the given seconds on.
    void Step(HostUIKit::Touch* touch, HostUIKit::TouchPhase phase, HostUIKit::Point location, double seconds);

    InputManager* m_Input = nullptr;
    GameManager* m_PreviousInput = nullptr;
    std::vector<std::unique_ptr<HostUIKit::Touch>> m_Touches;
    HostUIKit::TouchSet m_OnScreen;
};
