#pragma once
// The scripts with GUI code and the dispatch of each GUI event to them. An
// event runs in two passes: a layout pass, which runs every script once
// with the layout type and records the depth each asked for, then the
// event pass proper, front to back for input (stopping at the first script
// that uses the event) and back to front for the repaint, with the windows
// woven in at their place. Between dispatches the manager keeps the
// keyboard control, the windows, the control names and the last event of
// the frame (the repaint's template). Main thread.

#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/player/input/InputEvent.h"

#include <vector>

class Behaviour;

/// What the manager asks of a listener; the script behaviours by default.
struct GUIListenerCalls
{
    /// Runs the listener's GUI body; true when the event was used.
    bool (*doGUI)(Behaviour& listener, int layoutType, int skinMode) = nullptr;
    /// The listener's ID list, made on first request.
    IDList& (*getIDList)(Behaviour& listener) = nullptr;
    bool (*useGUILayout)(Behaviour& listener) = nullptr;
    /// The listener's node is still in a GUI manager's list.
    bool (*isListening)(Behaviour& listener) = nullptr;
    /// The behaviour that alone receives the event while it exists (the
    /// authorization dialog of a pending request); null when there is none.
    /// Asked once at the start of every dispatch.
    Behaviour* (*findExclusiveListener)() = nullptr;
};

struct GUIKeyboardState
{
    GUIKeyboardState() = default;
    ~GUIKeyboardState();
    GUIKeyboardState(const GUIKeyboardState&) = delete;
    GUIKeyboardState& operator=(const GUIKeyboardState&) = delete;

    int keyboardControl = 0;
    bool showKeyboardFocus = true;
    GUIWindowList* windows = nullptr;
    NamedControlMap* namedControls = nullptr;
};

class GUIManager
{
public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    /// Appends the node (unlinking it first).
    void AddGUIListener(ListNode& node);
    /// The frame's queued events, each a dispatch with input mode; type 2
    /// is skipped.
    void ProcessQueuedEvents();
    /// A repaint dispatch from the frame's last event.
    void Repaint();
    void DoGUIEvent(const InputEvent& event, bool inputMode);

    float GetLastInputEventTime() const { return m_LastInputEventTime; }
    void SetDidGUIWindowsEatLastEvent(bool eat) { m_DidGUIWindowsEatLastEvent = eat; }
    bool GetDidGUIWindowsEatLastEvent() const { return m_DidGUIWindowsEatLastEvent; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    bool HasListeners() const { return m_Listeners.m_Next != &m_Listeners; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    const GUIKeyboardState& GetKeyboardState() const { return m_KeyboardState; }

    /// The listener calls of every manager (the script behaviours' unless set).
    static void SetListenerCalls(const GUIListenerCalls& calls);

private:
    /// Listeners are kept by instance ID: one may destroy another while it runs.
    struct Record
    {
        int depth;
        int instanceID;
    };

    void LendKeyboardState(GUIState& state);
    void TakeKeyboardStateBack(GUIState& state);

    ListLinks m_Listeners;
    bool m_MouseUsed = false;
    bool m_DidGUIWindowsEatLastEvent = false;
    std::vector<Record> m_SortedListeners;
    std::vector<int> m_CallList;
    std::vector<IDList*> m_FocusLists;
    float m_LastInputEventTime = 0.0f;
    InputEvent m_LastEvent;
    GUIKeyboardState m_KeyboardState;
};

/// Null before CreateGUIManager and after DestroyGUIManager.
GUIManager* GetGUIManagerPtr();
/// The manager, then the GUI state.
void CreateGUIManager();
void DestroyGUIManager();
