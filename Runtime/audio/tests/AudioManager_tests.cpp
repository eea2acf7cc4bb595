// The audio manager over a real kit system on the virtual clock output: the
// speaker mode it settles on, the DSP buffer sizes scripts ask for, and DSP
// time across a pause; the byte buffer web clips read a download through;
// what a script's samples become in a clip; what a clip read in place
// from its file keeps resident, and a WAV clip's frames held once.

#include "Host/UIKit/RunLoop.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/clips/WebClipBytes.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/tests/SilentWav.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/FileCacherRead.h"
#include "Runtime/objects/serialize/tests/SerializeTestSupport.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <unistd.h>

namespace
{
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual); }

    void TearDown() override
    {
        if (m_Manager != nullptr)
        {
            SetManagerInSlot(kAudioManagerSlot, nullptr);
            DestroyObjectAndFree(m_Manager);
        }
        HostUIKit::RunLoop::Main().ResetForTests();
    }

    AudioManager& Start(int speakerMode = 2, int dspBufferSize = 0)
    {
        m_Manager = static_cast<AudioManager*>(CreateGameManagerFromCode(ClassID(AudioManager)));
        m_Manager->m_DefaultSpeakerMode = speakerMode;
        m_Manager->m_DSPBufferSize = dspBufferSize;
        SetManagerInSlot(kAudioManagerSlot, m_Manager);
        m_Manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_TRUE(m_Manager->HasSystem());
        return *m_Manager;
    }

    unsigned BlockLength()
    {
        unsigned length = 0;
        int count = 0;
        EXPECT_TRUE(m_Manager->GetDSPBufferSize(length, count));
        return length;
    }

    static void Refreshes(int count)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }

    AudioManager* m_Manager = nullptr;
};

TEST_F(AudioManagerTest, TheSpeakerModeFallsBackToWhatTheDriverOffers)
{
    // The driver offers stereo: more than stereo falls back to it, except 7
    // (mixed as stereo); a mode the kit refuses falls back to stereo.
    const struct
    {
        int requested;
        int inEffect;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {5, 2}, {7, 7}, {0, 2}};
    for (const auto& c : cases)
    {
        AudioManager& manager = Start(c.requested);
        AudioKit::SpeakerMode mode = AudioKit::kSpeakerModeMono;
        ASSERT_EQ(manager.GetSystem()->GetSpeakerMode(&mode), AudioKit::kResultOK);
        EXPECT_EQ(static_cast<int>(mode), c.inEffect) << "requested " << c.requested;
        EXPECT_EQ(manager.GetDriverSpeakerMode(), 2);
        TearDown();
        m_Manager = nullptr;
        SetUp();
    }
}

TEST_F(AudioManagerTest, ScriptBufferSizesAreClampedAndTheSettingWinsAtReload)
{
    AudioManager& manager = Start();
    EXPECT_EQ(BlockLength(), 1024u);
    const struct
    {
        int asked;
        unsigned made;
    } cases[] = {{10, 64}, {64, 64}, {333, 333}, {4096, 4096}, {9000, 4096}};
    for (const auto& c : cases)
    {
        manager.SetDSPBufferSize(c.asked, 4);
        EXPECT_TRUE(manager.HasSystem());
        EXPECT_EQ(BlockLength(), c.made) << "asked " << c.asked;
    }
    // A buffer count the kit refuses leaves the size as it was, with the error.
    manager.SetDSPBufferSize(256, 1);
    EXPECT_EQ(BlockLength(), 4096u);

    // A nonzero m_DSPBufferSize is applied at every start, over the script's size.
    manager.m_DSPBufferSize = 512;
    manager.SetDSPBufferSize(256, 4);
    EXPECT_EQ(BlockLength(), 512u);
}

TEST_F(AudioManagerTest, DSPTimeStandsStillWhilePausedAndGoesOnWhereItStopped)
{
    AudioManager& manager = Start(2, 1024);
    Refreshes(30);
    const double before = manager.GetDSPTime();
    EXPECT_GT(before, 0.0);
    manager.SetPause(true);
    Refreshes(60);
    EXPECT_EQ(manager.GetDSPTime(), before);
    uint64_t clock = 0;
    manager.GetSystem()->GetDSPClock(&clock);
    EXPECT_GT(static_cast<double>(clock) / 44100.0, before + 0.9) << "the kit's clock runs on";
    manager.SetPause(false);
    EXPECT_NEAR(manager.GetDSPTime(), before, 1024.0 / 44100.0);
    Refreshes(60);
    EXPECT_NEAR(manager.GetDSPTime(), before + 1.0, 2 * 1024.0 / 44100.0);
}

TEST(WebClipBytes, FileCallbacksAnswerNotReadyEndOfFileAndCannotSeek)
{
    WebClipBytes bytes;
    AudioKit::CreateSoundInfo info;
    bytes.FillCreateInfo(info);
    unsigned size = 0;
    void* handle = nullptr;
    void* userData = info.userData;
    const UInt8 file[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Nothing yet, or bytes without progress: not ready (no estimate divides by 0).
    EXPECT_EQ(info.fileOpen("clip", 0, &size, &handle, &userData), AudioKit::kResultNotReady);
    bytes.Take(file, 4, 0.0f, false);
    EXPECT_EQ(info.fileOpen("clip", 0, &size, &handle, &userData), AudioKit::kResultNotReady);
    // Half of it: the whole is estimated as twice what arrived.
    bytes.Take(file, 4, 0.5f, false);
    ASSERT_EQ(info.fileOpen("clip", 0, &size, &handle, &userData), AudioKit::kResultOK);
    EXPECT_EQ(size, 8u);
    UInt8 out[8] = {};
    unsigned read = 0;
    EXPECT_EQ(info.fileRead(handle, out, 3, &read, userData), AudioKit::kResultOK);
    EXPECT_EQ(read, 3u);
    // Fewer bytes than asked: the end of what there is.
    EXPECT_EQ(info.fileRead(handle, out, 3, &read, userData), AudioKit::kResultEndOfFile);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(out[0], 4);
    // Beyond what arrived cannot be reached; what arrives later can.
    EXPECT_EQ(info.fileSeek(handle, 6, userData), AudioKit::kResultCannotSeek);
    bytes.Take(file, 8, 1.0f, true);
    EXPECT_TRUE(bytes.IsComplete());
    ASSERT_EQ(info.fileSeek(handle, 6, userData), AudioKit::kResultOK);
    EXPECT_EQ(info.fileRead(handle, out, 2, &read, userData), AudioKit::kResultOK);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 8);
    EXPECT_EQ(info.fileSeek(handle, 9, userData), AudioKit::kResultCannotSeek);
    EXPECT_EQ(info.fileClose(handle, userData), AudioKit::kResultOK);
}

TEST_F(AudioManagerTest, ScriptSamplesThatAreNotFiniteNumbersAreStoredAsSilence)
{
    Start();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const float in[] = {0.5f, nan, infinity, -infinity, -0.5f};
    const struct
    {
        int bits;
        bool floating;
    } formats[] = {{8, false}, {16, false}, {24, false}, {32, true}};
    for (const auto& f : formats)
    {
        const std::vector<UInt8> wav = SilentWav(f.bits, f.floating, 64);
        AudioClip* clip = ProduceObject<AudioClip>();
        ASSERT_TRUE(clip->CreateFromMemory(wav.data(), wav.size(), false, false, 0, AudioClip::GetTypeFromExtension("wav"), 0));
        ASSERT_TRUE(clip->SetData(in, 5, 0)) << f.bits << " bits";
        float out[5] = {1, 1, 1, 1, 1};
        ASSERT_TRUE(clip->GetData(out, 5, 0));
        EXPECT_NEAR(out[0], 0.5f, 1.0f / 128) << f.bits << " bits";
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(out[i], 0.0f) << f.bits << " bits, sample " << i;
        EXPECT_NEAR(out[4], -0.5f, 1.0f / 128) << f.bits << " bits";
        DestroyObjectAndFree(clip);
    }
}

/// The resident KB of the mapping that holds address, from the process's smaps; -1 when none does.
long ResidentKiBOfMappingAt(const void* address)
{
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (smaps == nullptr)
        return -1;
    const auto at = reinterpret_cast<unsigned long>(address);
    char line[4096];
    bool inside = false;
    long resident = -1;
    while (resident < 0 && std::fgets(line, sizeof line, smaps) != nullptr)
    {
        unsigned long start = 0, end = 0;
        long kib = 0;
        if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2)
            inside = start <= at && at < end;
        else if (inside && std::sscanf(line, "Rss: %ld kB", &kib) == 1)
            resident = kib;
    }
    std::fclose(smaps);
    return resident;
}

// A scene loads its music with it and plays one piece at a time: a clip read
// in place keeps none of the pages its sound's making read, and plays its
// samples from the file when asked.
TEST_F(AudioManagerTest, AClipReadInPlaceFromItsFileKeepsNoPagesAfterItsSoundIsMade)
{
    Start();
    constexpr int kSamples = 96 * 1024;
    std::vector<UInt8> wav = SilentWav(16, false, kSamples);
    for (int i = 0; i < kSamples; ++i)
    {
        const int16_t sample = static_cast<int16_t>((i * 37) % 20000 - 10000);
        std::memcpy(&wav[44 + 2 * i], &sample, 2);
    }
    AudioClip* stored = ProduceObject<AudioClip>();
    ASSERT_TRUE(stored->CreateFromMemory(wav.data(), wav.size(), false, false, 0, AudioClip::GetTypeFromExtension("wav"), 0));
    const serializetest::Bytes bytes =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { stored->VirtualTransferWrite(transfer); });
    DestroyObjectAndFree(stored);
    serializetest::ScratchFolder folder;
    const std::string path = folder.File("clip.assets");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);

    AudioClip* clip = ProduceObject<AudioClip>();
    {
        FileCacherRead source(path, 7168, 8);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        clip->VirtualTransferRead(transfer);
    }
    clip->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(clip->m_MappedAudioData.Data(), nullptr) << "the clip's bytes are not read in place";
    EXPECT_EQ(ResidentKiBOfMappingAt(clip->m_MappedAudioData.Data()), 0);
    float out[4] = {};
    ASSERT_TRUE(clip->GetData(out, 4, kSamples - 4));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], ((kSamples - 4 + i) * 37 % 20000 - 10000) / 32768.0f, 1.0f / 32768) << i;
    DestroyObjectAndFree(clip);
}

/// The process's resident KB (/proc/self/statm); -1 when it cannot be read.
long ResidentKiB()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return -1;
    long size = 0, resident = -1;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A clip's PCM WAV bytes are held once: its sound plays them where the clip
// holds them, and a script's SetData writes a copy of the sound's own, not
// the clip's bytes (what the clip's file holds and a reload of the audio
// system makes its sound from again).
TEST_F(AudioManagerTest, AWavClipsSamplesAreHeldOnceAndASetDataWritesTheSoundsOwnCopy)
{
    Start();
    constexpr int kSamples = 512 * 1024;
    std::vector<UInt8> wav = SilentWav(16, false, kSamples);
    auto expected = [](int i) { return static_cast<int16_t>((i * 37) % 20000 - 10000); };
    for (int i = 0; i < kSamples; ++i)
    {
        const int16_t sample = expected(i);
        std::memcpy(&wav[44 + 2 * i], &sample, 2);
    }
    const long before = ResidentKiB();
    AudioClip* clip = ProduceObject<AudioClip>();
    ASSERT_TRUE(clip->CreateFromMemory(wav.data(), wav.size(), false, false, 0, AudioClip::GetTypeFromExtension("wav"), 0));
    const long held = ResidentKiB() - before;
    // The clip's bytes (a block of their own, touched as they are copied in)
    // and the sound's records, not a second copy of the frames (twice the
    // WAV before). The address sanitizer keeps an eighth of a block's size
    // beside it.
#if defined(VELTO_SANITIZED)
    const long allowed = static_cast<long>(wav.size() + wav.size() / 4 + wav.size() / 8);
#else
    const long allowed = static_cast<long>(wav.size() + wav.size() / 4);
#endif
    EXPECT_LT(held * 1024, allowed) << held << " KB for a WAV of " << wav.size();
    float out[4] = {};
    ASSERT_TRUE(clip->GetData(out, 4, kSamples - 4));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], expected(kSamples - 4 + i) / 32768.0f, 1.0f / 32768) << i;
    const float written[2] = {0.25f, -0.5f};
    ASSERT_TRUE(clip->SetData(written, 2, 10));
    ASSERT_TRUE(clip->GetData(out, 4, 9));
    EXPECT_NEAR(out[0], expected(9) / 32768.0f, 1.0f / 32768);
    EXPECT_NEAR(out[1], 0.25f, 1.0f / 32768);
    EXPECT_NEAR(out[2], -0.5f, 1.0f / 32768);
    EXPECT_NEAR(out[3], expected(12) / 32768.0f, 1.0f / 32768);
    EXPECT_EQ(std::memcmp(clip->m_AudioData.data(), wav.data(), wav.size()), 0) << "SetData wrote the clip's bytes";
    DestroyObjectAndFree(clip);
}
} // namespace
