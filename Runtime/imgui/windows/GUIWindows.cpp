/*
 * Keeps a GUIState's script windows from one event pass to the next and decides which of them sees
 * an event. BeginWindows comes first and gives input events to one target window, DoWindow then
 * declares or updates windows, and EndWindows lays them out or paints them over the GUI drawn in
 * between. In a layout pass, BeginWindows clears the used marks, DoWindow sets them, and
 * EndWindows destroys the windows left unmarked. Ordinary windows sit in a list sorted front to
 * back, while a single modal window is held apart and, unless ignored, takes the input first.
 */
#include "Runtime/imgui/windows/GUIWindows.h"

#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/state/GUIScripting.h"
#include "Runtime/imgui/style/GUIStyleDraw.h"
#include "Runtime/imgui/style/GUIStyleDraw.h"

#include <algorithm>
#include <limits>

namespace
{
// The same hint serves every window, because GUIWindow::OnGUI opens the window's own ID list
// before the callback can reach DragWindow.
constexpr int kDragWindowHint = 0;

// What the window passes put back: matrix, colours, enabled.
struct GUIStateSnapshot
{
    explicit GUIStateSnapshot(const GUIState& state)
        : matrix(state.clipState.GetMatrix()),
          color(state.color),
          contentColor(state.contentColor),
          backgroundColor(state.backgroundColor),
          enabled(state.enabled)
    {
    }
    // The matrix goes back through SetMatrix together with the event, since the event's mouse
    // position depends on the matrix in force. The other values are plain assignments.
    void Restore(GUIState& state) const
    {
        state.clipState.SetMatrix(state.GetEvent(), matrix);
        state.color = color;
        state.contentColor = contentColor;
        state.backgroundColor = backgroundColor;
        state.enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color, contentColor, backgroundColor;
    bool enabled;
};

// The drag in progress, process-wide.
struct DragState
{
    // Offset from the window's transformed corner to the mouse at the press, in absolute
    // coordinates. It stays fixed during the drag.
    Vector2f start = Vector2f(0.0f, 0.0f);
    // Window size at the press; each drag step rebuilds the rectangle with it.
    Vector2f size = Vector2f(0.0f, 0.0f);
} g_Drag;

Vector2f AffinePoint(const Matrix4x4f& m, const Vector2f& p)
{
    const Vector3f q = m.MultiplyPoint3(Vector3f(p.x, p.y, 0.0f));
    return Vector2f(q.x, q.y);
}

GUIWindow* FindWindow(const GUIWindowList& list, int id)
{
    for (GUIWindow* window : list.windows)
    {
        if (window->id == id)
            return window;
    }
    return nullptr;
}

// The modal window is not in list.windows, so a lookup by ID that should cover both has to test it
// separately.
GUIWindow* FindWindowOrModal(const GUIWindowList& list, int id)
{
    if (GUIWindow* window = FindWindow(list, id))
        return window;
    return list.modal != nullptr && list.modal->id == id ? list.modal : nullptr;
}

void DestroyWindow(GUIWindow* window)
{
    VELTO_DELETE(window, kMemDefault);
}

// Puts the lowest depth, the front window, at index 0 and then renumbers. Depths -1, 0, 1 become
// 0, 1, 2, which leaves -1 free for the next window to be brought forward. std::sort promises no
// order between equal depths.
void SortWindows(GUIWindowList& list)
{
    std::sort(list.windows.begin(), list.windows.end(),
              [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < list.windows.size(); ++i)
        list.windows[i]->depth = static_cast<int>(i);
    list.needsSort = false;
}

bool HasFocus(const GUIWindowList& list, const GUIWindow& window)
{
    return list.focusedWindowID == window.id;
}

void RunWindowFunction(GUIState& state, GUIWindow& window)
{
    // The function handle is empty after ReleaseHandles until DoWindow sets it again, so a window
    // that was not declared anew is skipped here.
    if (window.function.IsEmpty())
        return;
    window.OnGUI(state);
}
} // namespace

void GUIWindow::ReleaseHandles()
{
    function.Reset();
    skin.Reset();
    style.Reset();
}

// Runs with the colours, enabled flag and matrix stored by DoWindow, and leaves those in the state
// afterwards. BeginWindows and EndWindows take a snapshot around their calls for that reason.
void GUIWindow::OnGUI(GUIState& state)
{
    GUIWindowList& list = *state.windows;
    InputEvent& event = state.GetEvent();
    state.color = color;
    state.backgroundColor = backgroundColor;
    state.contentColor = contentColor;
    state.enabled = enabled;
    state.clipState.SetMatrix(event, matrix);
    // DragWindow finds its window through this pointer, which is set just for the length of the
    // callback.
    list.current = this;
    // Tested after SetMatrix and before the clip is pushed, because rect is given in the
    // coordinates around the window, not in those inside it. The frame is drawn before the push
    // for the same reason.
    const bool mouseInside = GUIRectContains(rect, event.mousePosition);
    if (event.type == kEventRepaint && mouseInside)
        state.mouseUsed = true;
    const bool savedShowFocus = state.showKeyboardFocus;
    const bool focused = HasFocus(list, *this);
    state.showKeyboardFocus = savedShowFocus && focused;
    if (event.type == kEventRepaint)
    {
        if (const GUIStyle* record = GetWrappedNative<GUIStyle>(style.Get()))
            DrawGUIStyle(state, *record, rect, title, mouseInside, false, focused, false);
    }
    state.clipState.Push(event, rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // The window's pass opens its own ID list, so the list that was current is remembered and put
    // back after EndOnGUI.
    IDList* savedList = state.currentIDList;
    state.BeginOnGUI(idList);
    const CommonScriptingClasses* common = GetGUIScriptingClasses();
    if (common != nullptr && common->callWindowDelegate != nullptr)
    {
        state.showKeyboardFocus = focused;
        ScriptingInvocation call(common->callWindowDelegate);
        call.arguments.AddObject(function.Get());
        call.arguments.AddInt(id);
        call.arguments.AddObject(skin.Get());
        call.arguments.AddInt(forceRect ? 1 : 0);
        call.arguments.AddFloat(rect.width);
        call.arguments.AddFloat(rect.height);
        call.arguments.AddObject(style.Get());
        // The exception is to come back to this method, which first checks whether it is the kind
        // that merely ends the GUI and logs it otherwise. Either way control goes on to EndOnGUI
        // and Pop, so the ID list and clip stay balanced.
        call.logException = false;
        MonoObject* exception = nullptr;
        call.Invoke(&exception);
        if (exception != nullptr)
        {
            // The handle holds on to the exception object while the two calls below work with it.
            ScriptingObjectHandle kept(exception);
            if (!EndGUIFromException(kept.Get()))
                LogScriptingException(kept.Get(), 0, "");
        }
    }
    state.EndOnGUI();
    state.currentIDList = savedList;
    state.clipState.Pop(state.GetEvent());
    list.current = nullptr;
    state.showKeyboardFocus = savedShowFocus;
}

// The list owns its windows. DoWindow takes a window out of the vector before making it modal, so
// no window is deleted twice.
GUIWindowList::~GUIWindowList()
{
    for (GUIWindow* window : windows)
        DestroyWindow(window);
    DestroyWindow(modal);
}

void DestroyGUIWindowList(GUIWindowList* list)
{
    VELTO_DELETE(list, kMemDefault);
}

// Finds the window by ID or creates it, then stores what OnGUI will need later. The returned
// rectangle is the window's own, which differs from the argument after a drag or MoveWindow, so
// callers must pass the result back in next time to keep the new position.
Rectf DoWindow(GUIState& state, int id, const Rectf& rect, MonoObject* function, const GUIContent& title,
               MonoObject* style, MonoObject* skin, bool forceRect, bool isModal)
{
    // The list is created with the first window; the other functions take a null list to mean that
    // there are no windows.
    if (state.windows == nullptr)
        state.windows = VELTO_NEW(GUIWindowList, kMemDefault)();
    GUIWindowList& list = *state.windows;
    GUIWindow* window = FindWindow(list, id);
    const bool isTheModal = window == nullptr && list.modal != nullptr && list.modal->id == id;
    if (isTheModal)
        window = list.modal;
    if (window == nullptr)
    {
        if (isModal && list.modal != nullptr)
        {
            ErrorString("You cannot show two modal windows at once");
            return rect;
        }
        window = VELTO_NEW(GUIWindow, kMemDefault)();
        window->id = id;
        if (isModal)
            list.modal = window;
        else
        {
            list.windows.push_back(window);
            list.needsSort = true;
        }
    }
    else if (isModal && !isTheModal)
    {
        if (list.modal == nullptr)
        {
            // std::find is sure to succeed: the window is neither new nor the modal one, so
            // FindWindow got it from this vector. Erasing it keeps the window from being both
            // ordinary and modal.
            list.windows.erase(std::find(list.windows.begin(), list.windows.end(), window));
            list.modal = window;
            list.needsSort = true;
        }
        else
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
    }
    // A move made since the last declaration wins once over the caller's rectangle. If a drag took
    // the window from x 10 to x 40 and the caller still passes 10, this call keeps and returns 40;
    // the next call takes the caller's value again.
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    window->title.text = title.text;
    window->title.tooltip = title.tooltip;
    window->title.image = title.image;
    window->ReleaseHandles();
    window->style.Reset(style);
    window->function.Reset(function);
    window->skin.Reset(skin);
    window->used = true;
    // The callback runs from BeginWindows or EndWindows, when the caller may have changed these
    // settings, so their values at the declaration are kept with the window.
    window->enabled = state.enabled;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clipState.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->current : nullptr;
    if (window == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    // The ID is requested for whatever event is current, before any branching, so that the order
    // of IDs in the window's list is the same in each pass.
    const int id = state.GetControlID(kDragWindowHint, kFocusPassive);
    InputEvent& event = state.GetEvent();
    GUIProcessState& process = *state.processState;
    const Vector2f absolute = state.clipState.absoluteMousePosition;
    switch (GetTypeForControl(state, event, id))
    {
        case kEventMouseDown:
            if (GUIRectContains(dragRect, event.mousePosition))
            {
                process.hotControl = id;
                event.type = kEventUsed;
                // With an identity matrix, a window at (100, 50) pressed at (110, 60) gives a
                // start of (10, 10). Moving the mouse to (150, 80) then yields the position (140,
                // 70).
                g_Drag.start = absolute - AffinePoint(window->matrix, window->rect.GetPosition());
                g_Drag.size = window->rect.GetSize();
            }
            break;
        case kEventMouseDrag:
            // GetTypeForControl also lets a drag through when no control is hot, so this test is
            // what ties the move to a press inside dragRect.
            if (process.hotControl == id)
            {
                Matrix4x4f inverse;
                // The stored offset is absolute but rect lies before the window's matrix, so the
                // new corner has to go back through the inverse.
                InvertMatrix4x4ByElimination(window->matrix, inverse);
                const Vector2f position = AffinePoint(inverse, absolute - g_Drag.start);
                window->rect = Rectf(position.x, position.y, g_Drag.size.x, g_Drag.size.y);
                // Tells the next DoWindow to keep this rectangle instead of the caller's older
                // one.
                window->moved = true;
                event.type = kEventUsed;
            }
            break;
        case kEventMouseUp:
            if (process.hotControl == id)
            {
                process.hotControl = 0;
                event.type = kEventUsed;
            }
            break;
        default: break;
    }
}

GUIWindow* FindWindowUnderMouse(GUIState& state)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return nullptr;
    const InputEvent& event = state.GetEvent();
    if (list->modal != nullptr && GUIRectContains(list->modal->rect, event.mousePosition))
        return list->modal;
    for (GUIWindow* window : list->windows)
    {
        // SetMatrix adapts the mouse position of the event it is given, so each window is tested
        // with a copy and the real event stays as it was. The list runs front to back, which makes
        // the first hit the topmost window.
        InputEvent copy = event;
        state.clipState.SetMatrix(copy, window->matrix);
        if (GUIRectContains(window->rect, copy.mousePosition))
            return window;
    }
    return nullptr;
}

void BeginWindows(GUIState& state, bool setupClip, bool ignoreModal)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const GUIStateSnapshot snapshot(state);
    InputEvent& event = state.GetEvent();
    if (setupClip)
        state.clipState.BeginOnGUI(event);
    if (list->needsSort)
        SortWindows(*list);
    const bool modalApplies = !ignoreModal && list->modal != nullptr;
    GUIWindow* target = nullptr;
    bool run = true;
    switch (event.type)
    {
        case kEventMouseDown:
            // Focus is dropped first, so a press outside the windows leaves none focused.
            list->focusedWindowID = -1;
            target = modalApplies ? list->modal : FindWindowUnderMouse(state);
            if (target != nullptr)
            {
                // Depths start at 0 after a sort, so -1 puts the pressed window in front. With A,
                // B, C at 0, 1, 2, a press on C sorts to C, A, B and renumbers them 0, 1, 2.
                target->depth = -1;
                list->focusedWindowID = target->id;
                SortWindows(*list);
            }
            break;
        case kEventMouseUp:
        case kEventMouseMove:
        case kEventMouseDrag:
            if (modalApplies)
                target = list->modal;
            else if (state.processState->hotControl != 0)
                target = FindFocusedWindow(state);
            else
                target = FindWindowUnderMouse(state);
            break;
        case kEventScrollWheel:
        case kEventDragUpdated:
        case kEventDragPerform:
        case kEventDragExited: target = modalApplies ? list->modal : FindWindowUnderMouse(state); break;
        case kEventRepaint:
            // Nothing is painted yet; this decides whether the GUI drawn before EndWindows may
            // show hover effects. It may not if a window covers the mouse or a modal one is in
            // force.
            state.processState->hoverAllowed = !modalApplies && FindWindowUnderMouse(state) == nullptr;
            return;
        case kEventLayout:
            for (GUIWindow* window : list->windows)
                window->used = false;
            if (modalApplies)
                list->modal->used = false;
            run = false;
            break;
        default: target = modalApplies ? list->modal : FindFocusedWindow(state); break;
    }
    if (run && target != nullptr)
    {
        RunWindowFunction(state, *target);
        // Presses and scrolling that the modal window left unused are turned into ignored events,
        // so the GUI behind it does not react. Releases, moves and drags are swallowed just when
        // no control is hot, so a hot control elsewhere can still finish its drag. Key events pass
        // on unchanged.
        if (modalApplies)
        {
            const int type = state.GetEvent().type;
            const bool mouse = type == kEventMouseUp || type == kEventMouseMove || type == kEventMouseDrag;
            if (type == kEventMouseDown || type == kEventScrollWheel ||
                (mouse && state.processState->hotControl == 0))
                state.GetEvent().type = kEventIgnore;
        }
    }
    snapshot.Restore(state);
    if (setupClip)
        state.clipState.EndOnGUI(state.GetEvent());
}

void EndWindows(GUIState& state, bool ignoreModal)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const GUIStateSnapshot snapshot(state);
    // Read before any callback runs, since a callback can change the event's type and the release
    // of handles at the end depends on the original one.
    const int type = state.GetEvent().type;
    if (type == kEventRepaint)
    {
        GUIWindow* under = list->modal != nullptr ? list->modal : FindWindowUnderMouse(state);
        // Walks from the back to the front, so nearer windows paint over farther ones. Hover is
        // allowed for the topmost window under the mouse, and for none while a modal window
        // exists.
        for (auto it = list->windows.rbegin(); it != list->windows.rend(); ++it)
        {
            state.processState->hoverAllowed = *it == under && list->modal == nullptr;
            RunWindowFunction(state, **it);
        }
        state.processState->hoverAllowed = ignoreModal || list->modal == nullptr;
    }
    else if (type == kEventLayout)
    {
        const size_t before = list->windows.size();
        // The unused windows must remain intact at the end of the vector to be destroyed;
        // std::remove_if would not guarantee that. The stable form also keeps the front-to-back
        // order of the rest.
        auto unused = std::stable_partition(list->windows.begin(), list->windows.end(),
                                            [](const GUIWindow* window) { return window->used; });
        for (auto it = unused; it != list->windows.end(); ++it)
            DestroyWindow(*it);
        list->windows.erase(unused, list->windows.end());
        if (list->windows.size() != before)
            list->needsSort = true;
        // The focused window may just have been destroyed, so an ID that matches neither a listed
        // window nor the modal one is reset.
        if (FindWindow(*list, list->focusedWindowID) == nullptr &&
            !(list->modal != nullptr && list->modal->id == list->focusedWindowID))
            list->focusedWindowID = -1;
        if (!ignoreModal && list->modal != nullptr && !list->modal->used)
        {
            DestroyWindow(list->modal);
            list->modal = nullptr;
        }
        if (list->needsSort)
            SortWindows(*list);
        if (!ignoreModal && list->modal != nullptr)
            RunWindowFunction(state, *list->modal);
        // The size is read again on each turn and the window fetched by index, so a callback that
        // appends a window does not break the loop.
        for (size_t i = 0; i < list->windows.size(); ++i)
            RunWindowFunction(state, *list->windows[i]);
    }
    snapshot.Restore(state);
    // Layout keeps the handles, because BeginWindows of the following event needs them before
    // DoWindow is called again. With a modal window in force they are kept too, and
    // RepaintModalWindow releases them after its turn.
    if (type != kEventLayout && (ignoreModal || list->modal == nullptr))
        ReleaseWindowHandles(*list);
}

void RepaintModalWindow(GUIState& state)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const int type = state.GetEvent().type;
    if (type == kEventRepaint)
    {
        state.processState->hoverAllowed = true;
        if (list->modal != nullptr)
            RunWindowFunction(state, *list->modal);
    }
    if (type != kEventLayout)
        ReleaseWindowHandles(*list);
}

// While a modal window exists, focus can go to it alone. The ID is not checked here; a layout pass
// resets one that matches no window.
void FocusWindow(GUIState& state, int id)
{
    GUIWindowList* list = state.windows;
    if (list != nullptr && (list->modal == nullptr || list->modal->id == id))
        list->focusedWindowID = id;
}

// Starts from 0 and goes one below the lowest depth, so two calls before the next sort give -1 and
// then -2, and the later call ends up in front. The modal window is not searched, as it has no
// place in this order.
void BringWindowToFront(GUIState& state, int id)
{
    GUIWindowList* list = state.windows;
    GUIWindow* window = list != nullptr ? FindWindow(*list, id) : nullptr;
    if (window == nullptr)
        return;
    int lowest = 0;
    for (const GUIWindow* other : list->windows)
        lowest = std::min(lowest, other->depth);
    window->depth = lowest - 1;
    list->needsSort = true;
}

void BringWindowToBack(GUIState& state, int id)
{
    GUIWindowList* list = state.windows;
    GUIWindow* window = list != nullptr ? FindWindow(*list, id) : nullptr;
    if (window == nullptr)
        return;
    int highest = 0;
    for (const GUIWindow* other : list->windows)
        highest = std::max(highest, other->depth);
    // One past the highest depth places the window last after the next sort, so it is painted
    // first.
    window->depth = highest + 1;
    list->needsSort = true;
}

void MoveWindow(GUIState& state, int id, const Rectf& rect)
{
    GUIWindow* window = state.windows != nullptr ? FindWindowOrModal(*state.windows, id) : nullptr;
    // An unchanged rectangle must not set moved, or the next DoWindow would disregard the
    // rectangle its caller passes.
    if (window != nullptr && window->rect != rect)
    {
        window->rect = rect;
        window->moved = true;
    }
}

Rectf GetWindowRect(const GUIState& state, int id)
{
    const GUIWindow* window = state.windows != nullptr ? FindWindowOrModal(*state.windows, id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0, 0, 0, 0);
}

Rectf GetWindowsBounds(const GUIState& state)
{
    const GUIWindowList* list = state.windows;
    if (list == nullptr)
        return Rectf(0, 0, 0, 0);
    const float big = std::numeric_limits<float>::max();
    Rectf bounds(big, big, -big, -big);
    const auto extend = [&bounds](const GUIWindow& window) {
        const Rectf& r = window.rect;
        const float x = std::min(bounds.x, r.x);
        const float right = std::max(bounds.x + bounds.width, r.x + r.width);
        const float y = std::min(bounds.y, r.y);
        const float bottom = std::max(bounds.y + bounds.height, r.y + r.height);
        bounds = Rectf(x, y, right - x, bottom - y);
    };
    for (const GUIWindow* window : list->windows)
        extend(*window);
    if (list->modal != nullptr)
        extend(*list->modal);
    return bounds;
}

GUIWindow* FindFocusedWindow(const GUIState& state)
{
    const GUIWindowList* list = state.windows;
    return list != nullptr ? FindWindowOrModal(*list, list->focusedWindowID) : nullptr;
}

bool HasModalWindow(const GUIState& state)
{
    return state.windows != nullptr && state.windows->modal != nullptr;
}

// The windows themselves survive with their rectangle, depth and ID list. They just cannot run
// until DoWindow supplies a function again.
void ReleaseWindowHandles(GUIWindowList& list)
{
    for (GUIWindow* window : list.windows)
        window->ReleaseHandles();
    if (list.modal != nullptr)
        list.modal->ReleaseHandles();
}
