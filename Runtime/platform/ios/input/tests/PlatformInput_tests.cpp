/*
 * Drives the platform's key, joystick and key-event entry points and reads the results straight
 * from the input manager's tables and the GUI event queue. The fixture creates a manager and puts
 * it in the manager slot, which is where the platform calls find it; one test runs without the
 * fixture to see the calls with the slot empty. The held keys persist between calls, while the
 * down and up sets are cleared by hand, as no player loop runs here. A key reaches the GUI through
 * two calls in a fixed order: first its state, then its event.
 */
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/platform/ios/input/PlatformInput.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/player/managers/InputManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
/// An input manager in its slot, as the player has it once its managers are loaded.
class PlatformInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Input = static_cast<InputManager*>(CreateGameManagerFromCode(ClassID(InputManager)));
        ASSERT_NE(m_Input, nullptr);
        SetManagerInSlot(kInputManagerSlot, m_Input);
    }
    void TearDown() override
    {
        // The slot is emptied before the object is freed, so it never points at a dead manager.
        // The test without a manager also relies on finding it null.
        SetManagerInSlot(kInputManagerSlot, nullptr);
        DestroyObjectAndFree(m_Input);
    }

    // Clears only the two per-frame sets. m_KeysHeld stays, so a repeated press is seen as a key
    // already held.
    void EndFrame()
    {
        m_Input->m_KeysDownThisFrame.reset();
        m_Input->m_KeysUpThisFrame.reset();
    }

    InputManager* m_Input = nullptr;
};

TEST_F(PlatformInputTest, KeyReportsSetHeldDownAndUp)
{
    const int space = KeyNameToKeyCode("space");
    const struct
    {
        const char* name;
        bool down;
        // The rows build on each other: row two presses a key that row one left held, row four
        // releases one that row three already let go. Only a change of the held state may set a
        // down or up flag.
        bool held, pressed, released;
    } steps[] = {
        {"press", true, true, true, false},
        {"still held: no second press", true, true, false, false},
        {"release", false, false, false, true},
        {"released again: no second release", false, false, false, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        EndFrame();
        PlatformSetKeyState(space, step.down);
        EXPECT_EQ(m_Input->m_KeysHeld[space], step.held);
        EXPECT_EQ(m_Input->m_KeysDownThisFrame[space], step.pressed);
        EXPECT_EQ(m_Input->m_KeysUpThisFrame[space], step.released);
    }

    // Pressed and released within one frame: down and up both stay set.
    EndFrame();
    PlatformSetKeyState(space, true);
    PlatformSetKeyState(space, false);
    EXPECT_TRUE(m_Input->m_KeysDownThisFrame[space]);
    EXPECT_TRUE(m_Input->m_KeysUpThisFrame[space]);
    EXPECT_FALSE(m_Input->m_KeysHeld[space]);

    // Codes no key has change nothing.
    EndFrame();
    {
        testsupport::LogCapture log;
        // kKeyCodeCount is the first code past the table. Code 0 is refused as well, although it
        // would be a valid index.
        for (int code : {0, -1, kKeyCodeCount, 100000})
            PlatformSetKeyState(code, true);
    }
    EXPECT_TRUE(m_Input->m_KeysHeld.none());
    EXPECT_TRUE(m_Input->m_KeysDownThisFrame.none());
}

TEST_F(PlatformInputTest, JoystickAxesOutsideTheTableAreIgnored)
{
    PlatformSetJoystickAxis(0, 0, 0.5f);
    // The last cell of 12 joysticks by 20 axes; the refused pairs 12 and 20 below lie one past
    // each end.
    PlatformSetJoystickAxis(11, 19, -1.0f);
    EXPECT_EQ(m_Input->m_JoystickAxes[0][0], 0.5f);
    EXPECT_EQ(m_Input->m_JoystickAxes[11][19], -1.0f);
    const struct
    {
        int joystick, axis;
    } outside[] = {{-1, 0}, {12, 0}, {0, -1}, {0, 20}, {1000, 1000}};
    for (const auto& o : outside)
        PlatformSetJoystickAxis(o.joystick, o.axis, 9.0f);
    // No accepted call stored 9, so finding it in any cell means that a refused write landed
    // somewhere.
    for (const std::vector<float>& axes : m_Input->m_JoystickAxes)
    {
        for (float value : axes)
            EXPECT_NE(value, 9.0f);
    }
}

TEST(PlatformInput, WithoutAnInputManagerNothingHappens)
{
    ASSERT_EQ(GetInputManagerPtr(), nullptr);
    PlatformSetKeyState(32, true);
    PlatformSetJoystickAxis(0, 0, 1.0f);
    ResetPlatformInput();
    OnPlatformResume();
}

// Key presses reach the GUI's queue as key events carrying the modifiers held
// at that moment and the character the key types.
TEST_F(PlatformInputTest, KeyPressesQueueGUIKeyEventsWithHeldModifiersAndTypedCharacters)
{
    GUIEventQueue& queue = GetGUIEventQueue();
    // The queue outlives the single test, so it is emptied before and after; the size check below
    // counts on that.
    queue.Clear();
    const struct
    {
        const char* key;
        bool down;
        int type;
        int modifiers;
        // Type 4 is key down and 5 key up; the modifier bits are shift 1, control 2, alt 4 and
        // command 8. With control, alt and command held, the expected value is 2 + 4 + 8 = 14.
        // Releases carry no character.
        int character;
    } steps[] = {
        {"a", true, 4, 0, 'a'},
        {"a", false, 5, 0, 0},
        {"left shift", true, 4, 1, 0},
        {"a", true, 4, 1, 'A'},
        {"tab", true, 4, 1, '\t'},
        {"left shift", false, 5, 0, 0},
        {"right ctrl", true, 4, 2, 0},
        {"left alt", true, 4, 2 | 4, 0},
        {"left cmd", true, 4, 2 | 4 | 8, 0},
        {"return", true, 4, 2 | 4 | 8, '\n'},
        {"backspace", true, 4, 2 | 4 | 8, '\b'},
        {"left", true, 4, 2 | 4 | 8, 0},
    };
    for (const auto& step : steps)
    {
        const int code = KeyNameToKeyCode(step.key);
        ASSERT_NE(code, 0) << step.key;
        // The state must be set before the event is queued, because the event takes its modifiers
        // from the held keys. That is why the press of left shift already carries 1 and its
        // release already carries 0.
        PlatformSetKeyState(code, step.down);
        PlatformQueueKeyEvent(code, step.down);
    }
    ASSERT_EQ(queue.GetSize(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(std::string(steps[i].key) + (steps[i].down ? " down" : " up"));
        const InputEvent& event = queue.GetEvent(i);
        EXPECT_EQ(event.type, steps[i].type);
        EXPECT_EQ(event.keyCode, KeyNameToKeyCode(steps[i].key));
        EXPECT_EQ(event.modifiers, steps[i].modifiers);
        EXPECT_EQ(event.character, steps[i].character);
    }
    queue.Clear();
}

} // namespace
