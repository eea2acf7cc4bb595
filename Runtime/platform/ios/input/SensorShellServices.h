#pragma once
// What the script bindings of the gyroscope, the location service, the
// compass and the input's sensor and joystick calls ask of the shell. The
// shell fills the table at start; an empty entry answers as a device without
// that sensor would (nothing running, nothing present). Main thread only.

#include <string>
#include <vector>

struct SensorShellServices
{
    // Motion sensors.
    void (*startMotionSensors)() = nullptr;
    void (*stopGyroSensors)() = nullptr;
    bool (*gyroIsRunning)() = nullptr;
    bool (*gyroIsPresent)() = nullptr;
    float (*getGyroInterval)() = nullptr;
    void (*setGyroInterval)(float seconds) = nullptr;
    bool (*getSensorCompensation)() = nullptr;
    void (*setSensorCompensation)(bool compensate) = nullptr;
    // Game controllers.
    int (*countControllers)() = nullptr;
    void (*describeController)(int index, char* buffer, int size) = nullptr;
    // Location and compass.
    bool (*locationAllowedByUser)() = nullptr;
    void (*setLocationAccuracy)(float metres) = nullptr;
    void (*setLocationDistanceFilter)(float metres) = nullptr;
    void (*beginLocationUpdates)() = nullptr;
    void (*endLocationUpdates)() = nullptr;
    int (*currentLocationState)() = nullptr;
    void (*switchHeadingUpdates)(bool on) = nullptr;
    bool (*headingIsRunning)() = nullptr;
};
SensorShellServices& GetSensorShellServices();

// Gyroscope: one, index 0.

/// True starts the motion sensors (the gyroscope where the shell allows it);
/// false stops the gyroscope and device motion.
void VeltoSetGyroEnabled(bool enabled);
bool VeltoGyroIsRunning();
bool VeltoGyroIsPresent();
/// Seconds; the shell clamps to 1/60..1.
float VeltoGetGyroUpdateInterval();
void VeltoSetGyroUpdateInterval(float seconds);

// Input.

/// Whether sensor readings turn with the content orientation; true by default.
bool VeltoGetCompensateSensors();
void VeltoSetCompensateSensors(bool compensate);
/// One name per connected controller, in the controller order.
std::vector<std::string> VeltoGetJoystickNames();

// Location service and compass.

bool VeltoLocationEnabledByUser();
/// 0 stopped, 1 starting, 2 running, 3 failed.
int GetLocationServiceStatus();
/// Stores the accuracy and the distance filter (metres), then starts.
void VeltoStartLocationService(float desiredAccuracy, float distanceFilter);
void VeltoStopLocationService();
bool VeltoCompassIsRunning();
void VeltoSetCompassEnabled(bool enabled);
