/*
 * Builds tiny tracker modules in memory and loads them as samples to check how long the rendered
 * sound is and what reaches the log. The length tests share one generated module and measure it in
 * PCM frames at a low output rate. Where a limit is set, that happens before the load, since the
 * length is judged on the sound the load returns.
 */
#include "Host/AudioKit/tests/AudioKitTestSupport.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace AudioKit;
using AudioKitTests::TestSystem;

namespace
{
constexpr int kModuleRate = 8000;

/// A four-channel module of one empty pattern played once: 64 rows at the
/// default speed and tempo, 7.68 seconds.
std::vector<uint8_t> OnePatternModule()
{
    // 1084 bytes of header, then one pattern of 64 rows * 4 channels * 4 bytes = 1024. The zeroed
    // order table points at pattern 0, and zeroed cells hold no notes. At 6 ticks a row and 20 ms
    // a tick, 64 rows last 7.68 seconds.
    std::vector<uint8_t> bytes(1084 + 1024, 0);
    bytes[950] = 1;   // song length in orders
    bytes[951] = 127; // restart byte
    bytes[1080] = 'M', bytes[1081] = '.', bytes[1082] = 'K', bytes[1083] = '.';
    return bytes;
}

unsigned ModuleFrames(System* system)
{
    const std::vector<uint8_t> bytes = OnePatternModule();
    CreateSoundInfo info;
    info.length = static_cast<unsigned>(bytes.size());
    info.suggestedType = kTypeMOD;
    Sound* sound = nullptr;
    EXPECT_EQ(system->CreateSound(bytes.data(), kModeCreateSample | kModeOpenMemory | kMode2D, &info, &sound),
              kResultOK);
    unsigned frames = 0;
    // The expectation above doesn't stop the test, so a failed load gets here with a null sound
    // and returns 0 frames, below every minimum the callers check.
    if (sound != nullptr)
    {
        sound->GetLength(&frames, kTimeUnitPCM);
        sound->Release();
    }
    return frames;
}
} // namespace

TEST(AudioKitTracker, ASongLongerThanTheLimitIsCutThereAndSaysSo)
{
    struct Case
    {
        unsigned limit; // 0: not set
        unsigned minFrames, maxFrames;
        bool cut;
    };
    // At 8000 Hz the whole song is 61440 frames, with up to 1600 more allowed for the fade. A
    // limit of 30 is never reached; 7 falls just inside the song and must give exactly 56000.
    const Case cases[] = {
        // The whole song and the library's short fade after it.
        {0, 7680 * kModuleRate / 1000, 7680 * kModuleRate / 1000 + kModuleRate / 5, false},
        {30, 7680 * kModuleRate / 1000, 7680 * kModuleRate / 1000 + kModuleRate / 5, false},
        {2, 2 * kModuleRate, 2 * kModuleRate, true},
        {7, 7 * kModuleRate, 7 * kModuleRate, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        TestSystem system(kModuleRate);
        if (c.limit != 0)
        {
            ASSERT_EQ(system->SetTrackerLengthLimit(c.limit), kResultOK);
        }
        testsupport::LogCapture log;
        const unsigned frames = ModuleFrames(system.Get());
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(log.Contains("longer than " + std::to_string(c.limit) + " seconds"), c.cut);
    }
}

TEST(AudioKitTracker, ALimitOfNoTimeIsRefused)
{
    TestSystem system(kModuleRate);
    EXPECT_EQ(system->SetTrackerLengthLimit(0), kResultInvalidParameter);
    testsupport::LogCapture log;
    // The refused call must leave no limit behind: the song still loads whole, with nothing
    // logged.
    EXPECT_GE(ModuleFrames(system.Get()), 7680u * kModuleRate / 1000);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(AudioKitTracker, TheLibrarysMessagesGoIntoTheLog)
{
    // No module the library knows: it says so as it gives up.
    std::vector<uint8_t> bytes(2048, 0x5A);
    TestSystem system(kModuleRate);
    testsupport::LogCapture log;
    testing::internal::CaptureStderr();
    CreateSoundInfo info;
    info.length = static_cast<unsigned>(bytes.size());
    info.suggestedType = kTypeMOD;
    Sound* sound = nullptr;
    const Result result = system->CreateSound(bytes.data(), kModeCreateSample | kModeOpenMemory | kMode2D, &info, &sound);
    // Capture ends before the checks, so it holds only what the load wrote to stderr.
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound, nullptr);
    if (sound != nullptr)
        sound->Release();
    EXPECT_NE(result, kResultOK);
    EXPECT_TRUE(log.Contains("Tracker module: "));
    EXPECT_EQ(printed, "");
}
