#pragma once
// What the location manager reports: fixes, compass headings, failures, and
// the platform's constants for them.

namespace HostCoreLocation
{
/// Desired accuracies, metres.
inline constexpr double kLocationAccuracyBest = -1.0;
inline constexpr double kLocationAccuracyNearestTenMeters = 10.0;
inline constexpr double kLocationAccuracyHundredMeters = 100.0;
inline constexpr double kLocationAccuracyKilometer = 1000.0;
inline constexpr double kLocationAccuracyThreeKilometers = 3000.0;
/// A distance filter that lets every fix through.
inline constexpr double kDistanceFilterNone = -1.0;

/// Error codes of a failure.
enum LocationErrorCode
{
    kLocationErrorLocationUnknown = 0,
    kLocationErrorDenied = 1,
};

enum class AuthorizationStatus
{
    NotDetermined,
    Restricted,
    Denied,
    AuthorizedWhenInUse,
};

struct Coordinate
{
    /// Degrees.
    double latitude = 0.0;
    double longitude = 0.0;
};

struct Location
{
    Coordinate coordinate;
    /// Metres.
    double altitude = 0.0;
    /// Metres; negative when the value is invalid.
    double horizontalAccuracy = 0.0;
    double verticalAccuracy = 0.0;
    /// Seconds since 1970-01-01.
    double timeIntervalSince1970 = 0.0;
};

struct Heading
{
    /// Degrees from magnetic and from true north; negative when invalid.
    double magneticHeading = 0.0;
    double trueHeading = 0.0;
    /// Degrees of possible deviation; negative when invalid.
    double headingAccuracy = 0.0;
    /// The raw geomagnetic field, microtesla, device axes.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timeIntervalSince1970 = 0.0;
};

struct LocationError
{
    int code = kLocationErrorLocationUnknown;
};
} // namespace HostCoreLocation
