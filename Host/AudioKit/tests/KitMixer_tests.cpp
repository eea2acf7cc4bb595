// The mixer against bad pitches and bad samples: a looping voice whose step is
// longer than its sound stays inside it, a voice that ends leaves silence,
// samples that are not finite numbers never reach the bus or a reverb's
// memory, every kind of voice adds to the bus what its channel's block
// holds, and a child group's bus reaches its parent whole. An effect unit
// prepared again for another rate starts from its new, empty memory.

#include "Host/AudioKit/dsp/EffectProcessor.h"
#include "Host/AudioKit/tests/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace AudioKit;
using AudioKitTests::TestSystem;

namespace
{
constexpr int kRate = 44100;

/// A raw float sample of interleaved frames.
Sound* MakeFloatSound(System* system, const std::vector<float>& samples, int channels, unsigned mode)
{
    CreateSoundInfo info;
    info.length = static_cast<unsigned>(samples.size() * 4);
    info.format = kFormatPCMFloat;
    info.channels = channels;
    info.frequency = kRate;
    Sound* sound = nullptr;
    EXPECT_EQ(system->CreateSound(samples.data(), mode | kModeOpenMemory | kModeOpenRaw | kModeCreateSample | kMode2D,
                                  &info, &sound),
              kResultOK);
    return sound;
}

/// A mono float stream of `frames` frames that the reader fills.
Sound* MakeFloatStream(System* system, unsigned frames, Result (*read)(Sound*, void*, unsigned))
{
    CreateSoundInfo info;
    info.length = frames * 4;
    info.format = kFormatPCMFloat;
    info.channels = 1;
    info.frequency = kRate;
    info.pcmRead = read;
    Sound* sound = nullptr;
    EXPECT_EQ(system->CreateSound(nullptr, kModeOpenUser | kModeCreateStream | kMode2D, &info, &sound), kResultOK);
    return sound;
}

/// What a looping voice reads at output frame i: the sound linearly
/// interpolated at i x step, whole turns of the sound taken off, the frame
/// after the last being the first.
float LoopedValue(const std::vector<float>& samples, int channels, int channel, int64_t step, int64_t i)
{
    const __int128 turn = static_cast<__int128>(samples.size() / channels) << 32;
    __int128 position = (static_cast<__int128>(step) * i) % turn;
    if (position < 0)
        position += turn;
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    const int64_t index = static_cast<int64_t>(position >> 32);
    const double fraction = static_cast<double>(static_cast<uint32_t>(position)) / 4294967296.0;
    const double a = samples[index * channels + channel];
    const double b = samples[((index + 1) % frames) * channels + channel];
    return static_cast<float>(a + (b - a) * fraction);
}

/// What a voice that plays once reads at output frame i: the sound
/// interpolated at i x step, toward silence after its last frame, and
/// silence from its end on.
float OnceValue(const std::vector<float>& samples, int channels, int channel, int64_t step, int64_t i)
{
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    const __int128 position = static_cast<__int128>(step) * i;
    if (position >= static_cast<__int128>(frames) << 32)
        return 0.0f;
    const int64_t index = static_cast<int64_t>(position >> 32);
    const double fraction = static_cast<double>(static_cast<uint32_t>(position)) / 4294967296.0;
    const double a = samples[index * channels + channel];
    const double b = index + 1 < frames ? samples[(index + 1) * channels + channel] : 0.0;
    return static_cast<float>(a + (b - a) * fraction);
}

std::vector<float> Ramp(int frames, int channels)
{
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.1f + 0.8f * static_cast<float>(i % 97) / 97.0f * ((i & 1) ? -1.0f : 1.0f);
    return samples;
}
} // namespace

TEST(AudioKitMixer, ALoopingVoiceStepsAnyDistanceInsideItsSound)
{
    const struct
    {
        int frames;
        int channels;
        double pitch;
    } cases[] = {
        {2, 1, 3.0},         // three frames a sample over a two-frame loop
        {2, 2, 3.0},         // the same through the per-channel path
        {2, 2, -3.0},        // backwards
        {3, 1, 2.75},        // a fraction on top of the turns
        {kRate, 1, 5e4},     // a one-second loop passed 50,000 times a second
        {kRate, 2, -5e4},
        {1000, 1, 1.37},     // long runs between the loop's ends, the ends inside and between blocks
        {301, 1, 0.5},
    };
    for (const auto& c : cases)
    {
        TestSystem system(kRate, 256);
        const std::vector<float> samples = Ramp(c.frames, c.channels);
        Sound* sound = MakeFloatSound(system.Get(), samples, c.channels, kModeLoopNormal);
        Channel channel;
        ASSERT_EQ(system->PlaySound(sound, false, &channel), kResultOK);
        const float frequency = static_cast<float>(kRate * c.pitch);
        ASSERT_EQ(channel.SetFrequency(frequency), kResultOK);
        const std::vector<float> mix = system.Mix(8);
        const int64_t step = std::llround(static_cast<double>(frequency) / kRate * 4294967296.0);
        // A mono sound is panned to the centre by equal power; a stereo one keeps its sides.
        const float monoGain = static_cast<float>(std::cos(M_PI / 4));
        int wrong = 0;
        for (int64_t i = 0; i < static_cast<int64_t>(mix.size() / 2); ++i)
            for (int side = 0; side < 2; ++side)
            {
                const float expected = c.channels == 1 ? LoopedValue(samples, 1, 0, step, i) * monoGain
                                                       : LoopedValue(samples, 2, side, step, i);
                if (!(std::fabs(mix[i * 2 + side] - expected) <= 1e-5f))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.frames << " frames, " << c.channels << " channels, pitch " << c.pitch;
        unsigned position = 0;
        EXPECT_EQ(channel.GetPosition(&position, kTimeUnitPCM), kResultOK);
        EXPECT_LT(position, static_cast<unsigned>(c.frames));
        sound->Release();
    }
}

// A voice that ends inside a block: what it read up to its end, then
// silence, though the block before left its frames where the silence goes.
TEST(AudioKitMixer, AVoiceThatEndsInsideABlockIsSilentAfterItsEnd)
{
    const struct
    {
        int frames;
        int channels;
        double pitch;
    } cases[] = {
        {1000, 1, 1.37},     // mono at a pitch: ends at output frame 730, in the third block
        {700, 1, 1.0},       // at its own rate, frame for frame
        {600, 2, 1.37},      // stereo at a pitch
    };
    for (const auto& c : cases)
    {
        TestSystem system(kRate, 256);
        const std::vector<float> samples = Ramp(c.frames, c.channels);
        Sound* sound = MakeFloatSound(system.Get(), samples, c.channels, kModeLoopOff);
        Channel channel;
        ASSERT_EQ(system->PlaySound(sound, false, &channel), kResultOK);
        const float frequency = static_cast<float>(kRate * c.pitch);
        ASSERT_EQ(channel.SetFrequency(frequency), kResultOK);
        const std::vector<float> mix = system.Mix(4);
        const int64_t step = std::llround(static_cast<double>(frequency) / kRate * 4294967296.0);
        const float monoGain = static_cast<float>(std::cos(M_PI / 4));
        int wrong = 0, after = 0;
        for (int64_t i = 0; i < static_cast<int64_t>(mix.size() / 2); ++i)
            for (int side = 0; side < 2; ++side)
            {
                const float expected = c.channels == 1 ? OnceValue(samples, 1, 0, step, i) * monoGain
                                                       : OnceValue(samples, 2, side, step, i);
                if (!(std::fabs(mix[i * 2 + side] - expected) <= 1e-5f))
                    ++wrong;
                after += expected == 0.0f && static_cast<__int128>(step) * i >= static_cast<__int128>(c.frames) << 32;
            }
        EXPECT_EQ(wrong, 0) << c.frames << " frames, " << c.channels << " channels, pitch " << c.pitch;
        EXPECT_GT(after, 0) << "the voice must end inside the mixed blocks";
        sound->Release();
    }
}

TEST(AudioKitMixer, AVoiceAtFrequencyZeroIsSilentAndResumesWhereItStood)
{
    TestSystem system(kRate, 256);
    std::vector<float> samples(kRate, 0.5f);
    Sound* sound = MakeFloatSound(system.Get(), samples, 1, kModeLoopNormal);
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, &channel), kResultOK);
    system.Mix(2);
    unsigned before = 0;
    ASSERT_EQ(channel.GetPosition(&before, kTimeUnitPCM), kResultOK);
    ASSERT_EQ(channel.SetFrequency(0.0f), kResultOK);
    const std::vector<float> held = system.Mix(4);
    int sounding = 0;
    for (float value : held)
        sounding += value != 0.0f;
    EXPECT_EQ(sounding, 0);
    unsigned after = 0;
    EXPECT_EQ(channel.GetPosition(&after, kTimeUnitPCM), kResultOK);
    EXPECT_EQ(after, before);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kResultOK);
    EXPECT_TRUE(playing);
    ASSERT_EQ(channel.SetFrequency(static_cast<float>(kRate)), kResultOK);
    const std::vector<float> resumed = system.Mix(1);
    EXPECT_NEAR(resumed[0], 0.5f * static_cast<float>(std::cos(M_PI / 4)), 1e-6f);
    sound->Release();
}

TEST(AudioKitMixer, ALoopAtAnExtremePitchKeepsPlayingInsideItsSound)
{
    for (const double pitch : {1e5, -1e5, 1e12, -1e30})
    {
        TestSystem system(kRate, 1024);
        std::vector<float> samples(kRate, 0.5f);
        Sound* sound = MakeFloatSound(system.Get(), samples, 1, kModeLoopNormal);
        Channel channel;
        ASSERT_EQ(system->PlaySound(sound, false, &channel), kResultOK);
        ASSERT_EQ(channel.SetFrequency(static_cast<float>(kRate * pitch)), kResultOK);
        const std::vector<float> mix = system.Mix(16);
        int off = 0;
        for (float value : mix)
            off += std::fabs(value - 0.5f * static_cast<float>(std::cos(M_PI / 4))) > 1e-6f;
        EXPECT_EQ(off, 0) << "pitch " << pitch;
        bool playing = false;
        EXPECT_EQ(channel.IsPlaying(&playing), kResultOK);
        EXPECT_TRUE(playing);
        sound->Release();
    }
}

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

/// A stream reader whose every sample is NaN.
Result ReadNaNs(Sound*, void* data, unsigned bytes)
{
    float* out = static_cast<float*>(data);
    for (unsigned i = 0; i < bytes / 4; ++i)
        out[i] = kNaN;
    return kResultOK;
}

/// A unit that writes NaN over its first block and passes the rest on.
int g_UnitBlocks = 0;
Result NaNOnce(EffectState*, float* in, float* out, unsigned length, int channels, int)
{
    for (unsigned i = 0; i < length * channels; ++i)
        out[i] = g_UnitBlocks == 0 ? kNaN : in[i];
    ++g_UnitBlocks;
    return kResultOK;
}

enum class BadSource
{
    NaNSample,
    InfiniteSample,
    NaNStream,
    NaNUnitOnMaster,
};
} // namespace

TEST(AudioKitMixer, NonFiniteSamplesAreSilenceAndLeaveTheReverbSound)
{
    const struct
    {
        BadSource source;
        const char* what;
    } cases[] = {
        {BadSource::NaNSample, "2,048 NaN samples"},
        {BadSource::InfiniteSample, "infinite samples of both signs"},
        {BadSource::NaNStream, "a stream reader writing NaN"},
        {BadSource::NaNUnitOnMaster, "a unit on the master writing NaN once"},
    };
    for (const auto& c : cases)
    {
        TestSystem system(kRate, 1024);
        Reverb* reverb = nullptr;
        ASSERT_EQ(system->CreateReverb(&reverb), kResultOK);
        ReverbProperties properties;
        properties.decayTime = 5.0f;
        ASSERT_EQ(reverb->SetProperties(&properties), kResultOK);
        const Vector centre{0.0f, 0.0f, 0.0f};
        ASSERT_EQ(reverb->Set3DAttributes(&centre, 10.0f, 20.0f), kResultOK);

        Sound* bad = nullptr;
        Effect* unit = nullptr;
        Channel badChannel;
        if (c.source == BadSource::NaNSample)
            bad = MakeFloatSound(system.Get(), std::vector<float>(2048, kNaN), 1, kModeLoopOff);
        else if (c.source == BadSource::InfiniteSample)
        {
            std::vector<float> samples(2048, kInfinity);
            for (size_t i = 1; i < samples.size(); i += 2)
                samples[i] = -kInfinity;
            bad = MakeFloatSound(system.Get(), samples, 1, kModeLoopOff);
        }
        else if (c.source == BadSource::NaNStream)
            bad = MakeFloatStream(system.Get(), 2048, &ReadNaNs);
        else
        {
            EffectDescription description;
            std::strcpy(description.name, "nan once");
            description.read = &NaNOnce;
            g_UnitBlocks = 0;
            ASSERT_EQ(system->CreateEffect(&description, &unit), kResultOK);
            ChannelGroup* master = nullptr;
            ASSERT_EQ(system->GetMasterChannelGroup(&master), kResultOK);
            ASSERT_EQ(master->AddEffect(unit), kResultOK);
        }
        if (bad != nullptr)
        {
            ASSERT_EQ(system->PlaySound(bad, false, &badChannel), kResultOK);
        }
        // A good tone throughout: the reverb must keep answering it.
        std::vector<float> tone(kRate);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / kRate));
        Sound* good = MakeFloatSound(system.Get(), tone, 1, kModeLoopNormal);
        Channel goodChannel;
        ASSERT_EQ(system->PlaySound(good, false, &goodChannel), kResultOK);
        system->Update();

        const std::vector<float> mix = system.Mix(40);
        size_t notFinite = 0;
        for (float value : mix)
            notFinite += !std::isfinite(value);
        EXPECT_EQ(notFinite, 0u) << c.what;
        // The last block still carries the tone (and its reverb), not silence.
        double energy = 0;
        for (size_t i = mix.size() - 2048; i < mix.size(); ++i)
            energy += static_cast<double>(mix[i]) * mix[i];
        EXPECT_GT(energy, 1.0) << c.what;

        if (unit != nullptr)
            unit->Release();
        if (bad != nullptr)
            bad->Release();
        good->Release();
        reverb->Release();
    }
}

namespace
{
/// A stream reader of a ramp that goes on where its last read stopped.
int g_StreamSample = 0;
Result ReadRamp(Sound*, void* data, unsigned bytes)
{
    float* out = static_cast<float*>(data);
    for (unsigned i = 0; i < bytes / 4; ++i, ++g_StreamSample)
        out[i] = 0.05f + 0.001f * static_cast<float>(g_StreamSample % 500);
    return kResultOK;
}

/// A unit that sounds a constant: what an effect played on a channel makes.
Result Constant(EffectState*, float*, float* out, unsigned length, int channels, int)
{
    for (unsigned i = 0; i < length * channels; ++i)
        out[i] = 0.3f;
    return kResultOK;
}

enum class VoiceKind
{
    FloatSample,
    Pcm16Sample,
    Stream,
    Unit,
};
} // namespace

// Each kind of voice, starting inside a block over another voice that plays
// throughout: the mix is the two channels' own blocks added, frame for
// frame, in the block it starts and the next; before its start it adds
// nothing and its block is silent.
TEST(AudioKitMixer, EachVoiceAddsToTheMixTheBlockItsChannelGives)
{
    const struct
    {
        VoiceKind kind;
        int channels;
        double pitch;
        const char* what;
    } cases[] = {
        {VoiceKind::FloatSample, 1, 1.0, "a mono sample at its own rate"},
        {VoiceKind::FloatSample, 1, 1.37, "a mono sample at a pitch"},
        {VoiceKind::FloatSample, 2, 1.0, "a stereo sample at its own rate"},
        {VoiceKind::FloatSample, 2, 0.61, "a stereo sample at a pitch"},
        {VoiceKind::FloatSample, 1, -1.0, "a mono sample backwards"},
        {VoiceKind::Pcm16Sample, 1, 1.0, "a 16-bit sample at its own rate"},
        {VoiceKind::Pcm16Sample, 1, 0.8, "a 16-bit sample at a pitch"},
        {VoiceKind::Stream, 1, 1.0, "a stream at its own rate"},
        {VoiceKind::Stream, 1, 1.5, "a stream at a pitch"},
        // Pitch 3 of a 48 kHz clip on an 11 kHz output: a block reads 13 of
        // its own lengths, which the stream's window must hold.
        {VoiceKind::Stream, 1, 13.0, "a stream at the highest step in use"},
        {VoiceKind::Unit, 2, 1.0, "an effect unit on a channel"},
    };
    constexpr unsigned kBlock = 512;
    constexpr uint64_t kStart = 300;
    for (const auto& c : cases)
    {
        TestSystem system(kRate, kBlock);
        const std::vector<float> ramp = Ramp(4000, c.channels);
        Sound* under = MakeFloatSound(system.Get(), Ramp(3000, 1), 1, kModeLoopNormal);
        Sound* sound = nullptr;
        Effect* unit = nullptr;
        Channel background, voice;
        ASSERT_EQ(system->PlaySound(under, false, &background), kResultOK);
        if (c.kind == VoiceKind::FloatSample)
            sound = MakeFloatSound(system.Get(), ramp, c.channels, kModeLoopNormal);
        else if (c.kind == VoiceKind::Pcm16Sample)
        {
            std::vector<int16_t> samples(ramp.size());
            for (size_t i = 0; i < ramp.size(); ++i)
                samples[i] = static_cast<int16_t>(ramp[i] * 30000.0f);
            const std::vector<uint8_t> wav = AudioKitTests::MakeWav16(samples, kRate);
            CreateSoundInfo info;
            info.length = static_cast<unsigned>(wav.size());
            ASSERT_EQ(system->CreateSound(wav.data(), kModeOpenMemory | kModeCreateSample | kMode2D | kModeLoopNormal,
                                          &info, &sound),
                      kResultOK);
        }
        else if (c.kind == VoiceKind::Stream)
        {
            g_StreamSample = 0;
            sound = MakeFloatStream(system.Get(), 100000, &ReadRamp);
        }
        if (c.kind == VoiceKind::Unit)
        {
            EffectDescription description;
            std::strcpy(description.name, "constant");
            description.read = &Constant;
            ASSERT_EQ(system->CreateEffect(&description, &unit), kResultOK);
            ASSERT_EQ(system->PlayEffect(unit, true, &voice), kResultOK);
        }
        else
        {
            ASSERT_EQ(system->PlaySound(sound, true, &voice), kResultOK);
            ASSERT_EQ(voice.SetFrequency(static_cast<float>(kRate * c.pitch)), kResultOK);
        }
        ASSERT_EQ(voice.SetPan(0.4f), kResultOK);
        ASSERT_EQ(voice.SetVolume(0.7f), kResultOK);
        ASSERT_EQ(voice.SetDelay(kDelayStartAtClock, kStart), kResultOK);
        ASSERT_EQ(voice.SetPaused(false), kResultOK);
        for (int block = 0; block < 2; ++block)
        {
            const std::vector<float> mix = system.Mix(1);
            int wrong = 0, silentAfter = 0, soundingBefore = 0;
            for (int side = 0; side < 2; ++side)
            {
                std::vector<float> own(kBlock), below(kBlock);
                ASSERT_EQ(voice.GetWaveData(own.data(), kBlock, side), kResultOK);
                ASSERT_EQ(background.GetWaveData(below.data(), kBlock, side), kResultOK);
                for (unsigned i = 0; i < kBlock; ++i)
                {
                    wrong += !(std::fabs(mix[i * 2 + side] - (below[i] + own[i])) <= 1e-6f);
                    const bool started = block > 0 || i >= kStart;
                    silentAfter += started && own[i] == 0.0f;
                    soundingBefore += !started && own[i] != 0.0f;
                }
            }
            EXPECT_EQ(wrong, 0) << c.what << ", block " << block;
            EXPECT_EQ(silentAfter, 0) << c.what << ", block " << block;
            EXPECT_EQ(soundingBefore, 0) << c.what << ", block " << block;
        }
        if (unit != nullptr)
            unit->Release();
        if (sound != nullptr)
            sound->Release();
        under->Release();
    }
}

TEST(AudioKitMixer, AChildGroupAddsEveryFrameOfItsBusToItsParent)
{
    // Block lengths whose stereo sample counts fill whole four-sample steps or
    // leave a frame over: each frame of the child's bus reaches the master.
    for (const unsigned block : {64u, 65u, 67u})
    {
        TestSystem system(kRate, block);
        Sound* sound = MakeFloatSound(system.Get(), Ramp(300, 1), 1, kModeLoopNormal);
        ChannelGroup* child = nullptr;
        ASSERT_EQ(system->CreateChannelGroup("child", &child), kResultOK);
        Channel voice;
        ASSERT_EQ(system->PlaySound(sound, true, &voice), kResultOK);
        ASSERT_EQ(voice.SetChannelGroup(child), kResultOK);
        ASSERT_EQ(voice.SetPaused(false), kResultOK);
        const std::vector<float> mix = system.Mix(1);
        int wrong = 0;
        for (int side = 0; side < 2; ++side)
        {
            std::vector<float> own(block);
            ASSERT_EQ(voice.GetWaveData(own.data(), block, side), kResultOK);
            for (unsigned i = 0; i < block; ++i)
                wrong += !(own[i] != 0.0f && mix[i * 2 + side] == own[i]);
        }
        EXPECT_EQ(wrong, 0) << "block of " << block << " frames";
        sound->Release();
    }
}

TEST(AudioKitEffects, AChorusPreparedAgainAtALowerRateStartsItsShorterRingEmpty)
{
    std::unique_ptr<EffectProcessor> unit = MakeEffectProcessor(kEffectChorus);
    const float values[kMaxEffectParameters] = {0.5f, 0.4f, 0.3f, 0.2f, 20.0f, 1.5f, 0.2f};
    ASSERT_TRUE(unit->Prepare(kRate));
    unit->SetParameters(values);
    // Half a second at 44,100 Hz leaves the write position past the whole
    // ring of a unit at 8,000 Hz.
    std::vector<float> in(kRate, 0.25f), out(in.size());
    unit->Process(in.data(), out.data(), kRate / 2, 2);
    ASSERT_TRUE(unit->Prepare(8000));
    // The shortest tap is 16 ms, 128 frames at 8,000 Hz: before it only the
    // dry part reaches the output.
    unit->Process(in.data(), out.data(), 100, 2);
    int wrong = 0;
    for (int i = 0; i < 200; ++i)
        wrong += out[i] != 0.5f * 0.25f;
    EXPECT_EQ(wrong, 0);
}
