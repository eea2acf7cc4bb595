/*
 * Drives the shell's motion sensors with injected CoreMotion input and checks what reaches the
 * acceleration store and the gyro getters. Accelerometer samples arrive on a motion thread paced
 * by the host clock, so a test injects samples, starts the sensors, runs refreshes to move the
 * clock, then waits in real time for an exact count. Gyro values need no such wait: they change
 * when the test calls PollMotionSensors. The fixture puts the shared sensor state back around each
 * test, so each one sets its own frequency, orientation and gyroscope flag.
 */
#include "Classes/Velto/MotionSensors.h"

#include "Classes/Velto/SensorCompensation.h"
#include "Classes/Velto/ShellFlags.h"
#include "Classes/Velto/tests/SensorTestSupport.h"
#include "Host/CoreMotion/MotionInput.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/input/SensorStore.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
AccelerationEvent EventAt(int index)
{
    AccelerationEvent event{};
    // A failed read is reported with its index but does not end the test; the zeroed event gives
    // the caller defined values to compare.
    EXPECT_TRUE(AccelerationStore::Get(index, event)) << index;
    return event;
}

Vector3f Acceleration(const AccelerationEvent& event)
{
    return Vector3f(event.x, event.y, event.z);
}

// The reading that arrives once the injected samples are used up.
const Vector3f kStillDevice(0.0f, 0.0f, -1.0f);

void InjectTiltedDeviceMotion()
{
    // The order is x, y, z, w, matching the Quaternionf the polling test builds from the same
    // numbers.
    const float attitude[4] = {0.1f, 0.2f, 0.3f, 0.9f};
    const float gravity[3] = {0.0f, -1.0f, 0.0f};
    const float userAcceleration[3] = {0.5f, 0.25f, 0.125f};
    HostCoreMotion::InjectDeviceMotion(attitude, gravity, userAcceleration);
}
} // namespace

using MotionSensorsTest = ShellSensorTest;

TEST_F(MotionSensorsTest, AccelerometerSamplesArriveInOrderAtTheSetFrequency)
{
    // 50 samples a second: one every 0.02 s of the host clock.
    SetAccelerometerFrequency(50);
    HostCoreMotion::InjectAccelerometerSample(1.0f, 2.0f, 3.0f);
    HostCoreMotion::InjectAccelerometerSample(4.0f, 5.0f, 6.0f);
    HostCoreMotion::InjectAccelerometerSample(7.0f, 8.0f, 9.0f);
    StartMotionSensors();

    // Nothing arrives while the clock stands.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AccelerationStore::GetCount(), 0);

    // Six refreshes are 0.1 s: five samples, the injected ones first, then
    // the still device; the main thread only waits while they come in.
    RunRefreshes(6);
    ASSERT_TRUE(WaitForAccelerationCount(5)) << AccelerationStore::GetCount();
    // The fixture leaves the orientation at portrait, so the samples come through unturned.
    const Vector3f expected[] = {Vector3f(1.0f, 2.0f, 3.0f), Vector3f(4.0f, 5.0f, 6.0f), Vector3f(7.0f, 8.0f, 9.0f),
                                 kStillDevice, kStillDevice};
    for (int index = 0; index < 5; ++index)
    {
        SCOPED_TRACE(index);
        const AccelerationEvent event = EventAt(index);
        EXPECT_TRUE(SameVector(Acceleration(event), expected[index]));
        // The first sample has no predecessor to measure from, so its delta is 0; the later ones
        // carry the 1/50 s period.
        EXPECT_NEAR(event.deltaTime, index == 0 ? 0.0f : 0.02f, 1e-6f);
    }
    EXPECT_TRUE(SameVector(AccelerationStore::GetCurrent(), kStillDevice));

    // Real time passes while the host clock stands, so a thread pacing itself by real time would
    // add a sixth sample here.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AccelerationStore::GetCount(), 5);
}

TEST_F(MotionSensorsTest, FrequencyZeroLeavesTheAccelerometerOffForTheRun)
{
    SetAccelerometerFrequency(0);
    HostCoreMotion::InjectAccelerometerSample(1.0f, 2.0f, 3.0f);
    StartMotionSensors();
    RunRefreshes(30);
    // A later start does not start it either: only the first start may.
    SetAccelerometerFrequency(60);
    StartMotionSensors();
    // Half a second of host time: about 30 samples would arrive if the second start had taken up
    // the new frequency.
    RunRefreshes(30);

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AccelerationStore::GetCount(), 0);
    EXPECT_TRUE(SameVector(AccelerationStore::GetCurrent(), Vector3f::zero));
}

TEST_F(MotionSensorsTest, AccelerometerSamplesTurnWithTheOrientationPublishedToTheMotionThread)
{
    SetAccelerometerFrequency(50);
    SetSensorContentOrientation(kLandscapeLeft);
    HostCoreMotion::InjectAccelerometerSample(1.0f, 2.0f, 3.0f);
    StartMotionSensors();
    // Three refreshes are 0.05 s, so samples fall at 0.02 and 0.04 s. Waiting for both before
    // compensation is switched off keeps them from being handled under the new setting.
    RunRefreshes(3);
    ASSERT_TRUE(WaitForAccelerationCount(2));

    SetSensorCompensation(false);
    HostCoreMotion::InjectAccelerometerSample(1.0f, 2.0f, 3.0f);
    // The clock reaches 0.1 s, adding the samples at 0.06, 0.08 and 0.1 s; index 2 is therefore
    // the first one taken with compensation off.
    RunRefreshes(3);
    ASSERT_TRUE(WaitForAccelerationCount(5));

    EXPECT_TRUE(SameVector(Acceleration(EventAt(0)), Vector3f(-2.0f, 1.0f, 3.0f)));
    EXPECT_TRUE(SameVector(Acceleration(EventAt(2)), Vector3f(1.0f, 2.0f, 3.0f)));
}

TEST_F(MotionSensorsTest, ReleaseStopsTheSamplesAndAStartAfterItBeginsAgain)
{
    SetAccelerometerFrequency(50);
    StartMotionSensors();
    RunRefreshes(3);
    ASSERT_TRUE(WaitForAccelerationCount(2));

    ReleaseMotionSensors();
    // From 0.05 to 0.15 s a running accelerometer would have added five samples.
    RunRefreshes(6);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AccelerationStore::GetCount(), 2);

    StartMotionSensors();
    RunRefreshes(3);
    // The release keeps the two stored samples, so two new ones make four.
    EXPECT_TRUE(WaitForAccelerationCount(4));
}

TEST_F(MotionSensorsTest, GyroscopeStaysOffWhenTheShellDoesNotAllowIt)
{
    // The hardware is present and readings are injected, so the zeros expected below come from
    // GyroscopeAllowed, which the fixture leaves false.
    HostCoreMotion::SetSensorsAvailable(true, true);
    HostCoreMotion::InjectRotationRate(1.0f, 2.0f, 3.0f);
    InjectTiltedDeviceMotion();
    StartMotionSensors();
    EXPECT_TRUE(GyroIsPresent());
    EXPECT_FALSE(GyroIsRunning());

    // No sample ever arrives: zeros, and the identity attitude turned into
    // the content orientation.
    struct Case
    {
        int orientation;
        Quaternionf attitude;
    };
    // Identity times a rotation is that rotation, so each row holds the orientation's own
    // quaternion. Signs matter: SameQuaternion compares components, and a negated quaternion would
    // fail although it turns the same way.
    const Case cases[] = {
        {kPortrait, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
        {kPortraitUpsideDown, Quaternionf(0.0f, 0.0f, 1.0f, 0.0f)},
        {kLandscapeLeft, Quaternionf(0.0f, 0.0f, 0.70710677f, -0.70710677f)},
        {kLandscapeRight, Quaternionf(0.0f, 0.0f, -0.70710677f, -0.70710677f)},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.orientation);
        SetSensorContentOrientation(entry.orientation);
        PollMotionSensors();
        EXPECT_TRUE(SameVector(GetGyroRotationRate(), Vector3f::zero));
        EXPECT_TRUE(SameVector(GetGyroRotationRateUnbiased(), Vector3f::zero));
        EXPECT_TRUE(SameVector(GetGyroGravity(), Vector3f::zero));
        EXPECT_TRUE(SameVector(GetGyroUserAcceleration(), Vector3f::zero));
        EXPECT_TRUE(SameQuaternion(GetGyroAttitude(), entry.attitude));
    }
}

TEST_F(MotionSensorsTest, AllowedGyroscopeIsPolledEveryFrameInTheContentOrientation)
{
    GyroscopeAllowed = true;
    HostCoreMotion::SetSensorsAvailable(true, true);
    HostCoreMotion::InjectRotationRate(1.0f, 2.0f, 3.0f);
    InjectTiltedDeviceMotion();
    StartMotionSensors();
    ASSERT_TRUE(GyroIsRunning());

    SetSensorContentOrientation(kLandscapeLeft);
    PollMotionSensors();
    EXPECT_TRUE(SameVector(GetGyroRotationRate(), Vector3f(-2.0f, 1.0f, 3.0f)));
    EXPECT_TRUE(SameVector(GetGyroRotationRateUnbiased(), Vector3f(-2.0f, 1.0f, 3.0f)));
    // Landscape left takes (x, y, z) to (-y, x, z): gravity (0, -1, 0) becomes (1, 0, 0), and user
    // acceleration (0.5, 0.25, 0.125) becomes (-0.25, 0.5, 0.125).
    EXPECT_TRUE(SameVector(GetGyroGravity(), Vector3f(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(SameVector(GetGyroUserAcceleration(), Vector3f(-0.25f, 0.5f, 0.125f)));
    const Quaternionf tilted(0.1f, 0.2f, 0.3f, 0.9f);
    // RotateAttitude supplies the expected value; its arithmetic has its own test, so this one
    // shows that the getter reflects the current orientation.
    EXPECT_TRUE(SameQuaternion(GetGyroAttitude(), RotateAttitude(tilted, kLandscapeLeft, true)));

    // A new reading shows on the next poll.
    HostCoreMotion::InjectRotationRate(0.5f, 0.0f, 0.0f);
    PollMotionSensors();
    EXPECT_TRUE(SameVector(GetGyroRotationRate(), Vector3f(0.0f, 0.5f, 0.0f)));

    StopGyroSensors();
    EXPECT_FALSE(GyroIsRunning());
    // A poll after the stop must replace the last reading, or scripts would go on seeing stale
    // values. The attitude falls back to identity, still turned to landscape left.
    PollMotionSensors();
    EXPECT_TRUE(SameVector(GetGyroRotationRate(), Vector3f::zero));
    EXPECT_TRUE(SameQuaternion(GetGyroAttitude(), Quaternionf(0.0f, 0.0f, 0.70710677f, -0.70710677f)));

    // A script's enable starts it again on the same manager.
    StartMotionSensors();
    EXPECT_TRUE(GyroIsRunning());
}

TEST_F(MotionSensorsTest, AllowedGyroscopeOnADeviceWithoutOneReadsNothing)
{
    GyroscopeAllowed = true;
    HostCoreMotion::SetSensorsAvailable(true, false);
    StartMotionSensors();
    EXPECT_FALSE(GyroIsPresent());
    EXPECT_FALSE(GyroIsRunning());
    PollMotionSensors();
    EXPECT_TRUE(SameVector(GetGyroRotationRate(), Vector3f::zero));
    EXPECT_TRUE(SameQuaternion(GetGyroAttitude(), Quaternionf::identity));
}

TEST_F(MotionSensorsTest, GyroIntervalIsClampedAndLostWithoutAManager)
{
    // Before the first start there is no manager to hold the interval, so it reads back as 0.
    SetGyroInterval(0.5f);
    EXPECT_EQ(GetGyroInterval(), 0.0f);

    StartMotionSensors();
    struct Case
    {
        float requested;
        float stored;
    };
    // Requests are held between 1/60 s and 1 s. The row order matters: NAN leaves the stored value
    // alone, so it expects the 0.25 of the row before it.
    const Case cases[] = {{0.001f, 0.016666668f}, {5.0f, 1.0f}, {0.25f, 0.25f}, {NAN, 0.25f}, {-1.0f, 0.016666668f}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.requested);
        SetGyroInterval(entry.requested);
        EXPECT_EQ(GetGyroInterval(), entry.stored);
    }
}
