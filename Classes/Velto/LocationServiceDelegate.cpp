/*
 * Receives the location manager's callbacks, narrows the readings to floats and stores them for
 * the engine, while moving the states kept by the location service. Fixes go through as reported;
 * headings are first turned into the content orientation. The class has no data of its own:
 * results live in the service's states and the engine's store.
 */
#include "Classes/Velto/LocationServiceDelegate.h"

#include "Classes/Velto/LocationService.h"
#include "Classes/Velto/SensorCompensation.h"
#include "Runtime/platform/ios/input/LocationStore.h"

void LocationServiceDelegate::DidUpdateToLocation(HostCoreLocation::LocationManager&,
                                                  const HostCoreLocation::Location& newLocation,
                                                  const HostCoreLocation::Location*)
{
    // The first report turns starting into running, the one state from which EndLocationUpdates
    // stops the updates.
    SetLocationState(kLocationServiceRunning);
    // The time is passed on without a float cast: around 1.7 billion seconds a float moves in
    // steps of 128.
    SetLastLocation(newLocation.timeIntervalSince1970, static_cast<float>(newLocation.coordinate.latitude),
                    static_cast<float>(newLocation.coordinate.longitude), static_cast<float>(newLocation.altitude),
                    static_cast<float>(newLocation.horizontalAccuracy),
                    static_cast<float>(newLocation.verticalAccuracy));
}

void LocationServiceDelegate::DidUpdateHeading(HostCoreLocation::LocationManager&,
                                               const HostCoreLocation::Heading& heading)
{
    SetHeadingState(kLocationServiceRunning);
    // Read once, so that both headings and the field vector of one report use the same
    // orientation.
    const int orientation = GetSensorContentOrientation();
    const bool compensate = GetSensorCompensation();
    // The raw field turns with the screen in its plane only: z stays.
    const Vector3f planar = CompensateVector(
        Vector3f(static_cast<float>(heading.x), static_cast<float>(heading.y), 0.0f), orientation, compensate);
    const float magneticHeading =
        CompensateHeading(static_cast<float>(heading.magneticHeading), orientation, compensate);
    const float trueHeading = CompensateHeading(static_cast<float>(heading.trueHeading), orientation, compensate);
    SetLastHeading(magneticHeading, trueHeading, planar.x, planar.y, static_cast<float>(heading.z),
                   heading.timeIntervalSince1970);
}

bool LocationServiceDelegate::ShouldDisplayHeadingCalibration(HostCoreLocation::LocationManager&)
{
    return false;
}

void LocationServiceDelegate::DidFailWithError(HostCoreLocation::LocationManager&,
                                               const HostCoreLocation::LocationError&)
{
    // The error is not examined, so a failure of either kind marks both states.
    SetLocationState(kLocationServiceFailed);
    SetHeadingState(kLocationServiceFailed);
}
