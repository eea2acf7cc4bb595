// Control IDs from pass to pass, keyboard focus over ID lists, control
// names, the event-type filters and the event queue.

#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/player/input/GUIEventQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Each test gets a freshly initialised GUI state with a default event. SetUp resets the event
// before it hands it to the clip state, so nothing from an earlier pass leaks into the first one.
class GUIStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGUIState();
        m_State = GetGUIState();
        m_State->GetEvent() = InputEvent();
        m_State->clipState.BeginOnGUI(m_State->GetEvent());
    }
    void TearDown() override { CleanupGUIState(); }

    /// One pass over the hints with the event type; the IDs handed out.
    std::vector<int> Pass(IDList& list, const std::vector<int>& hints, int type = kEventLayout,
                          int focusType = kFocusNative)
    {
        // The type goes in before any ID is asked for, because GetControlID answers -1 while the
        // event is a used one.
        m_State->GetEvent().type = type;
        m_State->BeginOnGUI(list);
        std::vector<int> ids;
        for (int hint : hints)
            ids.push_back(m_State->GetControlID(hint, focusType));
        m_State->EndOnGUI();
        return ids;
    }

    GUIState* m_State = nullptr;
};

// Hints 5, 6, 7 keep their IDs in a repaint pass. When 9 is inserted after 5, the first ID still
// matches, but 9 gets a new one and so do 6 and 7 behind it. Repeating the same four hints then
// finds all four again.
TEST_F(GUIStateTest, IDsMatchFromPassToPassAndAnInsertedControlRenumbersOnlyThatPass)
{
    IDList list;
    const std::vector<int> layout = Pass(list, {5, 6, 7});
    EXPECT_EQ(Pass(list, {5, 6, 7}, kEventRepaint), layout);
    const std::vector<int> inserted = Pass(list, {5, 9, 6, 7});
    EXPECT_EQ(inserted[0], layout[0]);
    EXPECT_NE(inserted[1], layout[1]);
    EXPECT_NE(inserted[2], layout[1]) << "the entries after the new one are not found beyond it";
    EXPECT_NE(inserted[3], layout[2]);
    EXPECT_EQ(Pass(list, {5, 9, 6, 7}), inserted) << "the fourth pass is stable again";
}

// IDs follow the order of equal hints, not the identity of the controls. With two controls of hint
// 3, dropping either leaves one request, which receives the first ID, so the survivor takes over
// whatever state was tied to that ID.
TEST_F(GUIStateTest, EqualHintsGetDistinctIDsAndAVanishedFirstOneLendsItsID)
{
    IDList list;
    const std::vector<int> both = Pass(list, {3, 3});
    EXPECT_NE(both[0], both[1]);
    EXPECT_EQ(Pass(list, {3}), std::vector<int>{both[0]});
}

TEST_F(GUIStateTest, UsedEventsGiveMinusOneAndStillRegisterTheName)
{
    IDList list;
    m_State->GetEvent().type = kEventUsed;
    m_State->BeginOnGUI(list);
    m_State->SetNextControlName("late");
    EXPECT_EQ(m_State->GetControlID(1, kFocusKeyboard), -1);
    // The name was registered under the -1 just handed out, so making -1 the keyboard control lets
    // the lookup show that it was stored.
    m_State->keyboardControl = -1;
    EXPECT_EQ(m_State->GetNameOfFocusedControl(), "late");
    m_State->EndOnGUI();
}

TEST_F(GUIStateTest, PermanentAndListIDsNeverMeet)
{
    IDList list;
    const int permanent = GetPermanentControlID();
    const std::vector<int> ids = Pass(list, {1, 2});
    // Pass has closed its list by now, so this request has no list to match against, although hint
    // 1 was used in it.
    const int outside = m_State->GetControlID(1, kFocusNative);
    EXPECT_NE(ids[0], permanent);
    EXPECT_NE(ids[1], permanent);
    EXPECT_GT(outside, ids[1]) << "outside a body an ID comes straight from the counter";
    EXPECT_NE(GetPermanentControlID(), outside);
}

// The two lists act as one ring of three controls: a[0], a[1], b[0]. Going forward from b[0] or
// backwards from a[0] crosses the seam, and a keyboard control of 0 enters the ring at the end
// that suits the direction.
TEST_F(GUIStateTest, TabCyclesOverTheListsAndWraps)
{
    IDList first, second;
    const std::vector<int> a = Pass(first, {1, 2}, kEventKeyDown, kFocusKeyboard);
    const std::vector<int> b = Pass(second, {1}, kEventKeyDown, kFocusKeyboard);
    const std::vector<IDList*> lists = {&first, &second};
    struct Step
    {
        int focused;
        bool forward;
        int expected;
    };
    const Step steps[] = {
        {0, true, a[0]},     // nothing focused: the first control of the first list
        {a[0], true, a[1]},  // the next control of the same list
        {a[1], true, b[0]},  // the end of a list: the first of the next
        {b[0], true, a[0]},  // the last of the last list wraps
        {a[0], false, b[0]}, // backwards from the first wraps to the last
        {0, false, b[0]},    // nothing focused, backwards: the last control of the last list
    };
    for (const Step& step : steps)
    {
        m_State->keyboardControl = step.focused;
        // Both lists run a new pass for each step before the focus moves. The hints are the same
        // as in the first passes, so the IDs still equal those in a and b and can be compared with
        // the table.
        Pass(first, {1, 2}, kEventKeyDown, kFocusKeyboard);
        Pass(second, {1}, kEventKeyDown, kFocusKeyboard);
        m_State->CycleKeyboardFocus(lists, step.forward);
        EXPECT_EQ(m_State->keyboardControl, step.expected) << step.focused << (step.forward ? " forward" : " back");
    }
}

TEST_F(GUIStateTest, TabWithNothingFocusableClearsTheKeyboardControl)
{
    IDList list;
    // A non-zero start value makes the clearing visible. Controls requested with kFocusNative are
    // not candidates for key focus here, so the cycle finds none and ends at 0.
    m_State->keyboardControl = 77;
    Pass(list, {1, 2}, kEventKeyDown, kFocusNative);
    m_State->CycleKeyboardFocus({&list}, true);
    EXPECT_EQ(m_State->keyboardControl, 0);
}

TEST_F(GUIStateTest, NamesFocusTheirControlsAndUnknownNamesClearFocus)
{
    IDList list;
    m_State->GetEvent().type = kEventLayout;
    m_State->BeginOnGUI(list);
    // A name applies to the next control that asks for an ID, so each SetNextControlName has to
    // come directly before its GetControlID.
    m_State->SetNextControlName("b");
    const int b = m_State->GetControlID(1, kFocusKeyboard);
    m_State->SetNextControlName("a");
    const int a = m_State->GetControlID(2, kFocusKeyboard);
    m_State->SetNextControlName("passive");
    m_State->GetControlID(3, kFocusPassive);
    m_State->EndOnGUI();

    m_State->FocusControl("a");
    EXPECT_EQ(m_State->keyboardControl, a);
    EXPECT_EQ(m_State->GetNameOfFocusedControl(), "a");
    m_State->FocusControl("b");
    EXPECT_EQ(m_State->keyboardControl, b);
    // The passive control did ask for an ID, but its name was not registered, so this behaves like
    // an unknown name and drops the focus held by "b".
    m_State->FocusControl("passive");
    EXPECT_EQ(m_State->keyboardControl, 0) << "a passive control is never named";
    EXPECT_EQ(m_State->GetNameOfFocusedControl(), "");
}

// Each row runs both filters on the same input. GetTypeForControl also weighs the hot and keyboard
// controls, while GetEventTypeForState knows no control. In the row with a release, hot control 5
// and the mouse outside the clip, control 5 still gets kEventMouseUp, but the state filter gives
// kEventIgnore. Disabling the GUI turns presses and keys into kEventIgnore, yet leaves repaint and
// used events as they are.
TEST_F(GUIStateTest, EventTypesByHotControlEnabledAndClip)
{
    struct Case
    {
        int type;
        int hot;
        bool enabled;
        bool inClip;
        int control;
        int keyboard;
        int forControl;
        int forState;
    };
    const Case cases[] = {
        {kEventMouseDown, 0, true, true, 1, 0, kEventMouseDown, kEventMouseDown},
        {kEventMouseDown, 0, true, false, 1, 0, kEventIgnore, kEventIgnore},
        {kEventMouseDrag, 0, true, false, 1, 0, kEventMouseDrag, kEventMouseDrag},
        {kEventMouseDown, 0, false, true, 1, 0, kEventIgnore, kEventIgnore},
        {kEventRepaint, 0, false, true, 1, 0, kEventRepaint, kEventRepaint},
        {kEventUsed, 0, false, false, 1, 0, kEventUsed, kEventUsed},
        {kEventMouseUp, 5, true, false, 5, 0, kEventMouseUp, kEventIgnore},  // the hot control keeps its release
        {kEventMouseDrag, 5, true, false, 6, 0, kEventIgnore, kEventMouseDrag},
        {kEventKeyDown, 5, true, false, 6, 6, kEventKeyDown, kEventKeyDown}, // the keyboard control
        {kEventKeyDown, 5, true, false, 7, 6, kEventIgnore, kEventKeyDown},
        {kEventKeyDown, 5, false, true, 5, 0, kEventIgnore, kEventIgnore},
        {kEventRepaint, 5, false, false, 6, 0, kEventRepaint, kEventRepaint},
    };
    GUIProcessState& process = GetGUIProcessState();
    for (const Case& c : cases)
    {
        InputEvent event;
        event.type = c.type;
        process.hotControl = c.hot;
        m_State->enabled = c.enabled;
        m_State->clipState.mouseInClip = c.inClip;
        m_State->keyboardControl = c.keyboard;
        EXPECT_EQ(GetTypeForControl(*m_State, event, c.control), c.forControl) << c.type << " hot " << c.hot;
        EXPECT_EQ(GetEventTypeForState(*m_State, event), c.forState) << c.type << " hot " << c.hot;
    }
    // The hot control belongs to the process state and not to m_State, and the last row leaves it
    // at 5, so the test puts it back itself.
    process.hotControl = 0;
}

TEST_F(GUIStateTest, TheQueuePopsInOrderAndKeepsItsOwnCommandNames)
{
    GUIEventQueue& queue = GetGUIEventQueue();
    // The queue is a shared object, so events left in it would upset the size checks below.
    queue.Clear();
    InputEvent event;
    queue.QueueEvent(event);
    EXPECT_EQ(queue.GetSize(), 0u) << "an ignored event is not queued";
    event.type = kEventMouseDown;
    event.SetCommandName("first");
    queue.QueueEvent(event);
    event.type = kEventMouseUp;
    // The first event is already queued when the name is cleared on the local one. Popping "first"
    // afterwards shows that the queue does not depend on the caller's event.
    event.SetCommandName(nullptr);
    queue.QueueEvent(event);
    ASSERT_EQ(queue.GetSize(), 2u);
    InputEvent out;
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_EQ(out.type, kEventMouseDown);
    EXPECT_STREQ(out.commandName, "first");
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_EQ(out.commandName, nullptr);
    // A known value is written first, so that a failed pop which touched the target would be
    // noticed.
    out.type = 3;
    EXPECT_FALSE(queue.PopEvent(out));
    EXPECT_EQ(out.type, 3) << "popping an empty queue leaves the target";
}

} // namespace
