#pragma once
// The last location and compass heading the location service reported, kept
// for the script bindings. Both start zero-filled. Main thread.

struct LastLocationRecord
{
    /// Seconds since 1970-01-01.
    double timestamp;
    /// Degrees.
    float latitude;
    float longitude;
    /// Metres.
    float altitude;
    float horizontalAccuracy;
    float verticalAccuracy;
};

struct LastHeadingRecord
{
    /// Degrees, compensated for the content orientation.
    float magneticHeading;
    float trueHeading;
    float headingAccuracy;
    /// The raw geomagnetic vector; x and y compensated.
    float rawX;
    float rawY;
    float rawZ;
    /// Seconds since 1970-01-01.
    double timestamp;
};

void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy);
LastLocationRecord GetLastLocation();
/// Leaves the heading accuracy as it is.
void SetLastHeading(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp);
LastHeadingRecord GetLastHeading();
/// Both records back to zero (tests only).
void ResetLocationStoreForTests();
