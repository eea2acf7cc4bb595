#pragma once
// The shell's location service and compass: one location manager with its
// LocationServiceDelegate, made on the first request, and the state of the
// location and heading updates. The delegate's reports fill the engine's
// last-location and last-heading records (Runtime/platform/ios/input/LocationStore.h).
// Main thread only.

namespace HostCoreLocation
{
class LocationManager;
}

/// The state of location or heading updates.
enum LocationServiceState
{
    kLocationServiceStopped = 0,
    /// Requested, nothing received yet.
    kLocationServiceStarting = 1,
    /// At least one report received.
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

/// Makes the manager and its delegate when there is none.
HostCoreLocation::LocationManager& EnsureLocationManager();
/// Whether the user allows location services.
bool LocationAllowedByUser();
/// Metres; both take effect at the next start.
void SetLocationAccuracy(float metres);
void SetLocationDistanceFilter(float metres);
/// Starts location updates unless they run.
void BeginLocationUpdates();
/// Stops location updates that run; does nothing while starting or failed.
void EndLocationUpdates();
int CurrentLocationState();
/// On: starts heading updates unless they run or there is no compass.
/// Off: stops them when they run.
void SwitchHeadingUpdates(bool on);
bool HeadingIsRunning();

// The delegate's side.
void SetLocationState(int state);
void SetHeadingState(int state);

/// Forgets the manager, the states and the stored values (tests only).
void ResetLocationServiceForTests();
