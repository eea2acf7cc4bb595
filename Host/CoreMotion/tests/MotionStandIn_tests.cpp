/*
 * Feeds values in through the injection functions and checks what comes back through the operation
 * queue and the motion manager. The fixture resets the shared injected state around each test. The
 * last test also replaces the host clock's tick source, so that it decides when a sample falls due
 * and can count how often the clock is read.
 */
#include "Host/CoreMotion/MotionInput.h"
#include "Host/CoreMotion/MotionManager.h"
#include "Host/CoreMotion/OperationQueue.h"
#include "Host/Foundation/HostFoundation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// The injected state is shared by the whole process, so it is reset on both sides of a test;
// otherwise one test's sensor availability would carry over to the next.
class MotionStandInTest : public ::testing::Test
{
protected:
    MotionStandInTest() { HostCoreMotion::ResetMotionInput(); }
    ~MotionStandInTest() override { HostCoreMotion::ResetMotionInput(); }
};

TEST_F(MotionStandInTest, QueueRunsOperationsInOrderOnItsOwnThreadAndFinishesThemWhenDestroyed)
{
    // Declared outside the queue's scope because the operations refer to them, and the queue's
    // destructor may still be running operations.
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        HostCoreMotion::OperationQueue queue;
        for (int operation = 0; operation < 50; ++operation)
            queue.AddOperation([&, operation] {
                std::lock_guard<std::mutex> guard(lock);
                order.push_back(operation);
                threads.push_back(std::this_thread::get_id());
            });
    }
    // The queue's destructor has joined its thread, so these reads need no lock.
    ASSERT_EQ(order.size(), 50u);
    for (int operation = 0; operation < 50; ++operation)
        EXPECT_EQ(order[static_cast<size_t>(operation)], operation);
    for (const std::thread::id& thread : threads)
    {
        EXPECT_NE(thread, std::this_thread::get_id());
        EXPECT_EQ(thread, threads.front());
    }
}

TEST_F(MotionStandInTest, GyroscopeAndDeviceMotionAnswerOnlyWhileTheirUpdatesRun)
{
    HostCoreMotion::MotionManager manager;
    // No gyroscope by default: nothing starts.
    manager.StartGyroUpdates();
    // Device motion needs both sensors, so the missing gyroscope alone keeps it from starting.
    manager.StartDeviceMotionUpdates();
    EXPECT_FALSE(manager.IsGyroActive());
    EXPECT_FALSE(manager.GetGyroData());
    EXPECT_FALSE(manager.GetDeviceMotion());

    HostCoreMotion::SetSensorsAvailable(true, true);
    // The refused start was not remembered: a sensor that appears later needs a new start.
    EXPECT_FALSE(manager.GetGyroData());
    manager.StartGyroUpdates();
    manager.StartDeviceMotionUpdates();
    ASSERT_TRUE(manager.GetGyroData());
    EXPECT_EQ(manager.GetGyroData()->rotationRate.x, 0.0);

    // The still device: face up, no turn.
    std::optional<HostCoreMotion::DeviceMotion> motion = manager.GetDeviceMotion();
    ASSERT_TRUE(motion);
    ASSERT_TRUE(motion->attitude);
    EXPECT_EQ(motion->attitude->quaternion.w, 1.0);
    EXPECT_EQ(motion->gravity.z, -1.0);

    // 0.5 and 0.25 are exact in binary, so they survive the step from float to double and can be
    // compared with EXPECT_EQ.
    HostCoreMotion::InjectRotationRate(0.5f, 0.0f, 0.0f);
    const float attitude[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float gravity[3] = {0.0f, -1.0f, 0.0f};
    const float user[3] = {0.25f, 0.0f, 0.0f};
    HostCoreMotion::InjectDeviceMotion(attitude, gravity, user);
    EXPECT_EQ(manager.GetGyroData()->rotationRate.x, 0.5);
    motion = manager.GetDeviceMotion();
    // InjectDeviceMotion carries no rotation rate; this value comes from InjectRotationRate.
    EXPECT_EQ(motion->rotationRate.x, 0.5);
    EXPECT_EQ(motion->attitude->quaternion.z, 1.0);
    EXPECT_EQ(motion->gravity.y, -1.0);
    EXPECT_EQ(motion->userAcceleration.x, 0.25);

    // Device motion needs the accelerometer too.
    HostCoreMotion::SetSensorsAvailable(false, true);
    EXPECT_FALSE(manager.IsDeviceMotionAvailable());
    // The updates were never stopped, but the getter checks availability again on each call.
    EXPECT_FALSE(manager.GetDeviceMotion());
    // The gyroscope is still available here, so the empty answer below comes from the stop alone.
    manager.StopGyroUpdates();
    EXPECT_FALSE(manager.GetGyroData());
}

TEST_F(MotionStandInTest, AccelerometerKeepsToThePlatformsLimits)
{
    HostCoreMotion::MotionManager manager;
    manager.SetAccelerometerUpdateInterval(0.001);
    EXPECT_EQ(manager.GetAccelerometerUpdateInterval(), HostCoreMotion::MotionManager::kMinimumUpdateInterval);
    manager.SetAccelerometerUpdateInterval(0.5);
    EXPECT_EQ(manager.GetAccelerometerUpdateInterval(), 0.5);

    HostCoreMotion::OperationQueue queue;
    // Without an accelerometer the start returns before it creates a thread, and being active
    // means having a joinable thread.
    HostCoreMotion::SetSensorsAvailable(false, false);
    manager.StartAccelerometerUpdates(queue, [](const HostCoreMotion::AccelerometerData*,
                                                const HostCoreMotion::MotionError*) {});
    EXPECT_FALSE(manager.IsAccelerometerActive());

    HostCoreMotion::SetSensorsAvailable(true, false);
    manager.StartAccelerometerUpdates(queue, [](const HostCoreMotion::AccelerometerData*,
                                                const HostCoreMotion::MotionError*) {});
    EXPECT_TRUE(manager.IsAccelerometerActive());
    manager.StopAccelerometerUpdates();
    EXPECT_FALSE(manager.IsAccelerometerActive());
}

// On a replaced (virtual) clock the sensor thread waits for the clock to
// move: with a sample due a microsecond ahead of a standing clock, a wait
// of the real time until due woke it thousands of times a tenth of a second.
TEST_F(MotionStandInTest, AccelerometerWaitsForAStandingVirtualClockToMove)
{
    // In nanosecond ticks the 0.01 s interval is 10000000, so the first sample is due at
    // 1010000000.
    constexpr uint64_t kStart = 1000000000;
    // Atomic because the sensor thread reads the clock while this thread moves it.
    std::atomic<uint64_t> now{kStart};
    std::atomic<int> reads{0};
    HostFoundation::SetTickSource([&] {
        reads.fetch_add(1);
        return now.load();
    });
    std::atomic<int> samples{0};
    {
        // The queue comes before the manager so that it is destroyed after it: the sensor thread
        // must have stopped adding operations by then.
        HostCoreMotion::OperationQueue queue;
        HostCoreMotion::MotionManager manager;
        HostCoreMotion::SetSensorsAvailable(true, false);
        manager.SetAccelerometerUpdateInterval(0.01);
        manager.StartAccelerometerUpdates(queue, [&](const HostCoreMotion::AccelerometerData*,
                                                     const HostCoreMotion::MotionError*) { samples.fetch_add(1); });
        now.store(kStart + 10000000 - 1000);
        // Reads made while starting up do not count.
        reads.store(0);
        HostFoundation::TicksMoved();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The sensor thread waits at most 50 ms at a time on a replaced clock, so 100 ms holds
        // about two timed wake-ups besides the one from TicksMoved. The limit of 10 leaves slack.
        EXPECT_LT(reads.load(), 10);
        EXPECT_EQ(samples.load(), 0);

        // Moved past due, the sample comes at once.
        now.store(kStart + 10000000 + 1000);
        HostFoundation::TicksMoved();
        // The sample crosses two threads, so this polls for 2000 steps of 1 ms before giving up.
        for (int wait = 0; wait < 2000 && samples.load() == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Exactly one: the next sample is due at 1020000000 and the clock stands at 1010001000.
        EXPECT_EQ(samples.load(), 1);
    }
    // The source refers to now and reads, so it is replaced before they go out of scope.
    HostFoundation::SetTickSource({});
}

} // namespace
