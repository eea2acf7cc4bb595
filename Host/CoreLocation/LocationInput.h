#pragma once
// What the scenario driver (or a test) feeds into the location stand-in:
// fixes, headings, failures and whether the user allows location services.
// There is no receiver here: without input no fix ever arrives. Main thread;
// from another thread the reports wait for the main run loop's next pass.

namespace HostCoreLocation
{
void SetLocationServicesEnabled(bool enabled);
void SetHeadingAvailable(bool available);
/// Degrees, metres; delivered to running location managers' delegates.
void InjectLocation(double latitude, double longitude, double altitude, double horizontalAccuracy,
                    double verticalAccuracy);
/// Degrees and the raw field in microtesla.
void InjectHeading(double magneticHeading, double trueHeading, double accuracy, float rawX, float rawY, float rawZ);
/// A failure with the platform's error code (1 denied, 0 unknown location).
void InjectLocationFailure(int code);
void ResetLocationInput();
} // namespace HostCoreLocation
