#include "Host/GameController/Controller.h"
#include "Host/GameController/ControllerInput.h"
#include "Host/UIKit/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Resets on both sides of a test: the constructor guards against what earlier code in the process
// left behind, the destructor keeps this test's pads and observers from reaching the next one.
class ControllerStandInTest : public ::testing::Test
{
protected:
    ControllerStandInTest()
    {
        HostGameController::ResetControllerInput();
        HostUIKit::NotificationCenter::Default().Reset();
    }
    ~ControllerStandInTest() override
    {
        HostGameController::ResetControllerInput();
        HostUIKit::NotificationCenter::Default().Reset();
    }
};

TEST_F(ControllerStandInTest, ConnectionsKeepTheirOrderAndAreAnnounced)
{
    std::vector<std::string> seen;
    // One observer takes connects and disconnects alike, so their order relative to each other can
    // be checked. The cast relies on each notification posted here carrying its controller as the
    // object.
    HostUIKit::NotificationCenter::Default().AddObserver(this, "", [&seen](const HostUIKit::Notification& note) {
        const auto* controller = static_cast<const HostGameController::Controller*>(note.object);
        seen.push_back(note.name + " " + controller->GetVendorName());
    });

    HostGameController::ConnectController(5, "First", false);
    HostGameController::ConnectController(2, "Second", true);
    // A slot that connects again is a new controller, last in the list.
    HostGameController::ConnectController(5, "Again", false);
    // Slot 9 was never connected; the four expected notifications below show that this call posts
    // nothing.
    HostGameController::DisconnectController(9);

    const HostGameController::ControllerList list = HostGameController::Controller::Controllers();
    // Asserted rather than expected, because the next lines index the list and must not run on a
    // shorter one.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetVendorName(), "Second");
    EXPECT_EQ(list[1]->GetVendorName(), "Again");
    // Slot 5 is connected twice without a disconnect call between, yet "First" is announced as
    // gone before "Again" arrives.
    EXPECT_EQ(seen, (std::vector<std::string>{"GCControllerDidConnectNotification First",
                                              "GCControllerDidConnectNotification Second",
                                              "GCControllerDidDisconnectNotification First",
                                              "GCControllerDidConnectNotification Again"}));
}

TEST_F(ControllerStandInTest, ElementsExistOnlyInTheirProfiles)
{
    HostGameController::ConnectController(1, "Basic", false);
    HostGameController::ConnectController(2, "Extended", true);
    struct Case
    {
        int slot;
        const char* element;
        float value;
        bool accepted;
    };
    // The refusals cover extended elements on a basic pad, misspelt names, a value that is not a
    // number, and slot 3, which is never connected. A pause of 0 is a release and is still
    // accepted.
    const Case cases[] = {
        {1, "dpad.x", 0.5f, true},          {1, "buttonX", 1.0f, true},        {1, "leftShoulder", 1.0f, true},
        {1, "leftThumbstick.x", 0.5f, false}, {1, "leftTrigger", 1.0f, false}, {2, "rightThumbstick.y", -1.0f, true},
        {2, "rightTrigger", 1.0f, true},    {2, "dpad.z", 1.0f, false},        {2, "dpad.xx", 1.0f, false},
        {2, "buttonZ", 1.0f, false},        {2, "buttonA", NAN, false},        {3, "buttonA", 1.0f, false},
        {2, "pause", 0.0f, true},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(HostGameController::SetControllerElement(entry.slot, entry.element, entry.value), entry.accepted)
            << entry.slot << " " << entry.element;
}

TEST_F(ControllerStandInTest, PadsSplitIntoDirectionsAndValuesStayInRange)
{
    HostGameController::ConnectController(1, "Extended", true);
    // Values outside the range are clamped, not refused: -2 becomes -1 here and 3 becomes 1 for
    // the button below.
    HostGameController::SetControllerElement(1, "dpad.x", -2.0f);
    HostGameController::SetControllerElement(1, "dpad.y", 0.25f);
    HostGameController::SetControllerElement(1, "buttonA", 3.0f);
    const HostGameController::Controller& controller = *HostGameController::Controller::Controllers().front();

    // The basic profile of an extended controller shows the same pad.
    for (const HostGameController::DirectionPad* dpad :
         {&controller.GetGamepad().dpad, &controller.GetExtendedGamepad()->dpad})
    {
        // One axis drives two opposite buttons by its sign: x = -1 presses left and leaves right
        // up, y = 0.25 presses up and leaves down up. A quarter of the way is already enough to
        // count as pressed.
        EXPECT_EQ(dpad->xAxis.value, -1.0f);
        EXPECT_TRUE(dpad->left.IsPressed());
        EXPECT_FALSE(dpad->right.IsPressed());
        EXPECT_TRUE(dpad->up.IsPressed());
        EXPECT_FALSE(dpad->down.IsPressed());
    }
    EXPECT_EQ(controller.GetExtendedGamepad()->buttonA.value, 1.0f);
    EXPECT_TRUE(controller.GetGamepad().buttonA.IsPressed());
}

TEST_F(ControllerStandInTest, PauseHandlerSeesEachPress)
{
    HostGameController::ConnectController(1, "Pad", false);
    HostGameController::Controller& controller = *HostGameController::Controller::Controllers().front();
    int presses = 0;
    controller.SetControllerPausedHandler([&presses](HostGameController::Controller&) { ++presses; });
    // The sequence 1, 0, 1 holds two presses and one release; a handler that also ran on the
    // release would count 3.
    HostGameController::SetControllerElement(1, "pause", 1.0f);
    HostGameController::SetControllerElement(1, "pause", 0.0f);
    HostGameController::SetControllerElement(1, "pause", 1.0f);
    EXPECT_EQ(presses, 2);
}

TEST(ControllerFramework, IsThereFromSystemVersionSevenAtItsPath)
{
    EXPECT_TRUE(HostGameController::LoadGameControllerFramework(HostGameController::kGameControllerFrameworkPath));
    EXPECT_FALSE(HostGameController::LoadGameControllerFramework("/System/Library/Frameworks/Other.framework"));
}

} // namespace
