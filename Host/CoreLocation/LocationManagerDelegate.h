#pragma once
// What a location manager tells its delegate, always on the main thread.

#include "Host/CoreLocation/LocationTypes.h"

namespace HostCoreLocation
{
class LocationManager;

class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    /// `oldLocation` is the fix delivered before, or null for the first.
    virtual void DidUpdateToLocation(LocationManager& manager, const Location& newLocation,
                                     const Location* oldLocation)
    {
        (void)manager;
        (void)newLocation;
        (void)oldLocation;
    }
    virtual void DidUpdateHeading(LocationManager& manager, const Heading& heading)
    {
        (void)manager;
        (void)heading;
    }
    /// Whether the platform may show its compass calibration screen.
    virtual bool ShouldDisplayHeadingCalibration(LocationManager& manager)
    {
        (void)manager;
        return false;
    }
    virtual void DidFailWithError(LocationManager& manager, const LocationError& error)
    {
        (void)manager;
        (void)error;
    }
};
} // namespace HostCoreLocation
