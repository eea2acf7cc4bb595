/*
 * Keeps one location manager, made on demand, with its delegate, and tracks location and heading
 * updates as two separate states. Begin and switch-on calls move a state to starting; the
 * delegate's reports move it to running or failed through the two setters, and the stop calls take
 * it from running back to stopped. Accuracy and distance filter are only stored here and reach the
 * manager when location updates begin.
 */
#include "Classes/Velto/LocationService.h"

#include "Classes/Velto/LocationServiceDelegate.h"
#include "Host/CoreLocation/LocationManager.h"

#include <memory>

namespace
{
struct LocationState
{
    // Declared before the manager, so at destruction the manager, which was given a raw pointer to
    // the delegate, is destroyed first.
    std::unique_ptr<LocationServiceDelegate> locationDelegate;
    std::unique_ptr<HostCoreLocation::LocationManager> locationManager;
    int locationState = kLocationServiceStopped;
    int headingState = kLocationServiceStopped;
    float desiredAccuracy = static_cast<float>(HostCoreLocation::kLocationAccuracyKilometer);
    float distanceFilter = 500.0f;
};

LocationState g_Location;
} // namespace

HostCoreLocation::LocationManager& EnsureLocationManager()
{
    if (g_Location.locationManager == nullptr)
    {
        g_Location.locationManager = std::make_unique<HostCoreLocation::LocationManager>();
        g_Location.locationDelegate = std::make_unique<LocationServiceDelegate>();
        g_Location.locationManager->SetDelegate(g_Location.locationDelegate.get());
    }
    return *g_Location.locationManager;
}

bool LocationAllowedByUser()
{
    return HostCoreLocation::LocationManager::LocationServicesEnabled();
}

void SetLocationAccuracy(float metres)
{
    g_Location.desiredAccuracy = metres;
}

void SetLocationDistanceFilter(float metres)
{
    g_Location.distanceFilter = metres;
}

void BeginLocationUpdates()
{
    // A starting or failed state passes, so after an error another call starts the updates again.
    if (g_Location.locationState == kLocationServiceRunning)
        return;
    HostCoreLocation::LocationManager& manager = EnsureLocationManager();
    // The stored values go in ahead of the start; one changed while updates run waits for the next
    // stop and begin.
    manager.SetDesiredAccuracy(g_Location.desiredAccuracy);
    manager.SetDistanceFilter(g_Location.distanceFilter);
    manager.StartUpdatingLocation();
    g_Location.locationState = kLocationServiceStarting;
}

void EndLocationUpdates()
{
    if (g_Location.locationState != kLocationServiceRunning)
        return;
    EnsureLocationManager().StopUpdatingLocation();
    g_Location.locationState = kLocationServiceStopped;
}

int CurrentLocationState()
{
    return g_Location.locationState;
}

void SwitchHeadingUpdates(bool on)
{
    if (on)
    {
        // Checked before the manager is needed: without a compass this call makes no manager and
        // leaves the state as it was.
        if (g_Location.headingState == kLocationServiceRunning ||
            !HostCoreLocation::LocationManager::HeadingAvailable())
            return;
        EnsureLocationManager().StartUpdatingHeading();
        g_Location.headingState = kLocationServiceStarting;
        return;
    }
    if (g_Location.headingState != kLocationServiceRunning)
        return;
    EnsureLocationManager().StopUpdatingHeading();
    g_Location.headingState = kLocationServiceStopped;
}

bool HeadingIsRunning()
{
    return g_Location.headingState == kLocationServiceRunning;
}

void SetLocationState(int state)
{
    g_Location.locationState = state;
}

void SetHeadingState(int state)
{
    g_Location.headingState = state;
}

void ResetLocationServiceForTests()
{
    g_Location = LocationState{};
}
