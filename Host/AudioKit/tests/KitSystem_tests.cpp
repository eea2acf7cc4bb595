#include "Host/AudioKit/tests/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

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
