/*
 * Keeps one location record and one heading record as plain globals: the setters overwrite them
 * with the newest report and the getters hand out copies, so a caller's record does not change
 * when a later report arrives.
 */
#include "Runtime/platform/ios/input/LocationStore.h"

namespace
{
LastLocationRecord g_LastLocation = {};
LastHeadingRecord g_LastHeading = {};
} // namespace

void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy)
{
    g_LastLocation = LastLocationRecord{timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy};
}

LastLocationRecord GetLastLocation()
{
    return g_LastLocation;
}

void SetLastHeading(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp)
{
    // Assigned field by field, because a whole new record would also zero headingAccuracy.
    g_LastHeading.magneticHeading = magneticHeading;
    g_LastHeading.trueHeading = trueHeading;
    g_LastHeading.rawX = rawX;
    g_LastHeading.rawY = rawY;
    g_LastHeading.rawZ = rawZ;
    g_LastHeading.timestamp = timestamp;
}

LastHeadingRecord GetLastHeading()
{
    return g_LastHeading;
}

void ResetLocationStoreForTests()
{
    g_LastLocation = {};
    g_LastHeading = {};
}
