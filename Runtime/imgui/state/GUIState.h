#pragma once
// The immediate-mode GUI's one native state: the event being processed, the
// tint colours, the enabled, changed and depth values of the running body,
// the tooltips, the keyboard control, the control-ID list of the body or
// window whose code runs, the names given to controls, the clip stack and
// whether the GUI used the mouse. Controls have no objects: a control is an
// ID handed out anew on every pass, matched from pass to pass by the order
// of the hints asked for, so a layout pass and the pass after it agree.
// Main thread.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/imgui/clip/GUIClipState.h"
#include "Runtime/player/input/InputEvent.h"
#include "Runtime/text/unicode/UTF16String.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct GUIWindowList;
class GUIState;

/// What outlives every state: the ID counter, the control holding the mouse.
struct GUIProcessState
{
    /// Every new and every permanent control ID comes from here.
    int nextControlID = 1;
    int hotControl = 0;
    /// Controls drawn now may show the hover look (the window passes write it).
    bool hoverAllowed = true;
};
/// Made on first use and never freed.
GUIProcessState& GetGUIProcessState();

struct IDListEntry
{
    int hint;
    int id;
};

/// The IDs of one behaviour's or window's GUI code, in the order first asked
/// for, and the keyboard-focusable controls of the current key-down pass.
class IDList
{
public:
    enum TabState
    {
        kLookingForFocus = 1,
        kFoundFocus = 2,
        kRecordedNext = 3,
    };

    IDList() : entries(kMemDynamicArray) {}
    /// A new pass: the entries stay, matching starts over.
    void BeginOnGUI();
    /// The ID for the next control of this hint; -1 on a used event.
    int GetNext(GUIState& state, int hint, int focusType);

    int tabState = kLookingForFocus;
    int firstKeyboardControl = -1;
    int lastKeyboardControl = -1;
    int previousKeyboardControl = -1;
    int nextKeyboardControl = -1;
    bool hasKeyboardFocus = false;
    dynamic_array<IDListEntry> entries;
    size_t position = 0;
};

struct NamedControl
{
    int controlID;
    /// -1 outside a window.
    int windowID;
};
using NamedControlMap = std::map<std::string, NamedControl>;

class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    /// A behaviour's or window's body starts: colours white, enabled, not
    /// changed, depth 1, the list restarted.
    void BeginOnGUI(IDList& idList);
    /// Drops the next control name and the tooltips; no list is current.
    void EndOnGUI();
    /// Makes the managed master event current (its record becomes the state's
    /// event), then copies the event into it.
    void SetEvent(const InputEvent& event);
    InputEvent& GetEvent() { return *event; }
    const InputEvent& GetEvent() const { return *event; }
    /// The record the state's event is (null: the state's own).
    void SetNativeEvent(InputEvent* record);
    /// Points back at the state's own record when the state's event is
    /// record (a managed event's record that is going away).
    void ForgetEventRecord(const InputEvent* record);

    int GetControlID(int hint, int focusType);
    void SetNextControlName(const std::string& name);
    std::string GetNameOfFocusedControl() const;
    void FocusControl(const std::string& name);
    /// Moves keyboard focus over the lists in order; 0 when nothing takes it.
    void CycleKeyboardFocus(const std::vector<IDList*>& lists, bool forward);

    void SetMouseTooltip(const UTF16String& tooltip);
    void SetKeyboardTooltip(const UTF16String& tooltip);
    /// Both tooltips.
    void SetTooltips(const UTF16String& tooltip);
    const UTF16String* GetMouseTooltip() const { return mouseTooltip.get(); }
    const UTF16String* GetKeyboardTooltip() const { return keyboardTooltip.get(); }

    int keyboardControl = 0;
    /// Lent by the GUI manager for one dispatch; made on first name.
    NamedControlMap* namedControls = nullptr;
    /// Lent by the GUI manager for one dispatch; made by the first window.
    GUIWindowList* windows = nullptr;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf backgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf contentColor = ColorRGBAf(1, 1, 1, 1);
    bool enabled = true;
    bool changed = false;
    int depth = 0;
    bool showKeyboardFocus = true;
    bool hasNextControlName = false;
    std::string nextControlName;
    std::unique_ptr<UTF16String> mouseTooltip;
    std::unique_ptr<UTF16String> keyboardTooltip;
    IDList* currentIDList = nullptr;
    GUIClipState clipState;
    bool mouseUsed = false;
    GUIProcessState* processState;
    int onGUIDepth = 0;

private:
    void RegisterName(int controlID);

    /// The state's own record; the managed master event's record takes its
    /// place once scripts run, and only this one is the state's to free.
    InputEvent m_OwnEvent;
    InputEvent* event;
};

/// Null before InitializeGUIState and after CleanupGUIState.
GUIState* GetGUIState();
void InitializeGUIState();
void CleanupGUIState();
/// An ID no list holds, so it never repeats.
int GetPermanentControlID();
