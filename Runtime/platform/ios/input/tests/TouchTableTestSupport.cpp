/*
 * Stands up a small input environment around the touch table and plays fingers into it. The
 * constructor must have the main view, the input manager and the screen size hook in place before
 * the table starts, and the destructor takes them away again. Each finger action changes one
 * platform touch and the shared clock, then reaches the table through Feed. What was fed becomes
 * visible to Visible only after NextFrame.
 */
#include "Runtime/platform/ios/input/tests/TouchTableTestSupport.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <algorithm>

namespace
{
void FixedScreenSize(int& width, int& height)
{
    width = static_cast<int>(TouchTableTest::kScreenWidth);
    height = static_cast<int>(TouchTableTest::kScreenHeight);
}
} // namespace

TouchTableTest::TouchTableTest() : m_MainView(HostUIKit::Rect{{0.0f, 0.0f}, {kViewWidth, kViewHeight}})
{
    // 375 x 667 points at scale 2 give 750 x 1334 pixels, the same size the screen hook reports.
    m_MainView.SetContentScaleFactor(2.0f);
    m_Input = static_cast<InputManager*>(CreateGameManagerFromCode(InputManager::GetClassIDStatic()));
    m_PreviousInput = GetManagerFromSlot(kInputManagerSlot);
    SetManagerInSlot(kInputManagerSlot, m_Input);
    GetPlayerSubsystemHooks().getScreenSize = &FixedScreenSize;
    TouchTable::SetMainView(&m_MainView);
    TouchTable::Init();
    GetGUIEventQueue().Clear();
}

TouchTableTest::~TouchTableTest()
{
    GetGUIEventQueue().Clear();
    TouchTable::SetMainView(nullptr);
    TouchTable::SetGameControllerPoll(nullptr);
    GetPlayerSubsystemHooks().getScreenSize = nullptr;
    // The slot gets its earlier manager back before ours is destroyed, so it never points at a
    // freed object.
    SetManagerInSlot(kInputManagerSlot, m_PreviousInput);
    DestroyObjectAndFree(m_Input);
}

HostUIKit::Touch* TouchTableTest::Down(float x, float y, int tapCount, HostUIKit::View* view)
{
    // The touches live on the heap until the fixture ends, so pointers held by a test or the table
    // survive growth of the vector and the lifting of the finger.
    m_Touches.push_back(std::make_unique<HostUIKit::Touch>());
    HostUIKit::Touch* touch = m_Touches.back().get();
    touch->phase = HostUIKit::kTouchBegan;
    touch->view = view != nullptr ? view : &m_MainView;
    touch->tapCount = tapCount;
    touch->windowLocation = HostUIKit::Point{x, y};
    touch->previousWindowLocation = touch->windowLocation;
    m_Clock += 0.01;
    touch->timestamp = m_Clock;
    // Joins the fingers on the screen before the callback, which must already list it among all
    // touches.
    m_OnScreen.push_back(touch);
    Feed({touch});
    return touch;
}

void TouchTableTest::MoveTo(HostUIKit::Touch* touch, float x, float y, double seconds)
{
    Step(touch, HostUIKit::kTouchMoved, HostUIKit::Point{x, y}, seconds);
}

void TouchTableTest::Hold(HostUIKit::Touch* touch, double seconds)
{
    Step(touch, HostUIKit::kTouchStationary, touch->windowLocation, seconds);
}

void TouchTableTest::Up(HostUIKit::Touch* touch, double seconds)
{
    Step(touch, HostUIKit::kTouchEnded, touch->windowLocation, seconds);
    // Removed only after the callback, so the one that reports the end still lists the finger.
    m_OnScreen.erase(std::remove(m_OnScreen.begin(), m_OnScreen.end(), touch), m_OnScreen.end());
}

void TouchTableTest::Step(HostUIKit::Touch* touch, HostUIKit::TouchPhase phase, HostUIKit::Point location,
                          double seconds)
{
    touch->phase = phase;
    touch->previousWindowLocation = touch->windowLocation;
    touch->windowLocation = location;
    m_Clock += seconds;
    touch->timestamp = m_Clock;
    Feed({touch});
}

void TouchTableTest::Feed(const HostUIKit::TouchSet& touches)
{
    TouchTable::FeedTouches(touches, m_OnScreen);
}

void TouchTableTest::NextFrame()
{
    m_Input->EndFrame();
    GetGUIEventQueue().Clear();
    TouchTable::BeginFrame();
}

ScriptTouch TouchTableTest::Visible(int index)
{
    ScriptTouch touch{};
    EXPECT_TRUE(TouchTable::GetTouch(index, touch)) << "no visible touch " << index;
    return touch;
}

Vector2f TouchTableTest::Screen(float x, float y)
{
    // The y axis flips: the point (100, 200) becomes (200, 934), as 1334 - 400 = 934.
    return Vector2f(x / kViewWidth * kScreenWidth, (1.0f - y / kViewHeight) * kScreenHeight);
}
