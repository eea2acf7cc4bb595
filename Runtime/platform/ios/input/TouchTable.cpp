/*
 * Tracks fingers in a fixed set of slots and shows them to scripts one frame at a time.
 * FeedTouches writes platform events into slots and stamps them with the frame counter; BeginFrame
 * ages the slots that got no event, moves the counter on, then updates the mouse and polls the
 * controllers. A slot is visible only while its stamp is exactly one behind the counter, so events
 * fed in window 5 are read in window 6. A slot with a finished touch stays taken for that frame
 * and is freed by a later FeedTouches.
 */
#include "Runtime/platform/ios/input/TouchTable.h"

#include "Host/UIKit/View.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/input/SensorStore.h"
#include "Runtime/platform/ios/input/PointerMouse.h"
#include "Runtime/platform/ios/input/TouchMouseEmulation.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
void ResetSlots(TouchSlot* slots)
{
    for (int i = 0; i < TouchTable::kSlotCount; ++i)
    {
        TouchSlot& slot = slots[i];
        slot = TouchSlot{};
        // The finger id is the slot's index, so an id is used again once its slot is freed.
        slot.m_FingerId = i;
        slot.m_Phase = kTouchPhaseCancelled;
    }
}

struct TouchTableState
{
    // Touches may arrive before graphics start calls Init: the slots are
    // already numbered and free.
    TouchTableState() { ResetSlots(slots); }

    TouchSlot slots[TouchTable::kSlotCount] = {};
    /// Read by the motion thread (AccelerationStore::Add); written here only.
    std::atomic<UInt32> frameCounter{0};
    // Views are held as bare pointers and compared by address, so a view must be unregistered
    // before it is destroyed, or a new view at the same address would be treated like it.
    std::vector<const HostUIKit::View*> ignoredViews;
    std::vector<const HostUIKit::View*> mainViewMeasuredViews;
    HostUIKit::View* mainView = nullptr;
    void (*pollGameControllers)() = nullptr;
};

TouchTableState g_Table;

bool IsEnd(int phase)
{
    return phase == kTouchPhaseEnded || phase == kTouchPhaseCancelled;
}

UInt32 CurrentFrame()
{
    // Relaxed order is enough, because the counter publishes no other data; the motion thread
    // needs only the number.
    return g_Table.frameCounter.load(std::memory_order_relaxed);
}

bool WrittenBefore(const TouchSlot& slot, UInt32 frame)
{
    return slot.m_FrameStamp < frame;
}

bool IsVisible(const TouchSlot& slot, UInt32 frame)
{
    return slot.m_PlatformTouch != nullptr && slot.m_FrameStamp + 1 == frame;
}

bool Contains(const std::vector<const HostUIKit::View*>& views, const HostUIKit::View* view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

void Remove(std::vector<const HostUIKit::View*>& views, const HostUIKit::View* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

// The slot that already tracks the touch and can still take its events, or
// the first free slot; null when the table is full.
TouchSlot* FindSlotFor(const HostUIKit::Touch* touch, UInt32 frame)
{
    for (TouchSlot& slot : g_Table.slots)
    {
        if (slot.m_PlatformTouch != touch)
            continue;
        // For a slot written in an earlier window only the pending end matters, as FeedTouches has
        // already freed those whose phase was an end. In the current window either one closes the
        // slot, so a touch object reused for a new tap gets another slot and the first tap's end
        // is kept.
        if (WrittenBefore(slot, frame) ? !IsEnd(slot.m_PendingPhase)
                                       : !IsEnd(slot.m_Phase) && !IsEnd(slot.m_PendingPhase))
            return &slot;
    }
    for (TouchSlot& slot : g_Table.slots)
    {
        if (slot.m_PlatformTouch == nullptr)
        {
            slot.m_PlatformTouch = touch;
            return &slot;
        }
    }
    return nullptr;
}

// The deltas start from zero because RecordTouch adds to them: two moves of 5 and 3 pixels in one
// window give 8.
void StartSlotWindow(TouchSlot& slot, int phase)
{
    slot.m_PositionDelta = Vector2f(0.0f, 0.0f);
    slot.m_TimeDelta = 0.0f;
    slot.m_TapCount = 0;
    slot.m_Phase = phase;
    slot.m_PendingPhase = 0;
}

// Merges the events of one window into one phase. The first event sets it; after that Moved
// replaces Stationary, an end replaces either of them, and Began holds against a later move.
void ApplyPhase(TouchSlot& slot, int phase, double timestamp, UInt32 frame)
{
    if (phase == kTouchPhaseBegan)
    {
        // Makes the interval in RecordTouch zero, so the time since the slot's previous finger is
        // not counted.
        slot.m_LastTimestamp = timestamp;
        StartSlotWindow(slot, kTouchPhaseBegan);
    }
    else if (WrittenBefore(slot, frame))
        StartSlotWindow(slot, phase);
    else if (IsEnd(phase))
    {
        // An end in the Began's own window waits a frame, so scripts see both.
        if (slot.m_Phase == kTouchPhaseBegan)
            slot.m_PendingPhase = phase;
        else
            slot.m_Phase = phase;
    }
    else if (phase == kTouchPhaseMoved && slot.m_Phase == kTouchPhaseStationary)
        slot.m_Phase = kTouchPhaseMoved;
}

void RecordTouch(TouchSlot& slot, const HostUIKit::Touch& touch, UInt32 frame)
{
    const HostUIKit::View* view = touch.view;
    if (view == nullptr || (Contains(g_Table.mainViewMeasuredViews, view) && g_Table.mainView != nullptr))
        view = g_Table.mainView;
    const HostUIKit::Point location = touch.LocationInView(view);
    const HostUIKit::Point previous = touch.PreviousLocationInView(view);

    const Vector2f screen = ViewPointToScreen(location.x, location.y, view);
    slot.m_Position = screen;
    slot.m_RawPosition = Vector2f(location.x, location.y);
    // Both points are converted before subtracting, so the delta is in screen pixels with y
    // upward: with 400 points shown on 800 pixels, a move from y 100 to 90 goes from 600 to 620
    // and adds 20.
    slot.m_PositionDelta += screen - ViewPointToScreen(previous.x, previous.y, view);
    slot.m_TapCount = touch.tapCount;

    const double interval = touch.timestamp - slot.m_LastTimestamp;
    slot.m_TimeDelta += static_cast<float>(std::max(0.0, interval));
    slot.m_TimeDelta = std::max(0.0f, slot.m_TimeDelta);
    slot.m_FrameStamp = frame;
    slot.m_LastTimestamp = std::max(0.0, touch.timestamp);
}

bool IsAmong(const HostUIKit::TouchSet& touches, const HostUIKit::Touch* touch)
{
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}
} // namespace

void TouchTable::Init()
{
    // Registered views, the main view and the controller poll are left alone, so they may be set
    // before Init.
    g_Table.frameCounter.store(1, std::memory_order_relaxed);
    ResetSlots(g_Table.slots);
    ResetTouchMouseEmulation();
    ResetPointerMouse();
    AccelerationStore::Clear();
}

void TouchTable::Reset()
{
    ResetSlots(g_Table.slots);
    AccelerationStore::Clear();
    StopDeviceOrientationNotifications();
}

void TouchTable::FeedTouches(const HostUIKit::TouchSet& touches, const HostUIKit::TouchSet& allTouches)
{
    const UInt32 frame = CurrentFrame();

    // Slots whose end scripts have seen let go of their touch.
    for (TouchSlot& slot : g_Table.slots)
    {
        if (WrittenBefore(slot, frame) && IsEnd(slot.m_Phase))
            slot.m_PlatformTouch = nullptr;
    }

    for (const HostUIKit::Touch* touch : touches)
    {
        if (touch == nullptr || Contains(g_Table.ignoredViews, touch->view))
            continue;
        // A seventeenth finger finds no slot and is ignored until one frees.
        TouchSlot* slot = FindSlotFor(touch, frame);
        if (slot == nullptr)
            continue;
        // ApplyPhase must come first: it reads the slot's old stamp to tell whether a new window
        // starts, and RecordTouch overwrites that stamp.
        ApplyPhase(*slot, touch->phase, touch->timestamp, frame);
        RecordTouch(*slot, *touch, frame);
    }

    // A touch the platform stopped reporting without an end is cancelled.
    for (TouchSlot& slot : g_Table.slots)
    {
        if (slot.m_PlatformTouch == nullptr || IsEnd(slot.m_Phase) || IsEnd(slot.m_PendingPhase))
            continue;
        if (!IsAmong(allTouches, slot.m_PlatformTouch))
        {
            slot.m_Phase = kTouchPhaseCancelled;
            ErrorString("Stale touch detected!");
        }
    }
}

void TouchTable::BeginFrame()
{
    const UInt32 frame = CurrentFrame();
    for (TouchSlot& slot : g_Table.slots)
    {
        // Slots with an event in this window stay as they were fed, so scripts see that phase. An
        // ended slot keeps its old stamp and so drops out of sight.
        if (slot.m_PlatformTouch == nullptr || !WrittenBefore(slot, frame) || IsEnd(slot.m_Phase))
            continue;
        if (IsEnd(slot.m_PendingPhase))
        {
            // A tap that began and ended in window 5 shows Began in window 6; here, as window 6
            // closes, it becomes Ended for window 7.
            slot.m_Phase = slot.m_PendingPhase;
            slot.m_PendingPhase = 0;
        }
        else
            slot.m_Phase = kTouchPhaseStationary;
        // Time delta and tap count stay: they describe the last event.
        slot.m_PositionDelta = Vector2f(0.0f, 0.0f);
        slot.m_FrameStamp = frame;
    }
    // Moved on before the mouse update, since GetTouchCount and GetTouch see only slots stamped
    // one behind the counter.
    g_Table.frameCounter.store(frame + 1, std::memory_order_relaxed);

    UpdateMouseFromTouches();
    ApplyPointerToMouse();
    RunHook(g_Table.pollGameControllers);
}

void TouchTable::RegisterView(const HostUIKit::View* view, int kind)
{
    // A null view would match every touch that is in no view.
    if (view == nullptr)
        return;
    // Keeps a view in at most one list, so registering it again changes its kind.
    UnregisterView(view);
    if (kind == kTouchViewIgnored)
        g_Table.ignoredViews.push_back(view);
    else if (kind == kTouchViewMeasuredInMainView)
        g_Table.mainViewMeasuredViews.push_back(view);
}

void TouchTable::UnregisterView(const HostUIKit::View* view)
{
    Remove(g_Table.ignoredViews, view);
    Remove(g_Table.mainViewMeasuredViews, view);
}

void TouchTable::SetMainView(HostUIKit::View* view)
{
    g_Table.mainView = view;
}

HostUIKit::View* TouchTable::GetMainView()
{
    return g_Table.mainView;
}

int TouchTable::GetTouchCount()
{
    const UInt32 frame = CurrentFrame();
    return static_cast<int>(std::count_if(std::begin(g_Table.slots), std::end(g_Table.slots),
                                          [frame](const TouchSlot& slot) { return IsVisible(slot, frame); }));
}

bool TouchTable::GetTouch(int index, ScriptTouch& out)
{
    out = ScriptTouch{};
    if (index < 0)
        return false;
    const UInt32 frame = CurrentFrame();
    int visible = 0;
    for (const TouchSlot& slot : g_Table.slots)
    {
        if (!IsVisible(slot, frame))
            continue;
        // The index counts visible slots and is not a finger id: with slots 0 and 2 visible, index
        // 1 gives slot 2.
        if (visible++ == index)
        {
            out = slot;
            return true;
        }
    }
    return false;
}

// Differs from the visible count: a touch just fed counts already, and one whose end is being
// shown no longer does.
int TouchTable::GetActiveTouchCount()
{
    return static_cast<int>(
        std::count_if(std::begin(g_Table.slots), std::end(g_Table.slots),
                      [](const TouchSlot& slot) { return slot.m_PlatformTouch != nullptr && !IsEnd(slot.m_Phase); }));
}

UInt32 TouchTable::GetFrameCounter()
{
    return CurrentFrame();
}

const TouchSlot* TouchTable::GetSlot(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return &g_Table.slots[slot];
}

void TouchTable::SetGameControllerPoll(void (*poll)())
{
    g_Table.pollGameControllers = poll;
}

bool GetMultiTouchEnabled()
{
    const HostUIKit::View* view = TouchTable::GetMainView();
    return view != nullptr && view->multipleTouchEnabled;
}

void SetMultiTouchEnabled(bool enabled)
{
    if (HostUIKit::View* view = TouchTable::GetMainView())
        view->multipleTouchEnabled = enabled;
}

Vector2f GetTouchScreenSize()
{
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    if (hooks.getScreenSize != nullptr)
    {
        int width = 0;
        int height = 0;
        hooks.getScreenSize(width, height);
        return Vector2f(static_cast<float>(width), static_cast<float>(height));
    }
    const HostUIKit::View* view = TouchTable::GetMainView();
    if (view == nullptr)
        return Vector2f(0.0f, 0.0f);
    // Without the hook the main view gives the size: 375 by 667 points at scale 2 make 750 by 1334
    // pixels.
    const HostUIKit::Rect bounds = view->GetBounds();
    const float scale = view->GetContentScaleFactor();
    return Vector2f(bounds.size.width * scale, bounds.size.height * scale);
}

Vector2f ViewPointToScreen(float x, float y, const HostUIKit::View* view)
{
    if (view == nullptr)
        return Vector2f(0.0f, 0.0f);
    const HostUIKit::Size size = view->GetBounds().size;
    // The negated comparisons reject NaN as well as zero and negative sizes before the division.
    if (!(size.width > 0.0f) || !(size.height > 0.0f))
        return Vector2f(0.0f, 0.0f);
    const Vector2f screen = GetTouchScreenSize();
    // View points count from the top left, screen pixels from the bottom left: in a 320 by 480
    // view on a 640 by 960 screen, (80, 120) becomes (160, 720).
    return Vector2f(x / size.width * screen.x, (1.0f - y / size.height) * screen.y);
}
