/*
 * Turns injected events into delegate calls, gated by the flags that the start and stop methods
 * set. A start queues its first report, a denial or the latest stored value, on the main run loop.
 * Queued and direct events both end in the Receive methods, which check the flags on arrival, so a
 * stop made in between drops what was queued.
 */
#include "Host/CoreLocation/LocationManager.h"

#include "Host/CoreLocation/InjectedLocation.h"
#include "Host/CoreLocation/LocationManagerDelegate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace HostCoreLocation
{
LocationManager::LocationManager()
    : m_Handle(std::make_shared<ManagerHandle>(ManagerHandle{this, std::this_thread::get_id()}))
{
    RegisterLocationManager(m_Handle);
}

LocationManager::~LocationManager()
{
    UnregisterLocationManager(m_Handle.get());
}

bool LocationManager::LocationServicesEnabled()
{
    return InjectedServicesEnabled();
}

AuthorizationStatus LocationManager::GetAuthorizationStatus()
{
    return InjectedServicesEnabled() ? AuthorizationStatus::AuthorizedWhenInUse : AuthorizationStatus::Denied;
}

bool LocationManager::HeadingAvailable()
{
    return InjectedHeadingAvailable();
}

void LocationManager::StartUpdatingLocation()
{
    if (m_UpdatingLocation)
        return;
    // Set before the permission check because ReceiveFailure drops errors for a manager that
    // updates nothing. It stays set after a denial, so fixes get through once services are allowed
    // again.
    m_UpdatingLocation = true;
    // Reports of a start never arrive inside the start call itself: the
    // caller has not finished setting up yet.
    if (!InjectedServicesEnabled())
    {
        RunOnManagerThread(
            m_Handle, [](LocationManager& manager) { manager.ReceiveFailure(LocationError{kLocationErrorDenied}); },
            true);
        return;
    }
    if (const std::optional<Location> cached = LatestInjectedLocation())
        RunOnManagerThread(
            m_Handle, [fix = *cached](LocationManager& manager) { manager.ReceiveLocation(fix); }, true);
}

void LocationManager::StopUpdatingLocation()
{
    // m_LastLocation is kept, so after a restart the filter still measures from it: with a filter
    // of 500, the same cached fix is 0 metres away and is dropped.
    m_UpdatingLocation = false;
}

void LocationManager::StartUpdatingHeading()
{
    // With no compass the flag stays false and no failure is reported, so the caller has to start
    // again once there is one.
    if (m_UpdatingHeading || !InjectedHeadingAvailable())
        return;
    m_UpdatingHeading = true;
    if (const std::optional<Heading> cached = LatestInjectedHeading())
        RunOnManagerThread(
            m_Handle, [heading = *cached](LocationManager& manager) { manager.ReceiveHeading(heading); }, true);
}

void LocationManager::StopUpdatingHeading()
{
    m_UpdatingHeading = false;
}

void LocationManager::ReceiveLocation(const Location& location)
{
    if (!m_UpdatingLocation || !InjectedServicesEnabled())
        return;
    // The first fix has nothing to be measured against and passes, as does one exactly at the
    // filter distance. kDistanceFilterNone is -1, so it skips the test.
    if (m_LastLocation && m_DistanceFilter > 0.0 &&
        DistanceBetween(m_LastLocation->coordinate, location.coordinate) < m_DistanceFilter)
        return;
    // Copied before the overwrite because the delegate gets a pointer to it, valid only during the
    // callback. GetLocation already returns the new fix by then.
    const std::optional<Location> previous = m_LastLocation;
    m_LastLocation = location;
    if (m_Delegate != nullptr)
        m_Delegate->DidUpdateToLocation(*this, location, previous ? &*previous : nullptr);
}

void LocationManager::ReceiveHeading(const Heading& heading)
{
    if (!m_UpdatingHeading || m_Delegate == nullptr)
        return;
    // A negative accuracy means the compass needs calibrating.
    if (heading.headingAccuracy < 0.0 && m_Delegate->ShouldDisplayHeadingCalibration(*this))
        ++m_CalibrationScreensShown;
    m_Delegate->DidUpdateHeading(*this, heading);
}

void LocationManager::ReceiveFailure(const LocationError& error)
{
    if ((!m_UpdatingLocation && !m_UpdatingHeading) || m_Delegate == nullptr)
        return;
    m_Delegate->DidFailWithError(*this, error);
}

double DistanceBetween(const Coordinate& a, const Coordinate& b)
{
    constexpr double kEarthRadiusMetres = 6371000.0;
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    const double latitudeA = a.latitude * kRadiansPerDegree;
    const double latitudeB = b.latitude * kRadiansPerDegree;
    const double halfLatitude = (latitudeB - latitudeA) / 2.0;
    const double halfLongitude = (b.longitude - a.longitude) * kRadiansPerDegree / 2.0;
    const double h = std::sin(halfLatitude) * std::sin(halfLatitude) +
                     std::cos(latitudeA) * std::cos(latitudeB) * std::sin(halfLongitude) * std::sin(halfLongitude);
    return 2.0 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, h)));
}
} // namespace HostCoreLocation
