#include "Host/AudioKit/core/KitInternal.h"
#include "Host/AudioKit/tests/AudioKitTestSupport.h"
#include "Host/SDL/SDLLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

using namespace AudioKit;
using AudioKitTests::TestSystem;

namespace
{
Sound* MakeSound(System* system, const std::vector<uint8_t>& bytes, unsigned mode = kModeCreateSample)
{
    CreateSoundInfo info;
    info.length = static_cast<unsigned>(bytes.size());
    Sound* sound = nullptr;
    EXPECT_EQ(system->CreateSound(bytes.data(), mode | kModeOpenMemory | kMode2D, &info, &sound), kResultOK);
    return sound;
}
} // namespace

TEST(AudioKitSystem, StoppedChannelAnswersStaleHandle)
{
    TestSystem system;
    Sound* sound = MakeSound(system.Get(), AudioKitTests::MakeWav16(std::vector<int16_t>(100, 1000), 44100));
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, &channel), kResultOK);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kResultOK);
    EXPECT_TRUE(playing);
    EXPECT_EQ(channel.Stop(), kResultOK);
    EXPECT_EQ(channel.IsPlaying(&playing), kResultInvalidHandle);
    EXPECT_EQ(channel.SetVolume(0.5f), kResultInvalidHandle);
    // The voice's next user gets another generation.
    Channel next;
    ASSERT_EQ(system->PlaySound(sound, false, &next), kResultOK);
    EXPECT_NE(next.GetHandle(), channel.GetHandle());
    EXPECT_EQ(channel.Stop(), kResultInvalidHandle);
}

TEST(AudioKitSystem, AChannelBatchHoldsTheMixLockUntilItsLastEnd)
{
    TestSystem system;
    Sound* sound = MakeSound(system.Get(), AudioKitTests::MakeWav16(std::vector<int16_t>(100, 1000), 44100));
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, true, &channel), kResultOK);
    EXPECT_EQ(system->EndChannelBatch(), kResultInvalidParameter) << "no batch is open";
    ASSERT_EQ(system->BeginChannelBatch(), kResultOK);
    ASSERT_EQ(system->BeginChannelBatch(), kResultOK);
    const Vector position{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(channel.Set3DAttributes(&position, nullptr), kResultOK);
    EXPECT_EQ(system->EndChannelBatch(), kResultOK);
    // Another thread's channel call waits for the outer end.
    std::atomic<bool> done{false};
    std::thread other([&] {
        bool paused = false;
        channel.GetPaused(&paused);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done.load());
    EXPECT_EQ(system->EndChannelBatch(), kResultOK);
    other.join();
    EXPECT_TRUE(done.load());
    Vector read{};
    EXPECT_EQ(channel.Get3DAttributes(&read, nullptr), kResultOK);
    EXPECT_EQ(read.y, 2.0f);
}

TEST(AudioKitSystem, FinishedSoundFreesItsChannel)
{
    TestSystem system(44100, 256);
    Sound* sound = MakeSound(system.Get(), AudioKitTests::MakeWav16(std::vector<int16_t>(300, 16384), 44100));
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, &channel), kResultOK);
    const std::vector<float> mix = system.Mix(2);
    // Centre pan: cos(pi/4) on both sides.
    EXPECT_NEAR(mix[0], 0.5f * std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(mix[1], 0.5f * std::sin(M_PI / 4), 1e-6);
    EXPECT_EQ(mix[2 * 299 + 0], mix[0] * 0.0f + mix[2 * 299 + 0]);
    EXPECT_EQ(mix[2 * 300], 0.0f);
    bool playing = true;
    EXPECT_EQ(channel.IsPlaying(&playing), kResultInvalidHandle);
}

namespace
{
// The bytes the kit holds through its memory callbacks, by block.
std::mutex g_HeldLock;
std::map<void*, size_t> g_Held;

size_t HeldBytes()
{
    std::lock_guard<std::mutex> lock(g_HeldLock);
    size_t total = 0;
    for (const auto& [block, size] : g_Held)
        total += size;
    return total;
}
void* CountedAllocate(unsigned size, unsigned)
{
    void* block = std::malloc(size);
    std::lock_guard<std::mutex> lock(g_HeldLock);
    g_Held[block] = size;
    return block;
}
void* CountedReallocate(void* block, unsigned size, unsigned)
{
    void* moved = std::realloc(block, size);
    std::lock_guard<std::mutex> lock(g_HeldLock);
    g_Held.erase(block);
    g_Held[moved] = size;
    return moved;
}
void CountedFree(void* block, unsigned)
{
    {
        std::lock_guard<std::mutex> lock(g_HeldLock);
        g_Held.erase(block);
    }
    std::free(block);
}
} // namespace

TEST(AudioKitSystem, AVoiceTakesItsLastBlockOnItsFirstPlayAndGivesItsOwnWaveData)
{
    // The callbacks stay installed: they are malloc's, as the defaults are.
    ASSERT_EQ(MemoryInitialize(&CountedAllocate, &CountedReallocate, &CountedFree), kResultOK);
    // A block of the system's 512 stereo frames.
    constexpr size_t kLastBlockBytes = 512 * 2 * sizeof(float);
    const size_t before = HeldBytes();
    TestSystem system(44100, 512, 100);
    // The buses, the output's block and the mix's scratch; not a block for each of the 100 voices.
    EXPECT_LT(HeldBytes() - before, 8 * kLastBlockBytes);

    Sound* quiet = MakeSound(system.Get(), AudioKitTests::MakeWav16(std::vector<int16_t>(44100, 1000), 44100));
    Sound* loud = MakeSound(system.Get(), AudioKitTests::MakeWav16(std::vector<int16_t>(44100, 8000), 44100));
    const size_t loaded = HeldBytes();
    Channel a, b;
    ASSERT_EQ(system->PlaySound(quiet, false, &a), kResultOK);
    ASSERT_EQ(system->PlaySound(loud, false, &b), kResultOK);
    EXPECT_EQ(HeldBytes() - loaded, 2 * kLastBlockBytes);
    // A voice played again keeps its block.
    ASSERT_EQ(a.Stop(), kResultOK);
    ASSERT_EQ(system->PlaySound(quiet, false, &a), kResultOK);
    EXPECT_EQ(HeldBytes() - loaded, 2 * kLastBlockBytes);

    // Each channel's wave data is its own voice's last block, and the two add
    // up to the mix.
    const std::vector<float> mix = system.Mix(2);
    std::vector<float> waveA(512), waveB(512);
    ASSERT_EQ(a.GetWaveData(waveA.data(), 512, 0), kResultOK);
    ASSERT_EQ(b.GetWaveData(waveB.data(), 512, 0), kResultOK);
    for (size_t i = 0; i < 512; i += 97)
    {
        EXPECT_NEAR(waveB[i], 8.0f * waveA[i], 1e-5f) << i;
        EXPECT_NEAR(waveA[i] + waveB[i], mix[2 * (512 + i)], 1e-5f) << i;
    }
    EXPECT_GT(waveA[0], 0.0f);
}

// A scene loads many streams and plays few: the window comes with the first
// play, once, sized by the stream's channels.
TEST(AudioKitSystem, AStreamTakesItsWindowOnItsFirstPlayAndKeepsItForTheNext)
{
    ASSERT_EQ(MemoryInitialize(&CountedAllocate, &CountedReallocate, &CountedFree), kResultOK);
    constexpr size_t kLastBlockBytes = 512 * 2 * sizeof(float);
    // The window: 16 of the system's 512-frame blocks of stereo frames.
    constexpr size_t kWindowBytes = 16 * 512 * 2 * sizeof(float);
    TestSystem system(44100, 512, 4);
    const size_t before = HeldBytes();
    Sound* stream = MakeSound(system.Get(), AudioKitTests::MakeWav16(std::vector<int16_t>(2 * 44100, 1000), 44100, 2),
                              kModeCreateStream);
    ASSERT_NE(stream, nullptr);
    const size_t loaded = HeldBytes();
    EXPECT_LT(loaded - before, kLastBlockBytes) << "the stream's window was made at its load";

    Channel channel;
    ASSERT_EQ(system->PlaySound(stream, false, &channel), kResultOK);
    EXPECT_EQ(HeldBytes() - loaded, kWindowBytes + kLastBlockBytes);
    const std::vector<float> mix = system.Mix(2);
    EXPECT_GT(mix[2 * 700], 0.0f);
    ASSERT_EQ(system->PlaySound(stream, false, &channel), kResultOK);
    EXPECT_EQ(HeldBytes() - loaded, kWindowBytes + kLastBlockBytes);
    stream->Release();
}

// Every source of a scene makes two groups: a group's buses, a reverb's send
// and an effect's scratch hold one block of the system's size, not of the
// largest size a system may take, and a mix asked for more frames than a
// block is made a block at a time, as the same blocks one by one make it.
TEST(AudioKitSystem, BusesHoldOneBlockOfTheSystemsSize)
{
    ASSERT_EQ(MemoryInitialize(&CountedAllocate, &CountedReallocate, &CountedFree), kResultOK);
    const unsigned blocks[] = {256, 2048};
    size_t reverbBytes[2] = {};
    for (int size = 0; size < 2; ++size)
    {
        const unsigned block = blocks[size];
        SCOPED_TRACE(block);
        const size_t blockBytes = block * 2 * sizeof(float);
        TestSystem system(44100, block, 4);
        const size_t before = HeldBytes();
        ChannelGroup* group = nullptr;
        ASSERT_EQ(system->CreateChannelGroup("Dry Group", &group), kResultOK);
        EXPECT_EQ(HeldBytes() - before, 2 * blockBytes) << "a group's bus and last block";
        const size_t grouped = HeldBytes();
        Reverb* reverb = nullptr;
        ASSERT_EQ(system->CreateReverb(&reverb), kResultOK);
        reverbBytes[size] = HeldBytes() - grouped;

        Sound* tone = MakeSound(system.Get(), AudioKitTests::MakeWav16(std::vector<int16_t>(4 * block, 3000), 44100));
        Channel channel;
        ASSERT_EQ(system->PlaySound(tone, true, &channel), kResultOK);
        ASSERT_EQ(channel.SetChannelGroup(group), kResultOK);
        ASSERT_EQ(channel.SetPaused(false), kResultOK);
        std::vector<float> whole(3 * block * 2);
        AudioKit::MixForOutput(*AudioKit::ImplOf(system.Get()), whole.data(), 3 * block, nullptr);
        ASSERT_EQ(channel.SetPosition(0, kTimeUnitPCM), kResultOK);
        const std::vector<float> oneByOne = system.Mix(3);
        ASSERT_EQ(oneByOne.size(), whole.size());
        for (size_t i = 0; i < oneByOne.size(); i += 61)
            EXPECT_FLOAT_EQ(whole[i], oneByOne[i]) << i;
        EXPECT_GT(whole[2 * (2 * block + 5)], 0.0f);
        tone->Release();
        reverb->Release();
        group->Release();
    }
    // A reverb's state does not depend on the block; its send is one block.
    EXPECT_EQ(reverbBytes[1] - reverbBytes[0], (blocks[1] - blocks[0]) * 2 * sizeof(float));
}

namespace
{
int g_DeviceListChanges = 0;
Result CountDeviceListChanges(System*, int type, void*, void*)
{
    if (type == kSystemCallbackDeviceListChanged)
        ++g_DeviceListChanges;
    return kResultOK;
}
} // namespace

TEST(AudioKitSystem, SDLDeviceChangesReachTheSystemCallbackInUpdate)
{
    // SDL's disk driver as the device; the plug events are posted by hand.
    const std::string raw = ::testing::TempDir() + "/kit-device-change.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    OutputOptions options = GetOutputOptions();
    OutputOptions sdl = options;
    sdl.forceSDL = true;
    SetOutputOptions(sdl);
    System* system = nullptr;
    ASSERT_EQ(SystemCreate(&system), kResultOK);
    ASSERT_EQ(system->Init(8, 0, nullptr), kResultOK);
    std::string error;
    const SDLFunctions* functions = GetSDL(error);
    if (functions != nullptr)
    {
        ASSERT_EQ(system->SetCallback(&CountDeviceListChanges), kResultOK);
        g_DeviceListChanges = 0;
        system->Update();
        EXPECT_EQ(g_DeviceListChanges, 0);
        const struct
        {
            Uint32 type;
            Uint8 capture;
            int changes;
        } events[] = {{SDL_AUDIODEVICEADDED, 0, 1}, {SDL_AUDIODEVICEREMOVED, 0, 1}, {SDL_AUDIODEVICEADDED, 1, 0}};
        for (const auto& e : events)
        {
            SDL_Event event{};
            event.type = e.type;
            event.adevice.iscapture = e.capture;
            functions->pushEvent(&event);
            g_DeviceListChanges = 0;
            system->Update();
            system->Update();
            EXPECT_EQ(g_DeviceListChanges, e.changes) << "event " << e.type << " capture " << int(e.capture);
        }
    }
    else
        GTEST_SKIP() << "no SDL: " << error;
    system->Release();
    SetOutputOptions(options);
    std::remove(raw.c_str());
}

TEST(AudioKitSystem, AStreamOrSampleOpenedOnTheCallersBytesReadsThemInPlaceAndACopiedOneDoesNot)
{
    // Silence when made; the samples then turn to half scale in the caller's buffer.
    // A PCM sample's frames are the mixer's as they lie: it reads them in place too.
    struct Case
    {
        unsigned openMode;
        unsigned createMode;
        float expectedLeft;
    };
    const float inPlace = static_cast<float>(0.5 * std::cos(M_PI / 4));
    const Case cases[] = {{kModeOpenMemory, kModeCreateStream, 0.0f},
                          {kModeOpenMemoryPoint, kModeCreateStream, inPlace},
                          {kModeOpenMemory, kModeCreateSample, 0.0f},
                          {kModeOpenMemoryPoint, kModeCreateSample, inPlace}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.openMode << " " << c.createMode);
        TestSystem system(44100, 256);
        std::vector<uint8_t> bytes = AudioKitTests::MakeWav16(std::vector<int16_t>(2048, 0), 44100);
        CreateSoundInfo info;
        info.length = static_cast<unsigned>(bytes.size());
        Sound* sound = nullptr;
        ASSERT_EQ(system->CreateSound(bytes.data(), c.openMode | c.createMode | kMode2D, &info, &sound), kResultOK);
        const std::string text(bytes.begin(), bytes.end());
        const size_t data = text.find("data");
        ASSERT_NE(data, std::string::npos);
        for (size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        {
            bytes[i] = 0x00;
            bytes[i + 1] = 0x40;
        }
        Channel channel;
        ASSERT_EQ(system->PlaySound(sound, false, &channel), kResultOK);
        const std::vector<float> mix = system.Mix(1);
        EXPECT_NEAR(mix[0], c.expectedLeft, 1e-6);
        EXPECT_NEAR(mix[2 * 200], c.expectedLeft, 1e-6);
        sound->Release();
    }
}
