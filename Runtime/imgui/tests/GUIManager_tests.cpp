// The dispatch over listeners: the layout pass and the depth order, input
// front to back until used, the repaint back to front, listeners without
// layout, the keyboard control after clicks and Tab, and listeners that
// destroy one another; and the native button and toggle on those events.

#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/controls/GUIControls.h"
#include "Runtime/imgui/manager/GUIManager.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/windows/GUIWindows.h"
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/tests/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// A stand-in for a script with GUI code: its node, ID list and body.
struct Listener
{
    // The list node is built with the behaviour as its owner, which links an entry in the
    // manager's list to the object handed to the callbacks.
    explicit Listener(TestBehaviour* owner) : behaviour(owner), node(owner) {}

    TestBehaviour* behaviour;
    ListNode node;
    IDList ids;
    bool layout = true;
    int depth = 1;
    std::function<void(GUIState&)> body;
};

// The callbacks receive only a Behaviour, so its instance ID is the key back to the test's
// Listener. The pointers are borrowed from the fixture, and Forget must erase an entry before its
// Listener goes away.
std::map<int, Listener*>& Listeners()
{
    static std::map<int, Listener*> listeners;
    return listeners;
}

// One entry for each body run, in call order: label, colon, event type, and "!" when the layout
// type was 0. In the expected lists 8 is layout, 0 a press, 1 a release and 7 a repaint.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A listener that was already forgotten makes at() throw, so a late call by the manager cannot
// pass unnoticed.
Listener& Of(Behaviour& behaviour)
{
    return *Listeners().at(behaviour.GetInstanceID());
}

// Plays the part of a script's GUI call. The clip stack opens first and closes last, around the ID
// list and the body, and the result tells the manager whether the event was used up.
bool RunBody(Behaviour& behaviour, int layoutType, int)
{
    Listener& listener = Of(behaviour);
    GUIState& state = *GetGUIState();
    state.clipState.BeginOnGUI(state.GetEvent());
    state.BeginOnGUI(listener.ids);
    // The depth is set anew in each run, as a script would do it, so the manager can learn it from
    // the layout pass and order the listeners for the real event.
    state.depth = listener.depth;
    // Logged before the body runs, so an event the body uses up still appears with its original
    // type.
    Log().push_back(listener.behaviour->m_Label + ":" + std::to_string(state.GetEvent().type) +
                    (layoutType == 0 ? "!" : ""));
    if (listener.body)
        listener.body(state);
    state.EndOnGUI();
    state.clipState.EndOnGUI(state.GetEvent());
    return state.GetEvent().type == kEventUsed;
}

class GUIManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callbacks are installed before the manager is created. The log and the hot control
        // outlive a single test, so both are reset here or one test's leftovers would show in the
        // next.
        GUIListenerCalls calls;
        calls.doGUI = &RunBody;
        calls.getIDList = [](Behaviour& behaviour) -> IDList& { return Of(behaviour).ids; };
        calls.useGUILayout = [](Behaviour& behaviour) { return Of(behaviour).layout; };
        calls.isListening = [](Behaviour& behaviour) { return Of(behaviour).node.IsInList(); };
        GUIManager::SetListenerCalls(calls);
        CreateGUIManager();
        Log().clear();
        GetGUIProcessState().hotControl = 0;
    }
    void TearDown() override
    {
        // The manager goes first, while the listeners and their nodes still exist; the callbacks
        // are cleared last, since destroying the listeners may still need them.
        DestroyGUIManager();
        for (auto& listener : m_Listeners)
            Forget(*listener);
        m_Listeners.clear();
        GUIManager::SetListenerCalls(GUIListenerCalls());
    }

    Listener& Add(const std::string& label, int depth = 1)
    {
        TestBehaviour* behaviour = ProduceObject<TestBehaviour>(0, kMemBaseObject);
        behaviour->m_Label = label;
        // Each Listener has its own allocation, so the references that tests hold and the pointers
        // in the map stay valid when the vector grows.
        m_Listeners.push_back(std::make_unique<Listener>(behaviour));
        Listener& listener = *m_Listeners.back();
        listener.depth = depth;
        // Entered in the map before it is registered, so a callback for it can already be
        // answered.
        Listeners()[behaviour->GetInstanceID()] = &listener;
        GetGUIManagerPtr()->AddGUIListener(listener.node);
        return listener;
    }

    void Forget(Listener& listener)
    {
        // A test may have forgotten this listener itself, and TearDown then comes by a second
        // time; the null behaviour marks that case.
        if (listener.behaviour == nullptr)
            return;
        // The ID is read and the node unlinked while the behaviour is still alive; destroying it
        // first would leave both steps working on a freed object.
        Listeners().erase(listener.behaviour->GetInstanceID());
        listener.node.RemoveFromList();
        DestroyObjectAndFree(listener.behaviour);
        listener.behaviour = nullptr;
    }

    static InputEvent Event(int type, float x = 10, float y = 10)
    {
        InputEvent event;
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.pressure = 1.0f;
        event.clickCount = 1;
        return event;
    }

    void Dispatch(int type, float x = 10, float y = 10)
    {
        GetGUIManagerPtr()->DoGUIEvent(Event(type, x, y), type != kEventRepaint);
    }

    std::vector<std::unique_ptr<Listener>> m_Listeners;
};

TEST_F(GUIManagerTest, LayoutFirstThenInputFrontToBackUntilUsedAndRepaintBackToFront)
{
    Add("back", 2);
    Listener& front = Add("front", 0);
    Add("middle", 1);
    // Only the press is used up, so the release sent afterwards reaches all three listeners and
    // shows the full order.
    front.body = [](GUIState& state) {
        if (state.GetEvent().type == kEventMouseDown)
            state.GetEvent().type = kEventUsed;
    };
    Dispatch(kEventMouseDown);
    // The layout pass runs in order of registration because the depths are not sorted yet. The
    // press then goes to depth 0 first and gets no further.
    EXPECT_EQ(Log(), (std::vector<std::string>{"back:8", "front:8", "middle:8", "front:0"}))
        << "the front one uses the press and the event stops there";
    Log().clear();
    Dispatch(kEventMouseUp);
    EXPECT_EQ(Log(), (std::vector<std::string>{"back:8", "front:8", "middle:8", "front:1", "middle:1", "back:1"}));
    Log().clear();
    Dispatch(kEventRepaint);
    EXPECT_EQ(Log(), (std::vector<std::string>{"back:8", "front:8", "middle:8", "back:7", "middle:7", "front:7"}));
}

TEST_F(GUIManagerTest, EqualDepthsKeepTheOrderOfRegistration)
{
    Add("first");
    Add("second");
    Dispatch(kEventMouseUp);
    EXPECT_EQ(Log(), (std::vector<std::string>{"first:8", "second:8", "first:1", "second:1"}));
    Log().clear();
    Dispatch(kEventRepaint);
    // The repaint is the exact reverse of the input order, so the listener drawn on top is also
    // the first to be offered a click.
    EXPECT_EQ(Log(), (std::vector<std::string>{"first:8", "second:8", "second:7", "first:7"}))
        << "the one registered first is drawn last, on top";
}

TEST_F(GUIManagerTest, AListenerWithoutLayoutRunsOnceBeforeEverything)
{
    Add("layout");
    Listener& plain = Add("plain");
    plain.layout = false;
    Dispatch(kEventMouseUp);
    // The plain listener has no layout entry; its single run, marked "!", comes even before the
    // layout pass of the others.
    EXPECT_EQ(Log(), (std::vector<std::string>{"plain:1!", "layout:8", "layout:1"}));
}

// The exclusive listener the calls name (the authorization dialog while a
// request is pending), or none.
Behaviour* g_Exclusive = nullptr;

TEST_F(GUIManagerTest, WhileAnExclusiveListenerExistsOnlyItGetsTheEvents)
{
    GUIListenerCalls calls;
    calls.doGUI = &RunBody;
    calls.getIDList = [](Behaviour& behaviour) -> IDList& { return Of(behaviour).ids; };
    calls.useGUILayout = [](Behaviour& behaviour) { return Of(behaviour).layout; };
    calls.isListening = [](Behaviour& behaviour) { return Of(behaviour).node.IsInList(); };
    // The callback reads the global at each call, so the test can end the exclusive state later
    // without installing the callbacks again.
    calls.findExclusiveListener = [] { return g_Exclusive; };
    GUIManager::SetListenerCalls(calls);
    Add("script", 0);
    Listener& plain = Add("plain");
    plain.layout = false;
    Listener& dialog = Add("dialog");
    g_Exclusive = dialog.behaviour;
    Dispatch(kEventMouseDown);
    Dispatch(kEventRepaint);
    EXPECT_EQ(Log(), (std::vector<std::string>{"dialog:8", "dialog:0", "dialog:8", "dialog:7"}))
        << "neither the script in front nor the one without layout runs";
    Log().clear();
    // Clearing this also matters for later tests, as the dialog's behaviour is destroyed in
    // TearDown and the global would keep pointing at it.
    g_Exclusive = nullptr;
    Dispatch(kEventMouseUp);
    EXPECT_EQ(Log(), (std::vector<std::string>{"plain:1!", "script:8", "dialog:8", "script:1", "dialog:1"}))
        << "once it is gone every listener runs again";
}

TEST_F(GUIManagerTest, NoListenersMeansNoMouseUse)
{
    Dispatch(kEventMouseDown);
    EXPECT_FALSE(GetGUIManagerPtr()->GetMouseUsed());
    EXPECT_TRUE(Log().empty());
}

TEST_F(GUIManagerTest, AnUnusedPressClearsTheKeyboardControl)
{
    Listener& listener = Add("focus");
    // The focus is set in the layout pass of both dispatches. The press therefore starts with 42
    // as well, and it is the unused press that clears it.
    listener.body = [](GUIState& state) {
        if (state.GetEvent().type == kEventLayout)
            state.keyboardControl = 42;
    };
    Dispatch(kEventMouseUp);
    EXPECT_EQ(GetGUIManagerPtr()->GetKeyboardState().keyboardControl, 42) << "kept between dispatches";
    Dispatch(kEventMouseDown);
    EXPECT_EQ(GetGUIManagerPtr()->GetKeyboardState().keyboardControl, 0);
}

TEST_F(GUIManagerTest, TabAndShiftTabMoveTheFocusOverTheListeners)
{
    std::vector<int> ids(3, 0);
    Listener& a = Add("a");
    Listener& b = Add("b");
    // The IDs are recorded whenever the body runs, because they are known only there. Listener a
    // owns places 0 and 1 of the focus order and b owns place 2.
    a.body = [&ids](GUIState& state) {
        ids[0] = state.GetControlID(1, kFocusKeyboard);
        ids[1] = state.GetControlID(2, kFocusKeyboard);
    };
    b.body = [&ids](GUIState& state) { ids[2] = state.GetControlID(1, kFocusKeyboard); };
    struct Step
    {
        UInt16 character;
        int modifiers;
        int expected;
    };
    // Four plain tabs visit 0, 1 and 2 and wrap to 0. The direction depends on the modifier and
    // not on the character: 25 without a modifier goes forward to 1, then 9 with modifier 1 goes
    // back to 0 and wraps to 2.
    const Step steps[] = {{9, 0, 0}, {9, 0, 1}, {9, 0, 2}, {9, 0, 0}, {25, 0, 1}, {9, 1, 0}, {9, 1, 2}};
    for (const Step& step : steps)
    {
        InputEvent key = Event(kEventKeyDown);
        key.character = step.character;
        key.modifiers = step.modifiers;
        GetGUIManagerPtr()->DoGUIEvent(key, true);
        EXPECT_EQ(GetGUIManagerPtr()->GetKeyboardState().keyboardControl, ids[step.expected])
            << step.character << " " << step.modifiers;
    }
}

TEST_F(GUIManagerTest, AListenerDestroyedInTheLayoutPassIsNotCalledAgain)
{
    Listener& killer = Add("killer", 0);
    Listener& victim = Add("victim", 1);
    // The victim is registered second, so it is destroyed just before its own layout turn. The
    // manager has to cope with its list changing while it walks over it, and neither pass may call
    // the victim.
    killer.body = [this, &victim](GUIState& state) {
        if (state.GetEvent().type == kEventLayout)
            Forget(victim);
    };
    Dispatch(kEventMouseUp);
    EXPECT_EQ(Log(), (std::vector<std::string>{"killer:8", "killer:1"}));
}

TEST_F(GUIManagerTest, AButtonClicksOnceOnAReleaseInsideAfterAPressInside)
{
    GUIStyle style;
    GUIContent content;
    std::vector<bool> clicks;
    Listener& listener = Add("button");
    listener.body = [&](GUIState& state) {
        const bool clicked = DoButton(state, Rectf(0, 0, 100, 50), content, style);
        // The body runs twice for each dispatch; leaving out the layout run gives exactly one
        // entry for each step.
        if (state.GetEvent().type != kEventLayout)
            clicks.push_back(clicked);
    };
    struct Step
    {
        int type;
        float x;
        bool click;
    };
    // The button ends at x 100, so 10 is inside and 150 outside. Sliding out loses the click at
    // the release, and sliding in never had a press on the button.
    const Step tap[] = {{kEventMouseDown, 10, false}, {kEventMouseUp, 10, true}};
    const Step slideOut[] = {{kEventMouseDown, 10, false}, {kEventMouseDrag, 150, false}, {kEventMouseUp, 150, false}};
    const Step slideIn[] = {{kEventMouseDown, 150, false}, {kEventMouseUp, 10, false}};
    // The arrays differ in length, so they are copied into vectors to fit one list.
    for (const auto& sequence : {std::vector<Step>(std::begin(tap), std::end(tap)),
                                 std::vector<Step>(std::begin(slideOut), std::end(slideOut)),
                                 std::vector<Step>(std::begin(slideIn), std::end(slideIn))})
    {
        clicks.clear();
        std::vector<bool> expected;
        for (const Step& step : sequence)
        {
            Dispatch(step.type, step.x, 10);
            expected.push_back(step.click);
        }
        EXPECT_EQ(clicks, expected);
        // Whichever way a sequence ends, the button must let go of the mouse, or the next sequence
        // would start with it still held.
        EXPECT_EQ(GetGUIProcessState().hotControl, 0);
    }
}

TEST_F(GUIManagerTest, SpaceFlipsOnlyTheFocusedToggle)
{
    GUIStyle style;
    GUIContent content;
    bool value = false;
    int id = 0;
    Listener& listener = Add("toggle");
    // The ID is taken inside the body and kept outside it, so that the focuser below can name this
    // toggle.
    listener.body = [&](GUIState& state) {
        id = state.GetControlID(7, kFocusNative);
        value = DoToggle(state, Rectf(0, 0, 10, 10), id, value, content, style);
    };
    InputEvent space = Event(kEventKeyDown);
    space.character = 32;
    GetGUIManagerPtr()->DoGUIEvent(space, true);
    EXPECT_FALSE(value) << "not focused";
    // Another listener focuses it in the layout pass.
    Listener& focuser = Add("focuser");
    // The toggle was registered first and has already refreshed its ID when this body runs in the
    // same layout pass. The focus is thus in place before the key event itself arrives.
    focuser.body = [&](GUIState& s) {
        if (s.GetEvent().type == kEventLayout)
            s.keyboardControl = id;
    };
    GetGUIManagerPtr()->DoGUIEvent(space, true);
    // True also shows that the value flipped just once, although the toggle's body ran for the
    // layout as well as for the key.
    EXPECT_TRUE(value);
}

TEST_F(GUIManagerTest, WindowsOrderByClicksAndBoundsReachZero)
{
    GUIState& state = *GetGUIState();
    GUIContent title;
    DoWindow(state, 1, Rectf(0, 0, 50, 50), nullptr, title, nullptr, nullptr, false, false);
    DoWindow(state, 2, Rectf(10, 10, 50, 50), nullptr, title, nullptr, nullptr, false, false);
    // Window 2 is put in front first, so that window 1 reaching the front can only come from the
    // click.
    BringWindowToFront(state, 2);
    // The windows overlap from (10, 10) on; (5, 5) lies in the part that belongs to window 1
    // alone.
    state.GetEvent() = Event(kEventMouseDown, 5, 5);
    BeginWindows(state, true, true);
    EXPECT_EQ(state.windows->focusedWindowID, 1) << "only window 1 holds (5, 5)";
    EXPECT_EQ(state.windows->windows.front()->id, 1) << "the clicked window comes to the front";
    state.GetEvent() = Event(kEventMouseDown, 500, 500);
    BeginWindows(state, true, true);
    EXPECT_EQ(state.windows->focusedWindowID, -1) << "a click outside every window clears the focus";
    // The list is freed and its pointer cleared so that the bounds below are computed from the new
    // window only.
    DestroyGUIWindowList(state.windows);
    state.windows = nullptr;
    DoWindow(state, 1, Rectf(-50, -50, 20, 20), nullptr, title, nullptr, nullptr, false, false);
    // The window covers -50 to -30 on both axes; extending the bounds to 0 makes them 50 by 50
    // instead of 20 by 20.
    EXPECT_EQ(GetWindowsBounds(state), Rectf(-50, -50, 50, 50)) << "the bounds always reach 0";
    DestroyGUIWindowList(state.windows);
    state.windows = nullptr;
}

} // namespace
