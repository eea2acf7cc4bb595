#pragma once
// GUI windows: movable rectangles whose contents come from a script's
// window function. Scripts declare windows on every pass; the GUI manager
// runs the functions at its own times (all in the layout pass, the one an
// input event concerns, all back to front on the repaint). A click brings a
// window to the front and focuses it; one window may be modal and then
// takes all mouse input. The managed references a declaration takes are
// dropped after each dispatch. Main thread.

#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/state/GUIState.h"

#include <vector>

struct GUIWindow
{
    int id = 0;
    IDList idList;
    Rectf rect = Rectf(0, 0, 0, 0);
    /// Lower is in front; -1 for a new or clicked window until sorted.
    int depth = -1;
    GUIContent title;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    ScriptingObjectHandle function;
    ScriptingObjectHandle skin;
    ScriptingObjectHandle style;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf backgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf contentColor = ColorRGBAf(1, 1, 1, 1);
    Matrix4x4f matrix = Matrix4x4f::identity;
    bool enabled = true;

    void ReleaseHandles();
    /// Runs the window's function with the state it was declared with.
    void OnGUI(GUIState& state);
};

struct GUIWindowList
{
    GUIWindowList() = default;
    ~GUIWindowList();
    GUIWindowList(const GUIWindowList&) = delete;
    GUIWindowList& operator=(const GUIWindowList&) = delete;

    /// Sorted by depth while needsSort is false.
    std::vector<GUIWindow*> windows;
    int focusedWindowID = -1;
    bool needsSort = false;
    /// The window whose function runs.
    GUIWindow* current = nullptr;
    /// Not in windows.
    GUIWindow* modal = nullptr;
};

void DestroyGUIWindowList(GUIWindowList* list);

/// Declares a window (function, skin, style managed; style also as record
/// for drawing) and answers its rectangle now.
Rectf DoWindow(GUIState& state, int id, const Rectf& rect, MonoObject* function, const GUIContent& title,
               MonoObject* style, MonoObject* skin, bool forceRect, bool isModal);
void DragWindow(GUIState& state, const Rectf& dragRect);
void BeginWindows(GUIState& state, bool setupClip, bool ignoreModal);
void EndWindows(GUIState& state, bool ignoreModal);
void RepaintModalWindow(GUIState& state);
void FocusWindow(GUIState& state, int id);
void BringWindowToFront(GUIState& state, int id);
void BringWindowToBack(GUIState& state, int id);
void MoveWindow(GUIState& state, int id, const Rectf& rect);
Rectf GetWindowRect(const GUIState& state, int id);
Rectf GetWindowsBounds(const GUIState& state);
GUIWindow* FindFocusedWindow(const GUIState& state);
GUIWindow* FindWindowUnderMouse(GUIState& state);
bool HasModalWindow(const GUIState& state);
void ReleaseWindowHandles(GUIWindowList& list);
