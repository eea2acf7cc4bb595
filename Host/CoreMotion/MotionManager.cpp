#include "Host/CoreMotion/MotionManager.h"

#include "Host/CoreMotion/InjectedMotion.h"
#include "Host/CoreMotion/OperationQueue.h"
#include "Host/Foundation/HostFoundation.h"

#include <algorithm>
#include <chrono>

namespace HostCoreMotion
{
namespace
{
// The sensor thread wakes when the host clock's virtual source moves (its
// owner says so) and otherwise at least this often: a replaced source that
// never says it moved is still followed, if loosely.
constexpr std::chrono::microseconds kLongestClockWait{50000};
// Behind the schedule by more than this (a stopped process, a jump of the
// clock), the thread starts a new schedule instead of catching up in a burst.
constexpr double kLongestCatchUpSeconds = 1.0;
} // namespace

double HostClockSeconds()
{
    const HostFoundation::TimebaseInfo timebase = HostFoundation::GetTimebaseInfo();
    const double ticks = static_cast<double>(HostFoundation::AbsoluteTime());
    return ticks * timebase.numer / timebase.denom / 1e9;
}

MotionManager::~MotionManager()
{
    StopAccelerometerUpdates();
}

bool MotionManager::IsAccelerometerAvailable() const
{
    return InjectedAccelerometerAvailable();
}

bool MotionManager::IsAccelerometerActive() const
{
    return m_AccelerometerThread.joinable();
}

void MotionManager::SetAccelerometerUpdateInterval(double seconds)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // NaN and anything shorter run at the platform's fastest rate.
        m_AccelerometerUpdateInterval = seconds >= kMinimumUpdateInterval ? seconds : kMinimumUpdateInterval;
    }
    m_Wake.notify_all();
}

double MotionManager::GetAccelerometerUpdateInterval() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_AccelerometerUpdateInterval;
}

void MotionManager::StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler)
{
    StopAccelerometerUpdates();
    if (!IsAccelerometerAvailable() || !handler)
        return;
    double firstDue;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_StopAccelerometer = false;
        // Taken here rather than on the new thread, so that the schedule
        // starts at the call whenever the thread gets going.
        firstDue = HostClockSeconds() + m_AccelerometerUpdateInterval;
    }
    m_AccelerometerThread =
        std::thread(&MotionManager::PumpAccelerometer, this, &queue, std::move(handler), firstDue);
    // Taking the lock before the wake-up: the thread is then either waiting
    // or about to read the clock, never between the two.
    m_TicksMovedListener = HostFoundation::AddTicksMovedListener([this] {
        { std::lock_guard<std::mutex> lock(m_Lock); }
        m_Wake.notify_all();
    });
}

void MotionManager::StopAccelerometerUpdates()
{
    if (!m_AccelerometerThread.joinable())
        return;
    HostFoundation::RemoveTicksMovedListener(m_TicksMovedListener);
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_StopAccelerometer = true;
    }
    m_Wake.notify_all();
    m_AccelerometerThread.join();
}

void MotionManager::PumpAccelerometer(OperationQueue* queue, AccelerometerHandler handler, double due)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_StopAccelerometer)
    {
        const double now = HostClockSeconds();
        if (now < due)
        {
            // A replaced source stands still until its owner moves it: waiting
            // the real time until due would wake the thread over and over, as
            // often as every few microseconds when due is just ahead.
            const auto untilDue = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::duration<double>(due - now));
            m_Wake.wait_for(lock, HostFoundation::TickSourceReplaced()
                                      ? kLongestClockWait
                                      : std::min(untilDue + std::chrono::microseconds(1), kLongestClockWait));
            continue;
        }
        if (now - due > kLongestCatchUpSeconds)
            due = now;

        // Each reading carries the time it was due, so the spacing of the
        // time stamps is the update interval whatever the thread's latency.
        AccelerometerData data;
        data.acceleration = TakeAccelerometerReading();
        data.timestamp = due;
        queue->AddOperation([handler, data] { handler(&data, nullptr); });
        due += m_AccelerometerUpdateInterval;
    }
}

bool MotionManager::IsGyroAvailable() const
{
    return InjectedGyroscopeAvailable();
}

void MotionManager::StartGyroUpdates()
{
    if (IsGyroAvailable())
        m_GyroActive = true;
}

std::optional<GyroData> MotionManager::GetGyroData() const
{
    if (!m_GyroActive || !IsGyroAvailable())
        return std::nullopt;
    return GyroData{CurrentRotationRate(), HostClockSeconds()};
}

bool MotionManager::IsDeviceMotionAvailable() const
{
    return InjectedAccelerometerAvailable() && InjectedGyroscopeAvailable();
}

void MotionManager::StartDeviceMotionUpdates()
{
    if (IsDeviceMotionAvailable())
        m_DeviceMotionActive = true;
}

std::optional<DeviceMotion> MotionManager::GetDeviceMotion() const
{
    if (!m_DeviceMotionActive || !IsDeviceMotionAvailable())
        return std::nullopt;
    DeviceMotion motion = CurrentDeviceMotion();
    motion.timestamp = HostClockSeconds();
    return motion;
}
} // namespace HostCoreMotion
