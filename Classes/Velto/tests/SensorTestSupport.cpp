/*
 * Implements the fixture that isolates each sensor test, and the tolerant comparisons the tests
 * share. The constructor resets the sensor state, puts the run loop on its virtual clock and swaps
 * fresh input and settings managers into the global slots; the destructor resets again and
 * restores the earlier managers. In between, tests move host time with RunRefreshes and use
 * WaitForAccelerationCount to meet the motion thread, which delivers in real time.
 */
#include "Classes/Velto/tests/SensorTestSupport.h"

#include "Classes/Velto/GameControllers.h"
#include "Classes/Velto/LocationService.h"
#include "Classes/Velto/MotionSensors.h"
#include "Classes/Velto/SensorCompensation.h"
#include "Classes/Velto/ShellFlags.h"
#include "Host/CoreLocation/LocationInput.h"
#include "Host/CoreMotion/MotionInput.h"
#include "Host/Foundation/DeviceProfile.h"
#include "Host/GameController/ControllerInput.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/input/SensorStore.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// Only a failing test should wait this long; a passing one leaves as soon as the samples are in.
constexpr auto kLongestSampleWait = std::chrono::seconds(10);
} // namespace

ShellSensorTest::ShellSensorTest()
{
    ResetEverything();
    // Set after the reset, which also covers the run loop.
    HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);

    // Kept so the destructor can hand the slots back as they were.
    m_PreviousInput = GetManagerFromSlot(kInputManagerSlot);
    m_PreviousSettings = GetManagerFromSlot(kPlayerSettingsSlot);
    m_Input = static_cast<InputManager*>(CreateGameManagerFromCode(InputManager::GetClassIDStatic()));
    m_Settings = static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::GetClassIDStatic()));
    SetManagerInSlot(kInputManagerSlot, m_Input);
    SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
}

ShellSensorTest::~ShellSensorTest()
{
    // The motion threads go before anything they feed.
    ResetEverything();
    // The slots are restored before the objects are freed, so they never point at a destroyed
    // manager.
    SetManagerInSlot(kInputManagerSlot, m_PreviousInput);
    SetManagerInSlot(kPlayerSettingsSlot, m_PreviousSettings);
    DestroyObjectAndFree(m_Input);
    DestroyObjectAndFree(m_Settings);
}

void ShellSensorTest::ResetEverything()
{
    // The shell's sensors go first: a motion thread still running could otherwise write a late
    // sample into a store that has already been cleared.
    ResetMotionSensorsForTests();
    ResetGameControllersForTests();
    ResetLocationServiceForTests();
    HostCoreMotion::ResetMotionInput();
    HostCoreLocation::ResetLocationInput();
    HostGameController::ResetControllerInput();
    HostFoundation::ResetDeviceProfile();
    HostUIKit::NotificationCenter::Default().Reset();
    HostUIKit::RunLoop::Main().ResetForTests();
    ResetSensorStoreForTests();
    ResetLocationStoreForTests();
    // The defaults tests build on: compensation on, portrait, gyroscope not allowed.
    SetSensorCompensation(true);
    SetSensorContentOrientation(kPortrait);
    GyroscopeAllowed = false;
}

void ShellSensorTest::RunRefreshes(int count)
{
    for (int refresh = 0; refresh < count; ++refresh)
        HostUIKit::RunLoop::Main().RunOneRefresh();
}

bool ShellSensorTest::WaitForAccelerationCount(int count)
{
    const auto giveUp = std::chrono::steady_clock::now() + kLongestSampleWait;
    while (AccelerationStore::GetCount() < count)
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A count that has overshot is a failure too: waiting for 2 when 3 have arrived returns false,
    // so surplus samples are noticed.
    return AccelerationStore::GetCount() == count;
}

bool ShellSensorTest::KeyHeld(const std::string& keyName) const
{
    const int code = KeyNameToKeyCode(keyName);
    // A name that gives code 0 fails the test, but the lookup still goes on with code 0.
    EXPECT_NE(code, 0) << keyName;
    return m_Input->m_KeysHeld.test(static_cast<size_t>(code));
}

bool ShellSensorTest::KeyDown(const std::string& keyName) const
{
    const int code = KeyNameToKeyCode(keyName);
    EXPECT_NE(code, 0) << keyName;
    return m_Input->GetKeyDown(code);
}

bool ShellSensorTest::KeyUp(const std::string& keyName) const
{
    const int code = KeyNameToKeyCode(keyName);
    EXPECT_NE(code, 0) << keyName;
    return m_Input->GetKeyUp(code);
}

namespace
{
// An absolute limit per component, wide enough for float rounding in values of about 1, such as
// 0.70710677.
constexpr float kTolerance = 1e-6f;
}

::testing::AssertionResult SameVector(const Vector3f& actual, const Vector3f& expected)
{
    // A NaN component makes its comparison false, so it counts as a mismatch.
    if (std::abs(actual.x - expected.x) <= kTolerance && std::abs(actual.y - expected.y) <= kTolerance &&
        std::abs(actual.z - expected.z) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ")";
}

::testing::AssertionResult SameQuaternion(const Quaternionf& actual, const Quaternionf& expected)
{
    // Compares components, not rotations: q and -q turn alike but are reported as different, which
    // lets tests pin the sign.
    if (std::abs(actual.x - expected.x) <= kTolerance && std::abs(actual.y - expected.y) <= kTolerance &&
        std::abs(actual.z - expected.z) <= kTolerance && std::abs(actual.w - expected.w) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << ") is not (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ", " << expected.w << ")";
}
