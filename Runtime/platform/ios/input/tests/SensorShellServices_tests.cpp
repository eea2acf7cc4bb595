/*
 * Checks that the sensor bindings forward to a process-wide table of functions which the shell
 * fills in, and that they still answer while the table is empty. Each test assigns the whole table
 * first, so nothing carries over from an earlier one. The functions put in the table record their
 * calls in globals, which the test then compares.
 */
#include "Runtime/platform/ios/input/SensorShellServices.h"

#include <gtest/gtest.h>

#include <cstdio>

// Before the shell fills the table, the bindings see a device without sensors.
TEST(SensorShellServices, EmptyTableAnswersAsADeviceWithoutSensors)
{
    GetSensorShellServices() = SensorShellServices{};
    VeltoSetGyroEnabled(true);
    VeltoSetGyroUpdateInterval(0.5f);
    VeltoStartLocationService(10.0f, 10.0f);
    VeltoSetCompassEnabled(true);
    EXPECT_FALSE(VeltoGyroIsRunning());
    EXPECT_FALSE(VeltoGyroIsPresent());
    EXPECT_EQ(VeltoGetGyroUpdateInterval(), 0.0f);
    // The one answer here that is true with an empty table.
    EXPECT_TRUE(VeltoGetCompensateSensors());
    EXPECT_TRUE(VeltoGetJoystickNames().empty());
    EXPECT_FALSE(VeltoLocationEnabledByUser());
    EXPECT_EQ(GetLocationServiceStatus(), 0);
    EXPECT_FALSE(VeltoCompassIsRunning());
}

namespace
{
int g_StartCalls = 0;
int g_StopCalls = 0;
float g_Accuracy = 0.0f;
float g_Distance = 0.0f;
bool g_Begun = false;
} // namespace

TEST(SensorShellServices, CallsGoToTheShellsFunctions)
{
    SensorShellServices& services = GetSensorShellServices();
    services = SensorShellServices{};
    services.startMotionSensors = [] { ++g_StartCalls; };
    services.stopGyroSensors = [] { ++g_StopCalls; };
    services.setLocationAccuracy = [](float metres) { g_Accuracy = metres; };
    services.setLocationDistanceFilter = [](float metres) { g_Distance = metres; };
    // The start stores both values before it begins.
    services.beginLocationUpdates = [] { g_Begun = g_Accuracy == 25.0f && g_Distance == 50.0f; };
    services.countControllers = [] { return 2; };
    services.describeController = [](int index, char* buffer, int size) {
        std::snprintf(buffer, static_cast<size_t>(size), "pad %d", index);
    };

    VeltoSetGyroEnabled(true);
    VeltoSetGyroEnabled(false);
    // Switching off twice calls the shell twice: repeated stops are passed on, not filtered.
    VeltoSetGyroEnabled(false);
    EXPECT_EQ(g_StartCalls, 1);
    EXPECT_EQ(g_StopCalls, 2);
    VeltoStartLocationService(25.0f, 50.0f);
    EXPECT_TRUE(g_Begun);
    // The count of 2 makes the binding ask for indexes 0 and 1, in that order.
    EXPECT_EQ(VeltoGetJoystickNames(), (std::vector<std::string>{"pad 0", "pad 1"}));
    services = SensorShellServices{};
}
