/*
 * Delivers GUI events to the listening scripts and to the windows. Queued events and the repaint
 * both end in DoGUIEvent, which lends the kept keyboard state to the shared GUIState, runs the
 * layout pass, sorts the listeners by depth, runs the event itself and takes the state back.
 * Scripts are reached through a replaceable table of function pointers. Since a script may remove
 * or destroy another while it runs, listeners are held between passes as instance IDs and looked
 * up again before they are called.
 */
#include "Runtime/imgui/manager/GUIManager.h"

#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/StableSort.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/imgui/clip/GUIClipState.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/windows/GUIWindows.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>

namespace
{
constexpr int kTab = 9;
constexpr int kBackTab = 25;
constexpr int kShiftModifier = 1;
// Where the mouse is before the first touch and while the cursor is locked:
// off every control.
const Vector2f kMouseAway(-10000.0f, -10000.0f);

GUIManager* g_Manager = nullptr;
GUIListenerCalls g_Calls;

ListNode& NodeOf(ListLinks& links)
{
    // Valid only for the links of a listener. A list head is a bare ListLinks, so a loop must
    // compare with the head before it casts.
    return static_cast<ListNode&>(links);
}

bool DoGUI(Behaviour& listener, int layoutType, int skinMode)
{
    return g_Calls.doGUI != nullptr && g_Calls.doGUI(listener, layoutType, skinMode);
}

bool UsesLayout(Behaviour& listener)
{
    // Without the callback a listener counts as using layout and so takes part in the layout pass
    // and the sorting.
    return g_Calls.useGUILayout == nullptr || g_Calls.useGUILayout(listener);
}

float SecondsSinceStartup()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetSecondsSinceStartup()) : 0.0f;
}

// A listener of the dispatch, unless it was destroyed or left the GUI's
// list since the dispatch began.
Behaviour* ListenerOf(int instanceID)
{
    // The exclusive listener is looked up here too, so isListening must also accept it or it is
    // not called.
    Behaviour* listener = PPtr<Behaviour>::FromInstanceID(instanceID).Resolve();
    return listener != nullptr && g_Calls.isListening != nullptr && g_Calls.isListening(*listener) ? listener
                                                                                                     : nullptr;
}

// Appends links at the end of the list whose head is head.
void LinkAtEnd(ListLinks& head, ListLinks& links)
{
    // The old tail is read before head.m_Prev is overwritten. In an empty list the head is its own
    // tail, so the same four steps work. The links must not be in another list, whose neighbours
    // would keep pointing at them.
    links.m_Prev = head.m_Prev;
    links.m_Next = &head;
    head.m_Prev->m_Next = &links;
    head.m_Prev = &links;
}
} // namespace

GUIKeyboardState::~GUIKeyboardState()
{
    // During a dispatch both pointers are on loan to the GUI state and null here, so they have one
    // owner at a time.
    DestroyGUIWindowList(windows);
    VELTO_DELETE(namedControls, kMemDefault);
}

void GUIManager::SetListenerCalls(const GUIListenerCalls& calls)
{
    g_Calls = calls;
}

GUIManager::GUIManager()
{
    // An empty list is a head linked to itself, which is what HasListeners tests.
    m_Listeners.m_Prev = m_Listeners.m_Next = &m_Listeners;
    m_LastEvent.mousePosition = kMouseAway;
}

GUIManager::~GUIManager()
{
    // The nodes are only unlinked, not destroyed; otherwise they would keep pointers to a head
    // that no longer exists.
    while (m_Listeners.m_Next != &m_Listeners)
        m_Listeners.m_Next->RemoveFromList();
}

void GUIManager::AddGUIListener(ListNode& node)
{
    // Adding a node that is already listed moves it to the end instead of linking it twice.
    node.RemoveFromList();
    LinkAtEnd(m_Listeners, node);
}

void GUIManager::ProcessQueuedEvents()
{
    const GUIEventQueue& queue = GetGUIEventQueue();
    if (queue.GetSize() == 0)
        return;
    // Taken before the dispatches, which may pop events. Mouse moves count here although they are
    // skipped below, so the repaint still gets the newest mouse position.
    m_LastEvent = queue.GetEvent(queue.GetSize() - 1);
    // Listeners may pop events while they run: walk by index.
    for (size_t i = 0; i < GetGUIEventQueue().GetSize(); ++i)
    {
        // A copy, because a listener that pops events could invalidate a reference into the queue.
        const InputEvent event = GetGUIEventQueue().GetEvent(i);
        if (event.type == kEventMouseMove)
            continue;
        if (event.type == kEventMouseDown || event.type == kEventMouseUp || event.type == kEventKeyDown)
            m_LastInputEventTime = SecondsSinceStartup();
        DoGUIEvent(event, true);
    }
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerPtr())
        input->m_TextFieldInput = false;
    InputEvent repaint = m_LastEvent;
    repaint.type = kEventRepaint;
    // The repaint's controls draw in as few draws as their order allows.
    BeginGUIDrawBatch();
    DoGUIEvent(repaint, false);
    EndGUIDrawBatch();
}

void GUIManager::LendKeyboardState(GUIState& state)
{
    state.keyboardControl = m_KeyboardState.keyboardControl;
    state.namedControls = m_KeyboardState.namedControls;
    state.windows = m_KeyboardState.windows;
    state.showKeyboardFocus = m_KeyboardState.showKeyboardFocus;
    // The pointers are moved, not shared: leaving them here as well would let both sides free or
    // replace the same objects.
    m_KeyboardState.namedControls = nullptr;
    m_KeyboardState.windows = nullptr;
}

void GUIManager::TakeKeyboardStateBack(GUIState& state)
{
    m_KeyboardState.keyboardControl = state.keyboardControl;
    m_KeyboardState.namedControls = state.namedControls;
    m_KeyboardState.windows = state.windows;
    m_KeyboardState.showKeyboardFocus = state.showKeyboardFocus;
    state.namedControls = nullptr;
    state.windows = nullptr;
    if (m_KeyboardState.windows != nullptr)
        ReleaseWindowHandles(*m_KeyboardState.windows);
}

void GUIManager::DoGUIEvent(const InputEvent& source, bool inputMode)
{
    GUIState* statePtr = GetGUIState();
    if (statePtr == nullptr)
        return;
    GUIState& state = *statePtr;
    state.SetEvent(source);
    Behaviour* exclusive = g_Calls.findExclusiveListener != nullptr ? g_Calls.findExclusiveListener() : nullptr;
    if (!HasListeners() && exclusive == nullptr)
    {
        m_MouseUsed = false;
        return;
    }
    // From here on, each path must reach TakeKeyboardStateBack. A return in between would leave
    // the windows and names in the state, and the next loan would overwrite them with null.
    LendKeyboardState(state);
    if (ScreenManager* screen = GetScreenManagerPtr(); screen != nullptr && screen->GetLockCursor())
        state.GetEvent().mousePosition = kMouseAway;

    // The type and the tab direction are read now, because the layout pass replaces the type and a
    // listener may mark the event as used. Tab with shift gives -1, without it 1.
    const int savedType = state.GetEvent().type;
    int tabDirection = 0;
    if (savedType == kEventKeyDown &&
        (state.GetEvent().character == kTab || state.GetEvent().character == kBackTab))
        tabDirection = (state.GetEvent().modifiers & kShiftModifier) != 0 ? -1 : 1;

    // The nodes wait in a list of their own and go back one by one before
    // their turn, so a listener that leaves meanwhile is not visited and one
    // that joins waits for the next dispatch.
    m_CallList.clear();
    bool used = false;
    ListLinks pending;
    pending.m_Prev = pending.m_Next = &pending;
    // With an exclusive listener the pending list stays empty, so the ordinary listeners are
    // neither called nor moved.
    if (exclusive != nullptr)
        m_CallList.push_back(exclusive->GetInstanceID());
    else if (m_Listeners.m_Next != &m_Listeners)
    {
        pending.m_Next = m_Listeners.m_Next;
        pending.m_Prev = m_Listeners.m_Prev;
        pending.m_Next->m_Prev = &pending;
        pending.m_Prev->m_Next = &pending;
        m_Listeners.m_Prev = m_Listeners.m_Next = &m_Listeners;
    }
    while (pending.m_Next != &pending)
    {
        // Nodes return in their old order, but one that joins while the first runs lands right
        // behind it: with A, B and C listed and D added by A, the list becomes A, D, B, C.
        ListLinks* links = pending.m_Next;
        links->RemoveFromList();
        LinkAtEnd(m_Listeners, *links);
        Behaviour* listener = NodeOf(*links).GetBehaviour();
        // Listeners without layout get the real event here, ahead of the layout pass and until one
        // uses it. They are not sorted by depth, and on a repaint they draw before the sorted
        // ones.
        if (UsesLayout(*listener))
            m_CallList.push_back(listener->GetInstanceID());
        else if (!used)
            used = DoGUI(*listener, 0, 0);
    }

    // Asked once, so the later passes of this dispatch agree even if a script opens or closes a
    // modal window meanwhile.
    const bool hasModal = HasModalWindow(state);
    m_SortedListeners.clear();
    if (!m_CallList.empty())
    {
        state.GetEvent().type = kEventLayout;
        BeginWindows(state, true, !hasModal);
        for (int instanceID : m_CallList)
        {
            Behaviour* listener = ListenerOf(instanceID);
            if (listener == nullptr)
                continue;
            DoGUI(*listener, 1, 0);
            // The depth must be read right after the listener's run, before the next listener can
            // change it.
            m_SortedListeners.push_back(Record{state.depth, instanceID});
        }
        state.clipState.BeginOnGUI(state.GetEvent());
        EndWindows(state, !hasModal);
        state.clipState.EndOnGUI(state.GetEvent());
        // Lower depth is nearer the front, and the stable sort keeps call order for equal depths.
        // A, B, C with depths 1, 0, 1 become B, A, C: input asks B first, while the repaint draws
        // C, A, B and leaves B on top.
        StableSort(m_SortedListeners.begin(), m_SortedListeners.end(),
                   [](const Record& a, const Record& b) { return a.depth < b.depth; });
        state.GetEvent().type = savedType;
    }

    const size_t count = m_SortedListeners.size();
    if (inputMode)
    {
        // Mouse use carries over from the previous dispatch, so it stays set across queued events
        // until a repaint clears it.
        state.mouseUsed = m_MouseUsed;
        bool windowsBegun = false;
        for (size_t i = 0; i < count && !used; ++i)
        {
            const Record& record = m_SortedListeners[i];
            // The windows' turn comes with the first listener of depth 1 or more, or else with the
            // last one. For depths -1, 0, 2 that is the third, and if an earlier listener uses the
            // event the windows are not begun. A modal window moves the turn to the first
            // listener.
            const bool beginNow = !windowsBegun && (hasModal || i + 1 == count || record.depth >= 1);
            if (beginNow)
                BeginWindows(state, true, !hasModal);
            if (Behaviour* listener = ListenerOf(record.instanceID))
                used = DoGUI(*listener, 1, 0);
            if (beginNow)
            {
                EndWindows(state, !hasModal);
                windowsBegun = true;
            }
        }
        // A press that no listener reported as used takes the keyboard focus from the control that
        // had it.
        if (savedType == kEventMouseDown && !used)
            state.keyboardControl = 0;
        if (savedType == kEventMouseDown || savedType == kEventMouseUp)
            state.mouseUsed = state.mouseUsed || used;
    }
    else
    {
        state.mouseUsed = false;
        m_MouseUsed = false;
        BeginWindows(state, true, !hasModal);
        bool windowsDrawn = false;
        for (size_t back = count; back > 0; --back)
        {
            const Record& record = m_SortedListeners[back - 1];
            if (Behaviour* listener = ListenerOf(record.instanceID))
                DoGUI(*listener, 1, 0);
            const bool last = back == 1;
            // The windows are drawn between the listeners of depth 1 or more and those of 0 or
            // less. For sorted depths -1, 0, 2, the listener at 2 draws first, then the windows,
            // then 0 and -1 over them. If none is 0 or less, the windows follow the last listener.
            if (!windowsDrawn && (last || m_SortedListeners[back - 2].depth <= 0))
            {
                state.clipState.BeginOnGUI(state.GetEvent());
                EndWindows(state, !hasModal);
                state.clipState.EndOnGUI(state.GetEvent());
                windowsDrawn = true;
            }
        }
        // The modal window is drawn after the listeners and the other windows, so it covers them.
        if (hasModal)
        {
            state.clipState.BeginOnGUI(state.GetEvent());
            RepaintModalWindow(state);
            state.clipState.EndOnGUI(state.GetEvent());
        }
    }

    // Tab moves the focus only if no listener used the key itself. A focused window confines the
    // cycle to its own controls; otherwise it runs through the listeners' ID lists from front to
    // back.
    if (tabDirection != 0 && !used && count != 0)
    {
        std::vector<IDList*>& lists = m_FocusLists;
        lists.clear();
        if (GUIWindow* focused = FindFocusedWindow(state))
            lists.push_back(&focused->idList);
        else if (g_Calls.getIDList != nullptr)
        {
            for (const Record& record : m_SortedListeners)
            {
                if (Behaviour* listener = ListenerOf(record.instanceID))
                    lists.push_back(&g_Calls.getIDList(*listener));
            }
        }
        if (!lists.empty())
            state.CycleKeyboardFocus(lists, tabDirection > 0);
    }

    TakeKeyboardStateBack(state);
    m_MouseUsed = state.mouseUsed;
}

GUIManager* GetGUIManagerPtr()
{
    return g_Manager;
}

void CreateGUIManager()
{
    if (g_Manager == nullptr)
        g_Manager = VELTO_NEW(GUIManager, kMemDefault)();
    // Runs even when the manager already exists.
    InitializeGUIState();
}

void DestroyGUIManager()
{
    // The GUI state goes first, the reverse of the order of creation.
    CleanupGUIState();
    VELTO_DELETE(g_Manager, kMemDefault);
    g_Manager = nullptr;
}
