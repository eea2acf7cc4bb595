// The race's sound through the audio kit against a bare loop of the same
// work, in the same run: 10 s of output of the race's music (mountain 14's
// ride piece, an Ogg stream decoded as it plays), the rider's four loops
// and, every second, the effects of the race's busiest second (a boost, a
// take-off, a spin, a flip, a landing at a checkpoint with a coin, a blast,
// a step and a crash), all the game's own clips as the generator wrote
// them. The bare loop decodes the same Ogg with libvorbisfile and sums the
// same clips, decoded beforehand as the kit decodes a sample on load. Both
// are timed in the process's processor time: the kit decodes its streams
// on a thread of its own.

#include "Host/AudioKit/AudioKit.h"
#include "Host/AudioKit/core/KitInternal.h"

#include "bench/BenchOggMemory.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int kRate = 44100;
constexpr int kBlock = 1024;
constexpr int kSeconds = 10;
constexpr int kBlocks = kSeconds * kRate / kBlock;

const char* const kMusic = "music-valley-ride.ogg";
const char* const kLoops[] = {"rider-riderloopa.ogg", "rider-riderloopb.ogg", "rider-riderloopc.ogg",
                              "rider-riderambient.ogg"};

struct Event
{
    double at;        // seconds into each second
    const char* file;
};
// The busy second: each event's clips, as the race starts them together.
const Event kBusySecond[] = {
    {0.00, "effect-boost.ogg"},     {0.00, "rider-riderextra.wav"},   {0.08, "effect-takeoff.wav"},
    {0.08, "effect-boardknock.wav"}, {0.08, "rider-riderairborne.wav"}, {0.20, "effect-spinleft.wav"},
    {0.20, "rider-riderturnup.wav"}, {0.35, "effect-flip.wav"},        {0.45, "effect-land.wav"},
    {0.45, "effect-boardknock.wav"}, {0.45, "rider-riderlanded.wav"},  {0.47, "effect-effect32.wav"},
    {0.47, "effect-effect04.wav"},  {0.47, "rider-ridersingle.wav"},  {0.52, "effect-pickup.wav"},
    {0.52, "rider-rideritem.wav"},  {0.60, "effect-effect15.ogg"},    {0.70, "effect-step2.wav"},
    {0.80, "effect-effect39.ogg"},  {0.80, "effect-effect40.ogg"},
};

std::vector<uint8_t> ReadClip(const std::string& name)
{
    std::ifstream in(std::string(VELTO_GAME_AUDIO_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsOgg(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
}

const ov_callbacks kCallbacks = MemoryCallbacks();

/// A clip decoded whole: interleaved frames and their channel count.
struct Decoded
{
    std::vector<float> frames;
    int channels = 1;
    size_t Count() const { return frames.size() / channels; }
};

Decoded DecodeOgg(const std::vector<uint8_t>& bytes)
{
    Decoded out;
    Memory memory{&bytes, 0};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, kCallbacks) != 0)
        return out;
    out.channels = ov_info(&file, -1)->channels;
    int section = 0;
    for (;;)
    {
        float** pcm = nullptr;
        const long got = ov_read_float(&file, &pcm, kBlock, &section);
        if (got <= 0)
            break;
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < out.channels; ++c)
                out.frames.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    return out;
}

/// The generator's WAVs: 16-bit PCM, the data chunk found by walking the chunks.
Decoded DecodeWav(const std::vector<uint8_t>& bytes)
{
    Decoded out;
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0)
        {
            uint16_t channels = 0;
            std::memcpy(&channels, &bytes[at + 10], 2);
            out.channels = channels;
        }
        else if (std::memcmp(&bytes[at], "data", 4) == 0)
        {
            const size_t count = std::min<size_t>(size, bytes.size() - at - 8) / 2;
            out.frames.resize(count);
            for (size_t i = 0; i < count; ++i)
            {
                int16_t sample = 0;
                std::memcpy(&sample, &bytes[at + 8 + i * 2], 2);
                out.frames[i] = sample * (1.0f / 32768.0f);
            }
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

Decoded Decode(const std::string& name)
{
    const std::vector<uint8_t> bytes = ReadClip(name);
    return IsOgg(name) ? DecodeOgg(bytes) : DecodeWav(bytes);
}

/// The block in which each event of each second starts.
std::vector<std::pair<int, int>> Starts()
{
    std::vector<std::pair<int, int>> starts;
    for (int second = 0; second < kSeconds; ++second)
        for (int e = 0; e < static_cast<int>(std::size(kBusySecond)); ++e)
            starts.emplace_back(static_cast<int>((second + kBusySecond[e].at) * kRate / kBlock), e);
    return starts;
}

struct KitRace
{
    KitRace()
    {
        AudioKit::SystemCreate(&system);
        system->SetOutput(AudioKit::kOutputNoSound);
        system->Init(64, 0, nullptr);
        music = ReadClip(kMusic);
        for (const char* loop : kLoops)
            loops.push_back(Load(ReadClip(loop), AudioKit::kModeCreateSample | AudioKit::kModeLoopNormal));
        for (const Event& event : kBusySecond)
            effects.push_back(Load(ReadClip(event.file), AudioKit::kModeCreateSample));
        out.resize(kBlock * 2);
    }
    ~KitRace()
    {
        for (AudioKit::Sound* sound : loops)
            sound->Release();
        for (AudioKit::Sound* sound : effects)
            sound->Release();
        system->Release();
    }
    AudioKit::Sound* Load(const std::vector<uint8_t>& bytes, unsigned mode)
    {
        AudioKit::CreateSoundInfo info;
        info.length = static_cast<unsigned>(bytes.size());
        AudioKit::Sound* sound = nullptr;
        system->CreateSound(bytes.data(), AudioKit::kModeOpenMemory | AudioKit::kMode2D | mode, &info, &sound);
        return sound;
    }
    AudioKit::Channel Play(AudioKit::Sound* sound)
    {
        AudioKit::Channel channel;
        system->PlaySound(sound, false, &channel);
        return channel;
    }

    AudioKit::System* system = nullptr;
    std::vector<uint8_t> music;
    std::vector<AudioKit::Sound*> loops;
    std::vector<AudioKit::Sound*> effects;
    std::vector<float> out;
};

void BM_KitRaceSound(benchmark::State& state)
{
    KitRace kit;
    const std::vector<std::pair<int, int>> starts = Starts();
    for (AudioKit::Sound* sound : kit.effects)
        if (sound == nullptr)
        {
            state.SkipWithError("the kit could not load a clip of the race");
            return;
        }
    for (auto _ : state)
    {
        AudioKit::Sound* music =
            kit.Load(kit.music, AudioKit::kModeCreateStream | AudioKit::kModeLoopNormal);
        std::vector<AudioKit::Channel> playing{kit.Play(music)};
        for (AudioKit::Sound* loop : kit.loops)
            playing.push_back(kit.Play(loop));
        size_t next = 0;
        for (int b = 0; b < kBlocks; ++b)
        {
            for (; next < starts.size() && starts[next].first == b; ++next)
                kit.Play(kit.effects[starts[next].second]);
            kit.system->Update();
            AudioKit::MixForOutput(*AudioKit::ImplOf(kit.system), kit.out.data(), kBlock, nullptr);
            benchmark::DoNotOptimize(kit.out.data());
        }
        for (AudioKit::Channel& channel : playing)
            channel.Stop();
        music->Release();
    }
}

/// A voice of the bare loop: its clip and the next frame it adds.
struct BareVoice
{
    const Decoded* clip;
    size_t at;
    bool loop;
};

// A mono clip in the middle: both sides at constant power, as the kit pans it.
const float kCentre = static_cast<float>(std::cos(M_PI / 4.0));

void AddVoice(BareVoice& voice, float* bus)
{
    const Decoded& clip = *voice.clip;
    for (int i = 0; i < kBlock && voice.at < clip.Count(); ++i)
    {
        if (clip.channels == 2)
        {
            bus[i * 2] += clip.frames[voice.at * 2];
            bus[i * 2 + 1] += clip.frames[voice.at * 2 + 1];
        }
        else
        {
            const float sample = clip.frames[voice.at] * kCentre;
            bus[i * 2] += sample;
            bus[i * 2 + 1] += sample;
        }
        if (++voice.at == clip.Count() && voice.loop)
            voice.at = 0;
    }
}

/// The music decoded by ov_read_float into the bus a block at a time (looped
/// at its end), the loops and the due effects added over it.
void BM_BareRaceSound(benchmark::State& state)
{
    const std::vector<uint8_t> music = ReadClip(kMusic);
    std::vector<Decoded> loops, effects;
    for (const char* loop : kLoops)
        loops.push_back(Decode(loop));
    for (const Event& event : kBusySecond)
        effects.push_back(Decode(event.file));
    const std::vector<std::pair<int, int>> starts = Starts();
    std::vector<float> bus(kBlock * 2);
    for (auto _ : state)
    {
        Memory memory{&music, 0};
        OggVorbis_File file;
        if (ov_open_callbacks(&memory, &file, nullptr, 0, kCallbacks) != 0)
        {
            state.SkipWithError("libvorbisfile could not open the race's music");
            return;
        }
        std::vector<BareVoice> voices;
        for (const Decoded& loop : loops)
            voices.push_back({&loop, 0, true});
        size_t next = 0;
        int section = 0;
        for (int b = 0; b < kBlocks; ++b)
        {
            for (; next < starts.size() && starts[next].first == b; ++next)
                voices.push_back({&effects[starts[next].second], 0, false});
            for (int filled = 0; filled < kBlock;)
            {
                float** pcm = nullptr;
                const long got = ov_read_float(&file, &pcm, kBlock - filled, &section);
                if (got <= 0)
                {
                    ov_pcm_seek(&file, 0);
                    continue;
                }
                for (long i = 0; i < got; ++i)
                {
                    bus[(filled + i) * 2] = pcm[0][i];
                    bus[(filled + i) * 2 + 1] = pcm[1][i];
                }
                filled += static_cast<int>(got);
            }
            for (BareVoice& voice : voices)
                AddVoice(voice, bus.data());
            voices.erase(std::remove_if(voices.begin(), voices.end(),
                                        [](const BareVoice& v) { return !v.loop && v.at >= v.clip->Count(); }),
                         voices.end());
            benchmark::DoNotOptimize(bus.data());
        }
        ov_clear(&file);
    }
}

BENCHMARK(BM_KitRaceSound)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_BareRaceSound)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv, InterleavedShortRepetitions()))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Timed in the process's processor time, the runs are named so.
    const std::string kit = "BM_KitRaceSound/process_time", bare = "BM_BareRaceSound/process_time";
    PrintRatio("game_race_sound_vs_bare_loop", reporter.Time(kit), reporter.Time(bare), reporter.Unit(kit),
               "at most 1.3");
    benchmark::Shutdown();
    return 0;
}
