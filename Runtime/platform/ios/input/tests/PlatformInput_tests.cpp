#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/platform/ios/input/PlatformInput.h"
#include "Runtime/player/managers/InputManager.h"

#include <gtest/gtest.h>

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
        SetManagerInSlot(kInputManagerSlot, nullptr);
        DestroyObjectAndFree(m_Input);
    }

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
        for (int code : {0, -1, kKeyCodeCount, 100000})
            PlatformSetKeyState(code, true);
    }
    EXPECT_TRUE(m_Input->m_KeysHeld.none());
    EXPECT_TRUE(m_Input->m_KeysDownThisFrame.none());
}

TEST_F(PlatformInputTest, JoystickAxesOutsideTheTableAreIgnored)
{
    PlatformSetJoystickAxis(0, 0, 0.5f);
    PlatformSetJoystickAxis(11, 19, -1.0f);
    EXPECT_EQ(m_Input->m_JoystickAxes[0][0], 0.5f);
    EXPECT_EQ(m_Input->m_JoystickAxes[11][19], -1.0f);
    const struct
    {
        int joystick, axis;
    } outside[] = {{-1, 0}, {12, 0}, {0, -1}, {0, 20}, {1000, 1000}};
    for (const auto& o : outside)
        PlatformSetJoystickAxis(o.joystick, o.axis, 9.0f);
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
} // namespace
