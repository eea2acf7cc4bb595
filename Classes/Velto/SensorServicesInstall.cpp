/*
 * Fills the engine's table of sensor functions with the shell's own, so that calls made through
 * the table reach the motion, controller and location code. The table is held by reference, so the
 * assignments change the engine's object itself, and a repeated call writes the same pointers
 * again.
 */
#include "Classes/Velto/SensorServicesInstall.h"

#include "Classes/Velto/GameControllers.h"
#include "Classes/Velto/LocationService.h"
#include "Classes/Velto/MotionSensors.h"
#include "Classes/Velto/SensorCompensation.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"

void InstallSensorShellServices()
{
    SensorShellServices& services = GetSensorShellServices();
    // Only addresses are stored: no manager or queue is made and no sensor starts until one of
    // these functions is called.
    services.startMotionSensors = &StartMotionSensors;
    services.stopGyroSensors = &StopGyroSensors;
    services.gyroIsRunning = &GyroIsRunning;
    services.gyroIsPresent = &GyroIsPresent;
    services.getGyroInterval = &GetGyroInterval;
    services.setGyroInterval = &SetGyroInterval;
    services.getSensorCompensation = &GetSensorCompensation;
    services.setSensorCompensation = &SetSensorCompensation;
    services.countControllers = &CountControllers;
    services.describeController = &DescribeController;
    services.locationAllowedByUser = &LocationAllowedByUser;
    services.setLocationAccuracy = &SetLocationAccuracy;
    services.setLocationDistanceFilter = &SetLocationDistanceFilter;
    services.beginLocationUpdates = &BeginLocationUpdates;
    services.endLocationUpdates = &EndLocationUpdates;
    services.currentLocationState = &CurrentLocationState;
    services.switchHeadingUpdates = &SwitchHeadingUpdates;
    services.headingIsRunning = &HeadingIsRunning;
}
