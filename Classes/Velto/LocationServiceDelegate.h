#pragma once
// The location manager's delegate: turns each fix and heading into the
// engine's last-location and last-heading records, headings rotated into the
// content orientation, and marks both updates failed on an error.

#include "Host/CoreLocation/LocationManagerDelegate.h"

class LocationServiceDelegate : public HostCoreLocation::LocationManagerDelegate
{
public:
    void DidUpdateToLocation(HostCoreLocation::LocationManager& manager,
                             const HostCoreLocation::Location& newLocation,
                             const HostCoreLocation::Location* oldLocation) override;
    void DidUpdateHeading(HostCoreLocation::LocationManager& manager,
                          const HostCoreLocation::Heading& heading) override;
    /// The platform's calibration screen is never shown.
    bool ShouldDisplayHeadingCalibration(HostCoreLocation::LocationManager& manager) override;
    void DidFailWithError(HostCoreLocation::LocationManager& manager,
                          const HostCoreLocation::LocationError& error) override;
};
