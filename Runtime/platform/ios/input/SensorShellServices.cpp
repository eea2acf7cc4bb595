/*
 * Forwards sensor, controller, location and compass calls to one shared table of function
 * pointers. Each call fetches the table and tests the entry it needs before calling through it, so
 * entries may be filled or cleared between calls, and an empty one gives a fixed answer or does
 * nothing.
 */
#include "Runtime/platform/ios/input/SensorShellServices.h"

namespace
{
// Input.GetJoystickNames asks with buffers of this size.
constexpr int kJoystickNameSize = 128;
} // namespace

SensorShellServices& GetSensorShellServices()
{
    // Built on first use, so it exists however early the shell fills it. Callers get a reference,
    // which is how the shell writes the entries.
    static SensorShellServices services;
    return services;
}

void VeltoSetGyroEnabled(bool enabled)
{
    const SensorShellServices& services = GetSensorShellServices();
    // The two directions use different entries; an empty one makes only its own direction do
    // nothing.
    if (enabled && services.startMotionSensors != nullptr)
        services.startMotionSensors();
    else if (!enabled && services.stopGyroSensors != nullptr)
        services.stopGyroSensors();
}

bool VeltoGyroIsRunning()
{
    const SensorShellServices& services = GetSensorShellServices();
    return services.gyroIsRunning != nullptr && services.gyroIsRunning();
}

bool VeltoGyroIsPresent()
{
    const SensorShellServices& services = GetSensorShellServices();
    return services.gyroIsPresent != nullptr && services.gyroIsPresent();
}

float VeltoGetGyroUpdateInterval()
{
    const SensorShellServices& services = GetSensorShellServices();
    return services.getGyroInterval != nullptr ? services.getGyroInterval() : 0.0f;
}

void VeltoSetGyroUpdateInterval(float seconds)
{
    const SensorShellServices& services = GetSensorShellServices();
    if (services.setGyroInterval != nullptr)
        services.setGyroInterval(seconds);
}

bool VeltoGetCompensateSensors()
{
    const SensorShellServices& services = GetSensorShellServices();
    // Unlike the other yes-or-no calls, an empty entry answers true here, which makes compensation
    // the default.
    return services.getSensorCompensation == nullptr || services.getSensorCompensation();
}

void VeltoSetCompensateSensors(bool compensate)
{
    const SensorShellServices& services = GetSensorShellServices();
    if (services.setSensorCompensation != nullptr)
        services.setSensorCompensation(compensate);
}

std::vector<std::string> VeltoGetJoystickNames()
{
    const SensorShellServices& services = GetSensorShellServices();
    std::vector<std::string> names;
    // Both entries are needed: a count without descriptions gives an empty list.
    if (services.countControllers == nullptr || services.describeController == nullptr)
        return names;
    const int count = services.countControllers();
    for (int index = 0; index < count; ++index)
    {
        // Zeroed anew for each controller, so a callback that writes nothing gives an empty name
        // instead of the previous one. The callback must leave a terminating zero within the 128
        // bytes, because the string is read up to the first zero.
        char name[kJoystickNameSize] = {};
        services.describeController(index, name, kJoystickNameSize);
        names.emplace_back(name);
    }
    return names;
}

bool VeltoLocationEnabledByUser()
{
    const SensorShellServices& services = GetSensorShellServices();
    return services.locationAllowedByUser != nullptr && services.locationAllowedByUser();
}

int GetLocationServiceStatus()
{
    const SensorShellServices& services = GetSensorShellServices();
    return services.currentLocationState != nullptr ? services.currentLocationState() : 0;
}

void VeltoStartLocationService(float desiredAccuracy, float distanceFilter)
{
    const SensorShellServices& services = GetSensorShellServices();
    // The settings go first, so they are in place when updates begin. Each is skipped on its own
    // when its entry is empty.
    if (services.setLocationAccuracy != nullptr)
        services.setLocationAccuracy(desiredAccuracy);
    if (services.setLocationDistanceFilter != nullptr)
        services.setLocationDistanceFilter(distanceFilter);
    if (services.beginLocationUpdates != nullptr)
        services.beginLocationUpdates();
}

void VeltoStopLocationService()
{
    const SensorShellServices& services = GetSensorShellServices();
    if (services.endLocationUpdates != nullptr)
        services.endLocationUpdates();
}

bool VeltoCompassIsRunning()
{
    const SensorShellServices& services = GetSensorShellServices();
    return services.headingIsRunning != nullptr && services.headingIsRunning();
}

void VeltoSetCompassEnabled(bool enabled)
{
    const SensorShellServices& services = GetSensorShellServices();
    if (services.switchHeadingUpdates != nullptr)
        services.switchHeadingUpdates(enabled);
}
