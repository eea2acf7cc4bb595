#include "Classes/Velto/GameControllers.h"

#include "Classes/Velto/SensorServicesInstall.h"
#include "Classes/Velto/tests/SensorTestSupport.h"
#include "Host/Foundation/DeviceProfile.h"
#include "Host/GameController/ControllerInput.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"

#include <string>
#include <vector>

namespace
{
class GameControllersTest : public ShellSensorTest
{
protected:
    GameControllersTest()
    {
        LoadControllerFramework();
        InstallSensorShellServices();
    }
    ~GameControllersTest() override { GetSensorShellServices() = SensorShellServices{}; }

    static void Set(int slot, const char* element, float value)
    {
        ASSERT_TRUE(HostGameController::SetControllerElement(slot, element, value)) << element;
    }
    /// One frame: the poll, then the loop's end of frame after the checks.
    void PollFrame()
    {
        EndFrame();
        PollGameControllers();
    }
};

TEST_F(GameControllersTest, ExtendedAndBasicControllersDriveTheirJoysticks)
{
    HostGameController::ConnectController(7, "Acme", true);
    HostGameController::ConnectController(3, "Plain", false);
    Set(7, "leftThumbstick.x", -0.8f);
    Set(7, "leftThumbstick.y", 0.5f);
    Set(7, "rightThumbstick.x", 0.5f);
    Set(7, "rightThumbstick.y", -0.8f);
    Set(7, "buttonA", 1.0f);
    Set(7, "leftTrigger", 0.75f);
    Set(3, "dpad.x", 0.5f);
    Set(3, "dpad.y", -0.8f);
    Set(3, "buttonY", 1.0f);
    PollGameControllers();

    // Up is negative on the engine's axes.
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(1, 0), -0.8f);
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(1, 1), -0.5f);
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(1, 2), 0.5f);
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(1, 3), 0.8f);
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(2, 1), 0.8f);

    struct Key
    {
        const char* name;
        bool held;
    };
    const Key keys[] = {
        {"joystick 1 button 14", true},  {"joystick 1 button 10", true},  {"joystick 1 button 11", false},
        {"joystick 1 button 12", false}, {"joystick 1 button 0", false},  {"joystick 2 button 14", false},
        {"joystick 2 button 12", true},  {"joystick 2 button 5", true},   {"joystick 2 button 6", true},
        {"joystick 2 button 4", false},  {"joystick 2 button 7", false},
        // The shared keys: held while any controller holds the button.
        {"joystick button 14", true},    {"joystick button 12", true},    {"joystick button 5", true},
        {"joystick button 13", false},
    };
    for (const Key& key : keys)
    {
        EXPECT_EQ(KeyHeld(key.name), key.held) << key.name;
        EXPECT_EQ(KeyDown(key.name), key.held) << key.name;
    }
}

TEST_F(GameControllersTest, HeldButtonOnOneOfTwoControllersReadsAsOnePress)
{
    HostGameController::ConnectController(1, "Acme", true);
    HostGameController::ConnectController(2, "Plain", false);
    Set(1, "buttonA", 1.0f);
    PollGameControllers();
    EXPECT_TRUE(KeyDown("joystick button 14"));
    EXPECT_FALSE(KeyUp("joystick button 14"));

    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        PollFrame();
        EXPECT_TRUE(KeyHeld("joystick button 14"));
        EXPECT_FALSE(KeyDown("joystick button 14"));
        EXPECT_FALSE(KeyUp("joystick button 14"));
    }

    Set(1, "buttonA", 0.0f);
    PollFrame();
    EXPECT_FALSE(KeyHeld("joystick button 14"));
    EXPECT_TRUE(KeyUp("joystick button 14"));
    EXPECT_TRUE(KeyUp("joystick 1 button 14"));
}

TEST_F(GameControllersTest, EveryPausePressShowsAsOnePressOfButtonZero)
{
    HostGameController::ConnectController(1, "Acme", true);
    // The first poll installs the pause handler.
    PollGameControllers();
    Set(1, "pause", 1.0f);
    Set(1, "pause", 1.0f);

    // Two presses between two polls: down, up, down, up.
    const bool expectedHeld[] = {true, false, true, false, false};
    for (size_t poll = 0; poll < std::size(expectedHeld); ++poll)
    {
        SCOPED_TRACE(poll);
        PollFrame();
        EXPECT_EQ(KeyHeld("joystick 1 button 0"), expectedHeld[poll]);
        EXPECT_EQ(KeyDown("joystick 1 button 0"), expectedHeld[poll]);
        EXPECT_EQ(KeyHeld("joystick button 0"), expectedHeld[poll]);
    }
}

TEST_F(GameControllersTest, PausePressesCountForTheFirstFourControllersOnly)
{
    for (int slot = 1; slot <= 5; ++slot)
        HostGameController::ConnectController(slot, "Pad", false);
    PollGameControllers();
    Set(4, "pause", 1.0f);
    Set(5, "pause", 1.0f);
    PollFrame();
    EXPECT_TRUE(KeyHeld("joystick 4 button 0"));
    EXPECT_FALSE(KeyHeld("joystick 5 button 0"));
    PollFrame();
    EXPECT_FALSE(KeyHeld("joystick 5 button 0"));
}

TEST_F(GameControllersTest, ControllerThatGoesAwayLeavesNoKeyHeldAndNoStickTilted)
{
    HostGameController::ConnectController(1, "Acme", true);
    HostGameController::ConnectController(2, "Other", true);
    Set(2, "buttonB", 1.0f);
    Set(2, "leftThumbstick.x", 1.0f);
    PollGameControllers();
    ASSERT_TRUE(KeyHeld("joystick 2 button 13"));

    HostGameController::DisconnectController(2);
    PollFrame();
    EXPECT_FALSE(KeyHeld("joystick 2 button 13"));
    EXPECT_TRUE(KeyUp("joystick 2 button 13"));
    EXPECT_FALSE(KeyHeld("joystick button 13"));
    EXPECT_EQ(Input().GetJoystickAxis(2, 0), 0.0f);

    HostGameController::DisconnectController(1);
    PollFrame();
    EXPECT_EQ(CountControllers(), 0);
}

TEST_F(GameControllersTest, ControllersAreNamedByProfileConnectionAndVendor)
{
    HostGameController::ConnectController(1, "Acme", true);
    HostGameController::ConnectController(2, "Plain", false);
    ASSERT_TRUE(HostGameController::SetControllerAttached(2, true));
    ASSERT_EQ(CountControllers(), 2);

    const std::vector<std::string> names = VeltoGetJoystickNames();
    EXPECT_EQ(names, (std::vector<std::string>{"[extended,wireless] joystick 1 by Acme",
                                               "[basic,wired] joystick 2 by Plain"}));

    char buffer[128];
    DescribeController(2, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "unknown");
    DescribeController(-1, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "unknown");
    // Cut to the buffer, terminated.
    char small[12];
    DescribeController(0, small, sizeof(small));
    EXPECT_STREQ(small, "[extended,w");
}

TEST_F(GameControllersTest, WithoutTheFrameworkEveryCallReturnsAtOnce)
{
    ResetGameControllersForTests();
    HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    profile.systemVersion = "6.1";
    HostFoundation::SetDeviceProfile(profile);
    LoadControllerFramework();

    HostGameController::ConnectController(1, "Acme", true);
    Set(1, "leftThumbstick.x", 1.0f);
    Set(1, "buttonA", 1.0f);
    PollGameControllers();
    EXPECT_EQ(CountControllers(), 0);
    EXPECT_TRUE(VeltoGetJoystickNames().empty());
    EXPECT_EQ(Input().GetJoystickAxis(1, 0), 0.0f);
    EXPECT_FALSE(KeyHeld("joystick 1 button 14"));
    char buffer[32];
    DescribeController(0, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "unknown");
}

} // namespace
