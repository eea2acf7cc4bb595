// The sensor store: acceleration samples per frame window of the touch
// table, from the motion thread; the motion values; the device orientation.

#include "Host/UIKit/Device.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/platform/ios/input/SensorStore.h"
#include "Runtime/platform/ios/input/TouchTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
// Starts each test with an empty store and a fresh touch table, whose frame counter decides which
// window a sample belongs to. The destructor also stops the orientation notifications, since the
// device object is shared between tests.
class SensorStoreTest : public ::testing::Test
{
protected:
    SensorStoreTest()
    {
        ResetSensorStoreForTests();
        TouchTable::Init();
    }
    ~SensorStoreTest() override
    {
        ResetSensorStoreForTests();
        StopDeviceOrientationNotifications();
    }

    // Takes the count once and then expects every index below it to be readable. That holds only
    // while no other thread adds samples, so the threaded test calls it after the join.
    static std::vector<AccelerationEvent> Events()
    {
        std::vector<AccelerationEvent> events;
        const int count = AccelerationStore::GetCount();
        for (int i = 0; i < count; ++i)
        {
            AccelerationEvent event{};
            EXPECT_TRUE(AccelerationStore::Get(i, event)) << i;
            events.push_back(event);
        }
        return events;
    }
};

void ExpectCurrent(float x, float y, float z)
{
    const Vector3f current = AccelerationStore::GetCurrent();
    EXPECT_EQ(current.x, x);
    EXPECT_EQ(current.y, y);
    EXPECT_EQ(current.z, z);
}

TEST_F(SensorStoreTest, SamplesOfAFrameWindowAreKeptInArrivalOrder)
{
    // The last argument is a time in seconds, and each sample's deltaTime is the distance to the
    // sample before it: 10.01 - 10.00 = 0.01, then 10.03 - 10.01 = 0.02.
    AccelerationStore::Add(0.1f, 0.2f, -1.0f, 10.00);
    AccelerationStore::Add(0.3f, 0.2f, -1.0f, 10.01);
    AccelerationStore::Add(0.5f, 0.2f, -0.9f, 10.03);
    std::vector<AccelerationEvent> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].deltaTime, 0.0f) << "the first sample after start";
    EXPECT_EQ(events[0].x, 0.1f);
    EXPECT_NEAR(events[1].deltaTime, 0.01f, 1e-6f);
    EXPECT_NEAR(events[2].deltaTime, 0.02f, 1e-6f);
    EXPECT_EQ(events[2].z, -0.9f);
    ExpectCurrent(0.5f, 0.2f, -0.9f);

    // A frame with no new sample still shows the previous window's samples.
    TouchTable::BeginFrame();
    // Starting a frame removes nothing by itself; the old window is dropped by the first Add that
    // follows.
    EXPECT_EQ(AccelerationStore::GetCount(), 3);

    // The first sample of the next window leaves only itself, measured from the third.
    AccelerationStore::Add(0.6f, 0.0f, -1.0f, 10.05);
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, 0.6f);
    EXPECT_NEAR(events[0].deltaTime, 0.02f, 1e-6f);
}

TEST_F(SensorStoreTest, AWindowThatNeverEndsKeepsItsNewestSamples)
{
    // A paused engine runs no frame: the sensor's samples once piled up for good.
    const int total = AccelerationStore::kMaxEvents * 3 + 5;
    for (int i = 0; i < total; ++i)
        AccelerationStore::Add(static_cast<float>(i), 0.0f, -1.0f, 1.0 + i * 0.01);
    const std::vector<AccelerationEvent> events = Events();
    ASSERT_EQ(events.size(), static_cast<size_t>(AccelerationStore::kMaxEvents));
    EXPECT_EQ(events.front().x, static_cast<float>(total - AccelerationStore::kMaxEvents));
    EXPECT_EQ(events.back().x, static_cast<float>(total - 1));
    // The oldest sample kept still has its distance to a predecessor that was dropped, so
    // deltaTime is fixed on arrival and not worked out on reading.
    EXPECT_NEAR(events.front().deltaTime, 0.01f, 1e-4f);
    ExpectCurrent(static_cast<float>(total - 1), 0.0f, -1.0f);
}

TEST_F(SensorStoreTest, ClearZeroesTheCurrentAccelerationButKeepsTheLastTime)
{
    AccelerationStore::Add(0.1f, 0.2f, 0.3f, 5.0);
    AccelerationStore::Clear();
    EXPECT_EQ(AccelerationStore::GetCount(), 0);
    ExpectCurrent(0.0f, 0.0f, 0.0f);

    // The time 5.0 survived the Clear, so this sample gets 5.25 - 5.0 = 0.25 and not the 0 of a
    // first sample.
    AccelerationStore::Add(0.4f, 0.5f, 0.6f, 5.25);
    const std::vector<AccelerationEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].deltaTime, 0.25f, 1e-6f);
    ExpectCurrent(0.4f, 0.5f, 0.6f);

    // The touch table's start and quit clear the samples too.
    TouchTable::Reset();
    EXPECT_EQ(AccelerationStore::GetCount(), 0);
}

TEST_F(SensorStoreTest, EventOutsideTheCountIsRefusedZeroFilled)
{
    AccelerationStore::Add(1.0f, 2.0f, 3.0f, 1.0);
    // One sample is stored, so index 1 equals the count and is the nearest refused index.
    for (int index : {-1, 1, 50})
    {
        // Filled with 9 beforehand, so the zeros below prove that a refused Get writes the record.
        AccelerationEvent event{9.0f, 9.0f, 9.0f, 9.0f};
        EXPECT_FALSE(AccelerationStore::Get(index, event)) << index;
        EXPECT_EQ(event.x, 0.0f);
        EXPECT_EQ(event.deltaTime, 0.0f);
    }
}

constexpr int kSampleCount = 20000;
constexpr double kSampleInterval = 0.001;

// Runs on the motion thread. Each x is the sample's own number, which lets the reader check order
// and gaps; a float holds whole numbers up to 20000 exactly, so the comparisons by 1 are exact.
int32_t AddSamples(void*)
{
    for (int i = 0; i < kSampleCount; ++i)
        AccelerationStore::Add(static_cast<float>(i), 0.0f, -1.0f, 100.0 + i * kSampleInterval);
    return 0;
}

TEST_F(SensorStoreTest, SamplesFromTheMotionThreadMeetFrameStartsAndReaders)
{
    Thread motion;
    motion.Start(&AddSamples, nullptr);

    // The main thread starts frames and reads while the samples arrive; what
    // it sees is always a run of consecutive samples.
    int frames = 0;
    // Frames are started for as long as samples arrive, so window changes fall at arbitrary points
    // between two Add calls.
    while (motion.IsRunning())
    {
        TouchTable::BeginFrame();
        ++frames;
        const int count = AccelerationStore::GetCount();
        AccelerationEvent first{};
        AccelerationEvent last{};
        // The count and the two reads are separate calls, and the window may be replaced between
        // them. A failed Get is therefore accepted here, and only the order is checked: last is
        // read later and at the same or a higher index, so its x can't be smaller.
        if (count > 0 && AccelerationStore::Get(0, first) && AccelerationStore::Get(count - 1, last))
        {
            EXPECT_LE(first.x, last.x);
        }
        AccelerationEvent beyond{};
        // Only kSampleCount samples are ever added, so this index is out of range at any moment.
        EXPECT_FALSE(AccelerationStore::Get(kSampleCount, beyond));
    }
    motion.Join(false);
    EXPECT_GT(frames, 0);

    // With the writer joined, the final window stands still and can be checked sample by sample
    // for gaps.
    const std::vector<AccelerationEvent> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().x, static_cast<float>(kSampleCount - 1));
    for (size_t i = 1; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].x, events[i - 1].x + 1.0f) << i;
        EXPECT_NEAR(events[i].deltaTime, kSampleInterval, 1e-6) << i;
    }
    ExpectCurrent(static_cast<float>(kSampleCount - 1), 0.0f, -1.0f);
}

TEST_F(SensorStoreTest, MotionValuesAreTheLatestStored)
{
    EXPECT_EQ(GetGyroRotationRate(), Vector3f(0.0f, 0.0f, 0.0f));
    SetGyroRotationRate(1.0f, 2.0f, 3.0f);
    SetGyroRotationRateUnbiased(4.0f, 5.0f, 6.0f);
    SetGyroGravity(0.0f, -1.0f, 0.0f);
    // The values differ from setter to setter, so one that wrote to another's field would show.
    // Gravity is set twice to show that the later value replaces the earlier.
    SetGyroUserAcceleration(0.5f, 0.25f, 0.125f);
    SetGyroAttitude(0.1f, 0.2f, 0.3f, 0.9f);
    SetGyroGravity(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(GetGyroRotationRate(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(GetGyroRotationRateUnbiased(), Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(GetGyroGravity(), Vector3f(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(GetGyroUserAcceleration(), Vector3f(0.5f, 0.25f, 0.125f));
    const Quaternionf attitude = GetGyroAttitude();
    EXPECT_EQ(attitude.x, 0.1f);
    EXPECT_EQ(attitude.y, 0.2f);
    EXPECT_EQ(attitude.z, 0.3f);
    EXPECT_EQ(attitude.w, 0.9f);
}

TEST_F(SensorStoreTest, AskingForTheOrientationSwitchesItsNotificationsOn)
{
    HostUIKit::Device& device = HostUIKit::Device::Current();
    // The first query has to find the notifications off, or the switch-on below would prove
    // nothing.
    ASSERT_FALSE(device.IsGeneratingOrientationNotifications());
    device.SetOrientation(3);
    EXPECT_EQ(GetDeviceOrientation(), 3);
    EXPECT_TRUE(device.IsGeneratingOrientationNotifications());
    EXPECT_EQ(GetDeviceOrientation(), 3);

    // The touch table's quit reset switches them off once.
    TouchTable::Reset();
    EXPECT_FALSE(device.IsGeneratingOrientationNotifications());
    // Stopping again when already off must leave them off.
    StopDeviceOrientationNotifications();
    EXPECT_FALSE(device.IsGeneratingOrientationNotifications());
    // The fixture doesn't restore the orientation, so the shared device is not left at 3.
    device.SetOrientation(1);
}

} // namespace
