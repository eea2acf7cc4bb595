#pragma once
// The location manager stand-in. There is no receiver: a running manager
// reports the fixes, headings and failures injected through LocationInput.h,
// and on start the latest injected fix or heading, as a real one reports its
// cached fix. Fixes closer than the distance filter to the one delivered
// before are dropped. Starting without the user's permission fails with
// kLocationErrorDenied. The delegate is called on the main thread: at once
// when the event happens there outside a start, else through the main run
// loop. A manager belongs to the thread that made it, the main thread.

#include "Host/CoreLocation/LocationTypes.h"

#include <memory>
#include <optional>

namespace HostCoreLocation
{
class LocationManagerDelegate;
struct ManagerHandle;

class LocationManager
{
public:
    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    /// Whether the user allows location services (class-level).
    static bool LocationServicesEnabled();
    static AuthorizationStatus GetAuthorizationStatus();
    /// Whether the device has a compass (class-level).
    static bool HeadingAvailable();

    /// Not owned; null stops the reports.
    void SetDelegate(LocationManagerDelegate* delegate) { m_Delegate = delegate; }
    LocationManagerDelegate* GetDelegate() const { return m_Delegate; }

    void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    double GetDesiredAccuracy() const { return m_DesiredAccuracy; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    double GetDistanceFilter() const { return m_DistanceFilter; }

    void StartUpdatingLocation();
    void StopUpdatingLocation();
    bool IsUpdatingLocation() const { return m_UpdatingLocation; }
    void StartUpdatingHeading();
    void StopUpdatingHeading();
    bool IsUpdatingHeading() const { return m_UpdatingHeading; }

    /// The last fix delivered to the delegate.
    const std::optional<Location>& GetLocation() const { return m_LastLocation; }

    /// How often the platform's compass calibration screen was let show.
    int GetCalibrationScreensShown() const { return m_CalibrationScreensShown; }

    // The stand-in's input side hands each event here, on the manager's
    // thread; events of a kind the manager is not updating are dropped.
    void ReceiveLocation(const Location& location);
    void ReceiveHeading(const Heading& heading);
    void ReceiveFailure(const LocationError& error);

private:

    LocationManagerDelegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = kLocationAccuracyBest;
    double m_DistanceFilter = kDistanceFilterNone;
    bool m_UpdatingLocation = false;
    bool m_UpdatingHeading = false;
    std::optional<Location> m_LastLocation;
    int m_CalibrationScreensShown = 0;
    // Deferred reports hold it weakly: a manager destroyed before they run
    // is not called.
    std::shared_ptr<ManagerHandle> m_Handle;
};

/// Great-circle distance between two coordinates, metres.
double DistanceBetween(const Coordinate& a, const Coordinate& b);
} // namespace HostCoreLocation
