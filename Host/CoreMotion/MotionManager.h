#pragma once
// The motion manager stand-in. The accelerometer pushes: once started, a
// sensor thread of the manager takes one reading per update interval of the
// host clock (HostFoundation::AbsoluteTime, so a virtual clock drives it too)
// and hands it to the handler on the queue given at start. The gyroscope and
// the fused device motion are pulled: while their updates run, the getters
// answer the injected values. Availability is what was injected
// (MotionInput.h). Main thread, except the handler.

#include "Host/CoreMotion/MotionTypes.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace HostCoreMotion
{
class OperationQueue;

class MotionManager
{
public:
    /// The platform's shortest update interval (100 Hz).
    static constexpr double kMinimumUpdateInterval = 0.01;

    MotionManager() = default;
    /// Stops every update; the queue must outlive the accelerometer updates.
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsAccelerometerAvailable() const;
    bool IsAccelerometerActive() const;
    /// Seconds; shorter than kMinimumUpdateInterval runs at that interval.
    void SetAccelerometerUpdateInterval(double seconds);
    double GetAccelerometerUpdateInterval() const;
    /// Replaces running updates. Nothing happens without an accelerometer.
    void StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler);
    /// No reading is queued after this returns; queued ones still run.
    void StopAccelerometerUpdates();

    bool IsGyroAvailable() const;
    bool IsGyroActive() const { return m_GyroActive; }
    void SetGyroUpdateInterval(double seconds) { m_GyroUpdateInterval = seconds; }
    double GetGyroUpdateInterval() const { return m_GyroUpdateInterval; }
    void StartGyroUpdates();
    void StopGyroUpdates() { m_GyroActive = false; }
    /// The latest rotation rate while gyroscope updates run, else none.
    std::optional<GyroData> GetGyroData() const;

    /// Fusion needs the accelerometer and the gyroscope.
    bool IsDeviceMotionAvailable() const;
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }
    void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionUpdateInterval = seconds; }
    double GetDeviceMotionUpdateInterval() const { return m_DeviceMotionUpdateInterval; }
    void StartDeviceMotionUpdates();
    void StopDeviceMotionUpdates() { m_DeviceMotionActive = false; }
    /// The latest fused motion while device-motion updates run, else none.
    std::optional<DeviceMotion> GetDeviceMotion() const;

private:
    void PumpAccelerometer(OperationQueue* queue, AccelerometerHandler handler, double firstDue);

    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    double m_AccelerometerUpdateInterval = kMinimumUpdateInterval;
    bool m_StopAccelerometer = false;
    std::thread m_AccelerometerThread;
    int m_TicksMovedListener = -1;

    bool m_GyroActive = false;
    double m_GyroUpdateInterval = kMinimumUpdateInterval;
    bool m_DeviceMotionActive = false;
    double m_DeviceMotionUpdateInterval = kMinimumUpdateInterval;
};

/// Seconds of the host clock, the time base of every time stamp here.
double HostClockSeconds();
} // namespace HostCoreMotion
