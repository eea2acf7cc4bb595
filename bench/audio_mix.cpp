// The audio kit's mix against bare loops of the same work, in the same run:
// 32 and 100 looping 3D voices of mono 16-bit noise at varied pitch for 10 s
// of output against a hand-written loop of the same resampling, gain and
// pan; the low-pass, echo and distortion units against loops of their
// formulas over the same 10 s of stereo; and one zone's reverb, given as
// its share of a core (processor time over the audio time it makes).

#include "Host/AudioKit/AudioKit.h"
#include "Host/AudioKit/core/KitInternal.h"
#include "Host/AudioKit/dsp/EffectProcessor.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Both the sample rate of the noise and the output rate, so a voice's pitch is also its step in
// source frames per output frame.
constexpr int kRate = 44100;
constexpr int kBlock = 1024;
constexpr int kSeconds = 10;
// 441000 / 1024 rounds down to 430 blocks, slightly less than the full 10 s.
constexpr int kBlocks = kSeconds * kRate / kBlock;
constexpr int kNoiseFrames = kRate;

// The fixed seed means that the kit's sound and the bare loop's array hold the same one second of
// mono samples.
std::vector<int16_t> Noise()
{
    std::mt19937 engine(3);
    std::uniform_int_distribution<int> value(-12000, 12000);
    std::vector<int16_t> samples(kNoiseFrames);
    for (int16_t& s : samples)
        s = static_cast<int16_t>(value(engine));
    return samples;
}

// Wraps the samples in a 44-byte PCM header so the kit can load them from memory. For 44100
// samples the data is 88200 bytes and the whole file 88244.
std::vector<uint8_t> WavOf(const std::vector<int16_t>& samples)
{
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes(44 + data);
    // memcpy writes at any offset without alignment trouble, but in the host's byte order. WAV
    // fields are little-endian, so this relies on a little-endian host.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    std::memcpy(&bytes[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 + data, which is 88236 here.
    put32(4, 36 + data);
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, one channel, then the sample rate, bytes per second, 2
    // bytes per frame and 16 bits per sample.
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kRate);
    put32(28, kRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&bytes[36], "data", 4);
    put32(40, data);
    std::memcpy(&bytes[44], samples.data(), data);
    return bytes;
}

// Shared by both sides so they resample alike. Voice 0 gets 0.5 and voice 96 about 1.748, then
// voice 97 starts again at 0.5. The pitch stays below 2, far less than the length of the noise,
// which the single wrap in BM_BareVoices depends on.
float PitchOf(int voice)
{
    return 0.5f + 0.013f * static_cast<float>(voice % 97);
}

// Sets up the system and starts all voices in the constructor, so the timed loop holds only
// mixing. The sound loops, which keeps every voice busy however many iterations run.
struct KitVoices
{
    explicit KitVoices(int count)
    {
        AudioKit::SystemCreate(&system);
        system->SetOutput(AudioKit::kOutputNoSound);
        system->Init(count + 4, 0, nullptr);
        const std::vector<uint8_t> wav = WavOf(Noise());
        AudioKit::CreateSoundInfo info;
        info.length = static_cast<unsigned>(wav.size());
        system->CreateSound(wav.data(), AudioKit::kModeOpenMemory | AudioKit::kModeCreateSample |
                                            AudioKit::kMode3D | AudioKit::kModeLoopNormal,
                            &info, &sound);
        for (int v = 0; v < count; ++v)
        {
            AudioKit::Channel channel;
            // Started paused so that pitch and position are set before the voice can be heard,
            // then released below.
            system->PlaySound(sound, true, &channel);
            channel.SetFrequency(kRate * PitchOf(v));
            // x runs from -3 to 3 and z from 2 to 6, so the voices differ in pan and distance.
            // BM_BareVoices repeats these formulas and must be changed with them.
            const AudioKit::Vector position{static_cast<float>(v % 7) - 3.0f, 0.0f, 2.0f + static_cast<float>(v % 5)};
            channel.Set3DAttributes(&position, nullptr);
            channel.SetPaused(false);
        }
        system->Update();
        out.resize(kBlock * 2);
    }
    ~KitVoices()
    {
        // The sound belongs to the system, so it goes first.
        sound->Release();
        system->Release();
    }

    AudioKit::System* system = nullptr;
    AudioKit::Sound* sound = nullptr;
    std::vector<float> out;
};

void BM_KitVoices(benchmark::State& state)
{
    KitVoices kit(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            // Calls the mixer directly for one block of stereo. The voices carry on from block to
            // block, as the saved positions do in the bare loop.
            AudioKit::MixForOutput(*AudioKit::ImplOf(kit.system), kit.out.data(), kBlock, nullptr);
            benchmark::DoNotOptimize(kit.out.data());
        }
}

/// The same resampling, gain and pan by hand: 32.32 positions, 16-bit
/// fetches, linear interpolation, a gain and pan pair per voice, each frame
/// added to the bus as it is made.
void BM_BareVoices(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<int16_t> noise = Noise();
    std::vector<int64_t> positions(count, 0);
    std::vector<int64_t> steps(count);
    std::vector<float> left(count), right(count);
    for (int v = 0; v < count; ++v)
    {
        // The pitch as a 32.32 fixed-point step: 0.5 becomes 2147483648, half a source frame per
        // output frame.
        steps[v] = std::llround(PitchOf(v) * 4294967296.0);
        const float x = static_cast<float>(v % 7) - 3.0f, z = 2.0f + static_cast<float>(v % 5);
        const float distance = std::sqrt(x * x + z * z);
        // Gain falls as 1 / distance beyond a distance of 1. Voice 0 sits at (-3, 2), about 3.61
        // away, and gets about 0.277.
        const float gain = 1.0f / std::max(1.0f, distance);
        // Maps the sideways direction from -1..1 to an angle of 0..pi/2, so the squares of the two
        // pan gains add up to 1. Voice 3 has x = 0 and z = 5: each side gets 0.707 * 0.2, about
        // 0.141.
        const double angle = (x / distance + 1.0) * M_PI / 4.0;
        left[v] = static_cast<float>(std::cos(angle)) * gain;
        right[v] = static_cast<float>(std::sin(angle)) * gain;
    }
    // The loop length in the same 32.32 form, so it compares directly with a position.
    const int64_t length = static_cast<int64_t>(noise.size()) << 32;
    std::vector<float> bus(kBlock * 2);
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            // The voices add to the bus, so it has to be cleared before each block.
            std::fill(bus.begin(), bus.end(), 0.0f);
            for (int v = 0; v < count; ++v)
            {
                int64_t position = positions[v];
                for (int i = 0; i < kBlock; ++i)
                {
                    const int64_t index = position >> 32;
                    // The last frame interpolates towards frame 0, which keeps the loop seam
                    // smooth and the read inside the array: index 44099 pairs with 0.
                    const int64_t next = index + 1 < static_cast<int64_t>(noise.size()) ? index + 1 : 0;
                    // The cast keeps the low 32 bits, the part after the point: 0x80000000 gives
                    // 0.5.
                    const float fraction = static_cast<float>(static_cast<uint32_t>(position) * (1.0 / 4294967296.0));
                    const float a = noise[index] * (1.0f / 32768.0f), c = noise[next] * (1.0f / 32768.0f);
                    const float s = a + (c - a) * fraction;
                    bus[i * 2] += s * left[v];
                    bus[i * 2 + 1] += s * right[v];
                    position += steps[v];
                    // Subtracting the length, rather than setting zero, keeps the fraction across
                    // the loop point. Once is enough because a step is far shorter than the noise.
                    if (position >= length)
                        position -= length;
                }
                positions[v] = position;
            }
            benchmark::DoNotOptimize(bus.data());
        }
}

std::vector<float> StereoNoise()
{
    std::mt19937 engine(5);
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    std::vector<float> frames(kBlock * 2);
    for (float& f : frames)
        f = value(engine);
    return frames;
}

// Starts each parameter at the unit's own default and then applies the given index and value
// pairs, so a caller names only what its bare loop depends on. Creation and set-up happen before
// the timed loop.
void RunUnit(benchmark::State& state, AudioKit::EffectType type, const std::vector<std::pair<int, float>>& set)
{
    std::unique_ptr<AudioKit::EffectProcessor> unit = AudioKit::MakeEffectProcessor(type);
    unit->Prepare(kRate);
    float values[AudioKit::kMaxEffectParameters] = {};
    for (int i = 0; i < AudioKit::EffectParameterCount(type); ++i)
        values[i] = AudioKit::EffectParameterRangeOf(type, i).defaultValue;
    for (const auto& [index, value] : set)
        values[index] = value;
    unit->SetParameters(values);
    const std::vector<float> in = StereoNoise();
    std::vector<float> out(in.size());
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            unit->Process(in.data(), out.data(), kBlock, 2);
            benchmark::DoNotOptimize(out.data());
        }
}

void BM_KitLowPass(benchmark::State& state)
{
    RunUnit(state, AudioKit::kEffectLowPass, {{AudioKit::kLowPassCutoff, 1000.0f}, {AudioKit::kLowPassResonance, 1.0f}});
}

/// The RBJ low-pass as a direct form I biquad in double, per channel.
void BM_BareLowPass(benchmark::State& state)
{
    // The cutoff of 1000 Hz and the divisor 2.0 (twice a resonance of 1) match the values in
    // BM_KitLowPass. w0 is about 0.1425 and alpha about 0.071.
    const double w0 = 2 * M_PI * 1000.0 / kRate, alpha = std::sin(w0) / 2.0, a0 = 1 + alpha;
    // Dividing by a0 here saves a division per sample. The coefficients pass a constant signal at
    // gain 1.
    const double b0 = (1 - std::cos(w0)) / 2 / a0, b1 = (1 - std::cos(w0)) / a0, b2 = b0;
    const double a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
    const std::vector<float> in = StereoNoise();
    std::vector<float> out(in.size());
    // Kept outside the loops, one set per channel, so the filter runs on across block edges.
    double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    const double x = in[i * 2 + c];
                    const double y = b0 * x + b1 * x1[c] + b2 * x2[c] - a1 * y1[c] - a2 * y2[c];
                    // The order matters: the older value must take the newer one before that is
                    // overwritten.
                    x2[c] = x1[c], x1[c] = x, y2[c] = y1[c], y1[c] = y;
                    out[i * 2 + c] = static_cast<float>(y);
                }
            benchmark::DoNotOptimize(out.data());
        }
}

void BM_KitEcho(benchmark::State& state)
{
    RunUnit(state, AudioKit::kEffectEcho,
            {{AudioKit::kEchoDelay, 20.0f}, {AudioKit::kEchoDecayRatio, 0.4f}, {AudioKit::kEchoDryMix, 0.7f},
             {AudioKit::kEchoWetMix, 0.6f}});
}

/// y = dry x + wet e, e[n] = x[n - D] + decay e[n - D], over a ring of D frames.
void BM_BareEcho(benchmark::State& state)
{
    // 20 ms at 44100 Hz, matching the delay in BM_KitEcho; the factors 0.7, 0.6 and 0.4 below
    // match its dry, wet and decay values.
    const int delay = 882;
    std::vector<double> ring(delay * 2, 0.0);
    int at = 0;
    const std::vector<float> in = StereoNoise();
    std::vector<float> out(in.size());
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                for (int c = 0; c < 2; ++c)
                {
                    // The slot about to be overwritten was written 882 frames ago, so reading it
                    // first gives the delayed value. A single 1.0 at frame 0 comes out as 0.7,
                    // then 0.6 at frame 882 and 0.24 at frame 1764.
                    const double e = ring[at * 2 + c];
                    const double x = in[i * 2 + c];
                    out[i * 2 + c] = static_cast<float>(0.7 * x + 0.6 * e);
                    ring[at * 2 + c] = x + 0.4 * e;
                }
                // Advances once both channels are done, since they share the frame index.
                at = at + 1 == delay ? 0 : at + 1;
            }
            benchmark::DoNotOptimize(out.data());
        }
}

void BM_KitDistortion(benchmark::State& state)
{
    RunUnit(state, AudioKit::kEffectDistortion, {{AudioKit::kDistortionLevel, 0.7f}});
}

/// y = x (1 + k) / (1 + k |x|), k = 2L / (1 - L).
void BM_BareDistortion(benchmark::State& state)
{
    // About 4.67 for the level of 0.7 set in BM_KitDistortion. An input of 0.5 then gives 0.85,
    // and full scale stays at 1. Each output depends on its own input alone, so the loop can
    // ignore channels.
    const double k = 2 * 0.7 / (1 - 0.7);
    const std::vector<float> in = StereoNoise();
    std::vector<float> out(in.size());
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            for (size_t i = 0; i < in.size(); ++i)
                out[i] = static_cast<float>(in[i] * (1 + k) / (1 + k * std::fabs(in[i])));
            benchmark::DoNotOptimize(out.data());
        }
}

/// One zone's reverb (preset 1's values) over 10 s of stereo.
void BM_KitZoneReverb(benchmark::State& state)
{
    std::unique_ptr<AudioKit::EffectProcessor> reverb = AudioKit::MakeSfxReverb(true);
    reverb->Prepare(kRate);
    float values[AudioKit::kMaxEffectParameters] = {};
    // The values come from a default-constructed ReverbProperties, turned into the parameter array
    // that SetParameters takes.
    AudioKit::SfxReverbParametersFromProperties(AudioKit::ReverbProperties(), values);
    reverb->SetParameters(values);
    const std::vector<float> in = StereoNoise();
    std::vector<float> out(in.size());
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            reverb->Process(in.data(), out.data(), kBlock, 2);
            benchmark::DoNotOptimize(out.data());
        }
}

// Each Arg reaches the function as state.range(0) and adds a suffix to the name, which is why main
// looks up "BM_KitVoices/32".
BENCHMARK(BM_KitVoices)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareVoices)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitLowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitDistortion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDistortion)->Unit(benchmark::kMillisecond);
// The unit must stay milliseconds, as main compares it with 10000 ms of audio. The goal of under
// 0.02 means less than 200 ms per iteration.
BENCHMARK(BM_KitZoneReverb)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv, InterleavedShortRepetitions()))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct
    {
        const char* what;
        const char* kit;
        const char* bare;
    } rows[] = {
        {"32_voices", "BM_KitVoices/32", "BM_BareVoices/32"},
        {"100_voices", "BM_KitVoices/100", "BM_BareVoices/100"},
        {"low_pass", "BM_KitLowPass", "BM_BareLowPass"},
        {"echo", "BM_KitEcho", "BM_BareEcho"},
        {"distortion", "BM_KitDistortion", "BM_BareDistortion"},
    };
    // The goal follows from the row's label: one containing "voices" gets 1.2 and the others 1.1,
    // so renaming a row can change its goal.
    for (const auto& row : rows)
        PrintRatio(std::string("audio_") + row.what + "_vs_bare_loop", reporter.Time(row.kit), reporter.Time(row.bare),
                   reporter.Unit(row.kit), std::strstr(row.what, "voices") ? "at most 1.2" : "at most 1.1");
    // Processor time per 10 s of audio: the share of one core.
    PrintRatio("audio_zone_reverb_share_of_a_core", reporter.Time("BM_KitZoneReverb"), kSeconds * 1000.0, "ms",
               "under 0.02");
    benchmark::Shutdown();
    return 0;
}
