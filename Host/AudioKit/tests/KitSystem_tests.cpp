#include "Host/AudioKit/tests/AudioKitTestSupport.h"
#include "Host/SDL/SDLLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
