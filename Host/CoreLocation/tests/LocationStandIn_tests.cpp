/*
 * Drives managers through the injection functions and checks what a recording delegate hears.
 * Injections made on the test's own thread arrive before the call returns, while reports of a
 * start or from another thread wait for RunOneRefresh. The injected state and the main run loop
 * are shared by the whole process, so the fixture resets both around each test.
 */
#include "Host/CoreLocation/LocationInput.h"
#include "Host/CoreLocation/LocationManager.h"
#include "Host/CoreLocation/LocationManagerDelegate.h"
#include "Host/UIKit/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
struct RecordingDelegate : HostCoreLocation::LocationManagerDelegate
{
    void DidUpdateToLocation(HostCoreLocation::LocationManager&, const HostCoreLocation::Location& location,
                             const HostCoreLocation::Location* previous) override
    {
        latitudes.push_back(location.coordinate.latitude);
        // -1.0 marks a first fix, which stays unambiguous because the tests inject only positive
        // latitudes.
        previousLatitudes.push_back(previous != nullptr ? previous->coordinate.latitude : -1.0);
        threads.push_back(std::this_thread::get_id());
    }
    void DidFailWithError(HostCoreLocation::LocationManager&, const HostCoreLocation::LocationError& error) override
    {
        failures.push_back(error.code);
    }

    std::vector<double> latitudes;
    std::vector<double> previousLatitudes;
    std::vector<std::thread::id> threads;
    std::vector<int> failures;
};

class LocationStandInTest : public ::testing::Test
{
protected:
    LocationStandInTest()
    {
        // A fix left over from an earlier test would otherwise be reported by the next start.
        HostCoreLocation::ResetLocationInput();
        HostUIKit::RunLoop::Main().ResetForTests();
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
    }
    ~LocationStandInTest() override
    {
        HostUIKit::RunLoop::Main().ResetForTests();
        HostCoreLocation::ResetLocationInput();
    }

    // Only the latitude varies, so distances follow directly from the difference in degrees.
    static void Inject(double latitude) { HostCoreLocation::InjectLocation(latitude, 0.0, 0.0, 5.0, 5.0); }
};

TEST_F(LocationStandInTest, DistanceFilterDropsFixesCloserThanItToTheLastOne)
{
    HostCoreLocation::LocationManager manager;
    RecordingDelegate delegate;
    manager.SetDelegate(&delegate);
    manager.SetDistanceFilter(500.0);
    manager.StartUpdatingLocation();

    // A thousandth of a degree of latitude is about 111 metres.
    Inject(10.0);
    Inject(10.003);
    // 10.003 lies about 334 metres from 10.0 and is dropped. 10.006 is as close to that dropped
    // fix but about 667 metres from 10.0, so it passes: the filter measures from the last
    // delivered fix.
    Inject(10.006);
    EXPECT_EQ(delegate.latitudes, (std::vector<double>{10.0, 10.006}));
    EXPECT_EQ(delegate.previousLatitudes, (std::vector<double>{-1.0, 10.0}));

    manager.SetDistanceFilter(HostCoreLocation::kDistanceFilterNone);
    // About 11 metres from the last fix, which the filter of 500 would have dropped.
    Inject(10.0061);
    EXPECT_EQ(delegate.latitudes.size(), 3u);
    EXPECT_NEAR(HostCoreLocation::DistanceBetween({0.0, 0.0}, {0.0, 1.0}), 111195.0, 1.0);
}

TEST_F(LocationStandInTest, ReportsFromAnotherThreadArriveOnTheMainThreadsNextPass)
{
    HostCoreLocation::LocationManager manager;
    RecordingDelegate delegate;
    manager.SetDelegate(&delegate);
    manager.StartUpdatingLocation();

    // The join makes sure the injection has finished, so the empty list below shows that the
    // report was queued, not merely late.
    std::thread([] { Inject(20.0); }).join();
    EXPECT_TRUE(delegate.latitudes.empty());
    HostUIKit::RunLoop::Main().RunOneRefresh();
    // Has to be an ASSERT, since front() below needs an element.
    ASSERT_EQ(delegate.latitudes, (std::vector<double>{20.0}));
    EXPECT_EQ(delegate.threads.front(), std::this_thread::get_id());
}

TEST_F(LocationStandInTest, ReportsDueToAManagerThatIsGoneAreDropped)
{
    // Injected before the manager exists, so the start has a stored fix to queue.
    Inject(30.0);
    RecordingDelegate delegate;
    {
        // The inner scope destroys the manager while its report is still queued. The delegate
        // outlives it, so a stray delivery would be recorded.
        auto manager = std::make_unique<HostCoreLocation::LocationManager>();
        manager->SetDelegate(&delegate);
        manager->StartUpdatingLocation();
    }
    HostUIKit::RunLoop::Main().RunOneRefresh();
    EXPECT_TRUE(delegate.latitudes.empty());
}

TEST_F(LocationStandInTest, FailuresReachOnlyManagersThatUpdate)
{
    HostCoreLocation::LocationManager idle;
    HostCoreLocation::LocationManager running;
    RecordingDelegate idleDelegate;
    RecordingDelegate runningDelegate;
    idle.SetDelegate(&idleDelegate);
    running.SetDelegate(&runningDelegate);
    running.StartUpdatingLocation();

    HostCoreLocation::InjectLocationFailure(HostCoreLocation::kLocationErrorLocationUnknown);
    // Both failures are injected on the managers' own thread and arrive at once, in this order,
    // without a refresh.
    HostCoreLocation::SetLocationServicesEnabled(false);
    EXPECT_TRUE(idleDelegate.failures.empty());
    EXPECT_EQ(runningDelegate.failures, (std::vector<int>{HostCoreLocation::kLocationErrorLocationUnknown,
                                                          HostCoreLocation::kLocationErrorDenied}));
    // Without permission no fix gets through.
    Inject(40.0);
    // The manager still counts as updating after the denial, so it is the permission check in
    // ReceiveLocation that stops this fix.
    EXPECT_TRUE(runningDelegate.latitudes.empty());
    EXPECT_EQ(HostCoreLocation::LocationManager::GetAuthorizationStatus(),
              HostCoreLocation::AuthorizationStatus::Denied);
}

} // namespace
