#include "Classes/Velto/LocationService.h"

#include "Classes/Velto/SensorCompensation.h"
#include "Classes/Velto/SensorServicesInstall.h"
#include "Classes/Velto/tests/SensorTestSupport.h"
#include "Host/CoreLocation/LocationInput.h"
#include "Host/CoreLocation/LocationManager.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"

namespace
{
class LocationServiceTest : public ShellSensorTest
{
protected:
    LocationServiceTest() { InstallSensorShellServices(); }
    ~LocationServiceTest() override { GetSensorShellServices() = SensorShellServices{}; }

    static void InjectBerlin() { HostCoreLocation::InjectLocation(52.52, 13.405, 34.0, 5.0, 8.0); }
};

TEST_F(LocationServiceTest, FixReachesTheLocationRecord)
{
    ASSERT_TRUE(VeltoLocationEnabledByUser());
    VeltoStartLocationService(100.0f, 10.0f);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceStarting);
    EXPECT_EQ(EnsureLocationManager().GetDesiredAccuracy(), 100.0);
    EXPECT_EQ(EnsureLocationManager().GetDistanceFilter(), 10.0);

    InjectBerlin();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceRunning);
    const LastLocationRecord record = GetLastLocation();
    EXPECT_FLOAT_EQ(record.latitude, 52.52f);
    EXPECT_FLOAT_EQ(record.longitude, 13.405f);
    EXPECT_FLOAT_EQ(record.altitude, 34.0f);
    EXPECT_FLOAT_EQ(record.horizontalAccuracy, 5.0f);
    EXPECT_FLOAT_EQ(record.verticalAccuracy, 8.0f);
    // Seconds since 1970: some time after 2020.
    EXPECT_GT(record.timestamp, 1.6e9);

    VeltoStopLocationService();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceStopped);
    HostCoreLocation::InjectLocation(48.0, 11.0, 500.0, 5.0, 8.0);
    EXPECT_FLOAT_EQ(GetLastLocation().latitude, 52.52f);
}

TEST_F(LocationServiceTest, StartUsesTheDefaultsAndStoredValuesWaitForTheNextStart)
{
    BeginLocationUpdates();
    EXPECT_EQ(EnsureLocationManager().GetDesiredAccuracy(), HostCoreLocation::kLocationAccuracyKilometer);
    EXPECT_EQ(EnsureLocationManager().GetDistanceFilter(), 500.0);
    InjectBerlin();

    // Running: a new start changes nothing on the manager.
    VeltoStartLocationService(10.0f, 0.0f);
    EXPECT_EQ(EnsureLocationManager().GetDesiredAccuracy(), HostCoreLocation::kLocationAccuracyKilometer);
    EndLocationUpdates();
    BeginLocationUpdates();
    EXPECT_EQ(EnsureLocationManager().GetDesiredAccuracy(), 10.0);
    EXPECT_EQ(EnsureLocationManager().GetDistanceFilter(), 0.0);
}

TEST_F(LocationServiceTest, StopWhileStartingLetsTheUpdatesGoOn)
{
    BeginLocationUpdates();
    EndLocationUpdates();
    EXPECT_EQ(CurrentLocationState(), kLocationServiceStarting);
    InjectBerlin();
    EXPECT_EQ(CurrentLocationState(), kLocationServiceRunning);
}

TEST_F(LocationServiceTest, HeadingReachesTheHeadingRecordInTheContentOrientation)
{
    VeltoSetCompassEnabled(true);
    EXPECT_FALSE(VeltoCompassIsRunning());
    SetSensorContentOrientation(kLandscapeLeft);
    HostCoreLocation::InjectHeading(10.0, 20.0, 5.0, 1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(VeltoCompassIsRunning());

    LastHeadingRecord record = GetLastHeading();
    EXPECT_FLOAT_EQ(record.magneticHeading, 100.0f);
    EXPECT_FLOAT_EQ(record.trueHeading, 110.0f);
    EXPECT_TRUE(SameVector(Vector3f(record.rawX, record.rawY, record.rawZ), Vector3f(-2.0f, 1.0f, 3.0f)));
    EXPECT_GT(record.timestamp, 1.6e9);

    // An uncalibrated reading in device axes: stored as given, and the
    // calibration screen stays away.
    SetSensorCompensation(false);
    HostCoreLocation::InjectHeading(-1.0, -1.0, -1.0, 1.0f, 2.0f, 3.0f);
    record = GetLastHeading();
    EXPECT_FLOAT_EQ(record.magneticHeading, -1.0f);
    EXPECT_TRUE(SameVector(Vector3f(record.rawX, record.rawY, record.rawZ), Vector3f(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(EnsureLocationManager().GetCalibrationScreensShown(), 0);

    VeltoSetCompassEnabled(false);
    EXPECT_FALSE(VeltoCompassIsRunning());
    HostCoreLocation::InjectHeading(200.0, 200.0, 5.0, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(GetLastHeading().magneticHeading, -1.0f);
}

TEST_F(LocationServiceTest, CompassIsNotStartedWithoutOne)
{
    HostCoreLocation::SetHeadingAvailable(false);
    SwitchHeadingUpdates(true);
    RunRefreshes(1);
    EXPECT_FALSE(HeadingIsRunning());
    EXPECT_FALSE(EnsureLocationManager().IsUpdatingHeading());
}

TEST_F(LocationServiceTest, FailureMarksBothFailedAndKeepsTheRecords)
{
    BeginLocationUpdates();
    SwitchHeadingUpdates(true);
    InjectBerlin();
    HostCoreLocation::InjectHeading(10.0, 20.0, 5.0, 1.0f, 2.0f, 3.0f);
    const LastLocationRecord location = GetLastLocation();

    HostCoreLocation::InjectLocationFailure(HostCoreLocation::kLocationErrorLocationUnknown);
    EXPECT_EQ(CurrentLocationState(), kLocationServiceFailed);
    EXPECT_FALSE(HeadingIsRunning());
    EXPECT_EQ(GetLastLocation().timestamp, location.timestamp);
    EXPECT_FLOAT_EQ(GetLastHeading().magneticHeading, 10.0f);

    // Failed is not running: a stop does nothing, a start starts again.
    EndLocationUpdates();
    EXPECT_EQ(CurrentLocationState(), kLocationServiceFailed);
    BeginLocationUpdates();
    EXPECT_EQ(CurrentLocationState(), kLocationServiceStarting);
    HostCoreLocation::InjectLocation(48.14, 11.58, 520.0, 5.0, 8.0);
    EXPECT_EQ(CurrentLocationState(), kLocationServiceRunning);
    EXPECT_FLOAT_EQ(GetLastLocation().latitude, 48.14f);
}

TEST_F(LocationServiceTest, FixKnownBeforeTheStartComesOnTheNextPass)
{
    InjectBerlin();
    BeginLocationUpdates();
    EXPECT_EQ(CurrentLocationState(), kLocationServiceStarting);
    RunRefreshes(1);
    EXPECT_EQ(CurrentLocationState(), kLocationServiceRunning);
    EXPECT_FLOAT_EQ(GetLastLocation().latitude, 52.52f);
}

TEST_F(LocationServiceTest, StartWithoutTheUsersPermissionFailsOnTheNextPass)
{
    HostCoreLocation::SetLocationServicesEnabled(false);
    EXPECT_FALSE(LocationAllowedByUser());
    BeginLocationUpdates();
    EXPECT_EQ(CurrentLocationState(), kLocationServiceStarting);
    RunRefreshes(1);
    EXPECT_EQ(CurrentLocationState(), kLocationServiceFailed);

    // Permission given, a fix arrives: running again.
    HostCoreLocation::SetLocationServicesEnabled(true);
    InjectBerlin();
    EXPECT_EQ(CurrentLocationState(), kLocationServiceRunning);
}

} // namespace
