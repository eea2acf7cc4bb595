// The audio kit's loading and streaming against the libraries called
// directly, in the same run: Ogg Vorbis, MP3 and a MOD decompressed on load
// (a clip made as a sample) against a loop of the library's read call with
// the same 16-bit conversion; a WAV against a memcpy and a conversion
// loop; an Ogg stream read through the kit against ov_read_float; the
// chorus unit against a loop of its formula; and the reverb filter unit as
// a share of a core. The sounds are the test sounds the build generated.

#include "Host/AudioKit/AudioKit.h"
#include "Host/AudioKit/core/KitInternal.h"
#include "Host/AudioKit/dsp/EffectProcessor.h"

#include "bench/BenchOggMemory.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
// The bare MP3 and tracker loops ask their libraries for this rate, and the chorus turns
// milliseconds into frames with it: 20 ms is 882 frames.
constexpr int kRate = 44100;
constexpr int kBlock = 1024;

// A file that can't be opened gives an empty vector rather than an error, because the iterators
// meet the end of the stream at once.
std::vector<uint8_t> ReadSound(const char* name)
{
    std::ifstream in(std::string(VELTO_BENCH_SOUNDS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Holds one kit system for the length of a benchmark. The callers create it ahead of their timed
// loop, so system start-up doesn't count towards the load time.
struct Kit
{
    Kit()
    {
        AudioKit::SystemCreate(&system);
        system->SetOutput(AudioKit::kOutputNoSound);
        system->Init(8, 0, nullptr);
    }
    ~Kit() { system->Release(); }
    // With the open-memory mode the data pointer carries no size, so the length travels in the
    // info struct. The result code isn't read: the pointer starts null, and a null return is how
    // the caller learns of a failure. The callers keep the bytes alive until after the Kit is
    // gone.
    AudioKit::Sound* Load(const std::vector<uint8_t>& bytes, AudioKit::SoundType type, unsigned mode)
    {
        AudioKit::CreateSoundInfo info;
        info.length = static_cast<unsigned>(bytes.size());
        info.suggestedType = type;
        AudioKit::Sound* sound = nullptr;
        system->CreateSound(bytes.data(), AudioKit::kModeOpenMemory | AudioKit::kMode2D | mode, &info, &sound);
        return sound;
    }
    AudioKit::System* system = nullptr;
};

// The file is read into memory before the loop, so disk time stays out of the result. Each
// iteration times one full creation plus the release.
void KitLoad(benchmark::State& state, const char* name, AudioKit::SoundType type)
{
    const std::vector<uint8_t> bytes = ReadSound(name);
    Kit kit;
    for (auto _ : state)
    {
        AudioKit::Sound* sound = kit.Load(bytes, type, AudioKit::kModeCreateSample);
        if (sound == nullptr)
        {
            // SkipWithError only marks the run as failed and doesn't leave the loop, so the return
            // has to.
            state.SkipWithError("the kit could not load the sound");
            return;
        }
        // Releasing inside the loop keeps sounds from piling up over the iterations. The bare
        // loops free their decoder and buffers inside the iteration too, so both sides pay for
        // clean-up.
        sound->Release();
    }
}

// Appends to the output instead of replacing it, so over a decode loop the vector grows to hold
// the whole sound, as a sample loaded in one go would.
void ToSixteen(const float* in, size_t count, std::vector<int16_t>& out)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Rounds to the nearest integer and then clamps: 0.5 becomes 16384, while 1.0 becomes
        // 32768 and is held at 32767. The clamp must come before the cast, since converting an
        // out-of-range float to int16_t is undefined.
        const float scaled = std::rint(in[i] * 32768.0f);
        out.push_back(static_cast<int16_t>(scaled > 32767.0f ? 32767.0f : scaled < -32768.0f ? -32768.0f : scaled));
    }
}


/// ov_read_float over the bytes in memory; `sixteen` converts as the kit stores a sample.
size_t BareOgg(const std::vector<uint8_t>& bytes, bool sixteen)
{
    // The read position starts at 0 on every call, so each iteration decodes the whole file again.
    // The decoder keeps a pointer to this local, which therefore has to live until ov_clear.
    Memory memory{&bytes, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks = MemoryCallbacks();
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return 0;
    const int channels = ov_info(&file, -1)->channels;
    std::vector<int16_t> samples;
    // Room for one block in every channel. ov_read_float is never asked for more than kBlock
    // frames, so the interleaving below stays inside it.
    std::vector<float> frames(static_cast<size_t>(kBlock) * channels);
    size_t total = 0;
    int section = 0;
    for (;;)
    {
        float** pcm = nullptr;
        // Returns frames per channel, often fewer than asked for, in buffers that the library owns
        // and reuses. Zero is the end of the stream and a negative value an error; both end the
        // loop.
        const long got = ov_read_float(&file, &pcm, kBlock, &section);
        if (got <= 0)
            break;
        // The library gives one array per channel, and this weaves them into frames: in stereo,
        // the right sample of frame 3 lands at index 7.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                frames[i * channels + c] = pcm[c][i];
        if (sixteen)
            ToSixteen(frames.data(), static_cast<size_t>(got) * channels, samples);
        // Without 16-bit conversion nothing else reads the frames, and the compiler could drop the
        // interleaving.
        benchmark::DoNotOptimize(frames.data());
        total += got;
    }
    ov_clear(&file);
    return total;
}

// Fits the fread-shaped Ogg callback to mpg123's read signature. The item size is 1, so the item
// count it returns is also the byte count mpg123 expects.
mpg123_ssize_t MpegRead(void* data, void* to, size_t bytes)
{
    return static_cast<mpg123_ssize_t>(OggRead(to, 1, bytes, data));
}
// mpg123 expects the new offset back, as from lseek, whereas the Ogg callback returns 0 for
// success. The position is therefore read from the shared Memory after the seek.
off_t MpegSeek(void* data, off_t offset, int whence)
{
    return OggSeek(data, offset, whence) == 0 ? static_cast<off_t>(static_cast<Memory*>(data)->at) : -1;
}

/// mpg123's float decode of the bytes, gapless, converted to 16-bit.
size_t BareMpeg(const std::vector<uint8_t>& bytes)
{
    Memory memory{&bytes, 0};
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clears the accepted output formats first, so that the next call leaves 32-bit float at kRate
    // as the only encoding, which the float buffer below relies on.
    mpg123_format_none(handle);
    mpg123_format(handle, kRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // The reader has to be in place before mpg123_open_handle, which hands &memory to these
    // callbacks. No clean-up callback is needed because the Memory is a local.
    mpg123_replace_reader_handle(handle, &MpegRead, &MpegSeek, nullptr);
    size_t total = 0;
    if (mpg123_open_handle(handle, &memory) == MPG123_OK)
    {
        std::vector<float> frames(kBlock * 2);
        std::vector<int16_t> samples;
        for (;;)
        {
            size_t got = 0;
            // Sizes here are in bytes: the buffer of 2048 floats is offered as 8192 bytes, and got
            // is divided by sizeof(float) before the conversion.
            const int status = mpg123_read(handle, reinterpret_cast<unsigned char*>(frames.data()),
                                           frames.size() * sizeof(float), &got);
            // Converted before the status is checked, since the call that reports the end can
            // still deliver data. When got is 0 this adds nothing.
            ToSixteen(frames.data(), got / sizeof(float), samples);
            total += got;
            // MPG123_NEW_FORMAT is a notice that the output format is now known, normally seen on
            // the first read, so decoding goes on. Any other status, the normal end included,
            // stops it.
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return total;
}

/// libopenmpt's stereo float render to the song's end, converted to 16-bit.
size_t BareTracker(const std::vector<uint8_t>& bytes)
{
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr)
        return 0;
    std::vector<float> frames(kBlock * 2);
    std::vector<int16_t> samples;
    size_t total = 0;
    for (;;)
    {
        // Returns the frames rendered, and 0 once the song is over. A module plays once by
        // default, so the loop ends even for a song written to repeat.
        const size_t got = openmpt_module_read_interleaved_float_stereo(module, kRate, kBlock, frames.data());
        if (got == 0)
            break;
        // Two floats per frame, so the count is doubled for the conversion while the total stays
        // in frames.
        ToSixteen(frames.data(), got * 2, samples);
        total += got;
    }
    openmpt_module_destroy(module);
    return total;
}

void BM_KitOggOnLoad(benchmark::State& state) { KitLoad(state, "chirp.ogg", AudioKit::kTypeOggVorbis); }
void BM_BareOggOnLoad(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ReadSound("chirp.ogg");
    for (auto _ : state)
        benchmark::DoNotOptimize(BareOgg(bytes, true));
}
void BM_KitMpegOnLoad(benchmark::State& state) { KitLoad(state, "chirp.mp3", AudioKit::kTypeMPEG); }
void BM_BareMpegOnLoad(benchmark::State& state)
{
    // The benchmark library may call this function several times while it settles on an iteration
    // count; the flag keeps mpg123_init to a single call, made before the first handle.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    const std::vector<uint8_t> bytes = ReadSound("chirp.mp3");
    for (auto _ : state)
        benchmark::DoNotOptimize(BareMpeg(bytes));
}
void BM_KitTrackerOnLoad(benchmark::State& state) { KitLoad(state, "song.mod", AudioKit::kTypeMOD); }
void BM_BareTrackerOnLoad(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ReadSound("song.mod");
    for (auto _ : state)
        benchmark::DoNotOptimize(BareTracker(bytes));
}
void BM_KitWavOnLoad(benchmark::State& state) { KitLoad(state, "noise.wav", AudioKit::kTypeWAV); }
/// The 16-bit frames copied out of the file, then a pass over them (the kit checks and stores 16-bit as it is).
void BM_BareWavOnLoad(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ReadSound("noise.wav");
    for (auto _ : state)
    {
        // Skips a 44-byte header and counts two bytes per sample, so a file of 88244 bytes gives
        // 44100 samples. The vector is made inside the loop so that its allocation is timed.
        std::vector<int16_t> samples((bytes.size() - 44) / 2);
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
        int32_t sum = 0;
        for (int16_t s : samples)
            sum += s;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(samples.data());
    }
}

/// The Ogg chirp as a stream, every frame through the kit's decoder window.
void BM_KitOggStream(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ReadSound("chirp.ogg");
    Kit kit;
    for (auto _ : state)
    {
        AudioKit::Sound* sound = kit.Load(bytes, AudioKit::kTypeOggVorbis, AudioKit::kModeCreateStream);
        AudioKit::SoundImpl& impl = *AudioKit::ImplOf(sound);
        // The window a first play makes.
        if (AudioKit::ReserveStreamWindow(impl) != AudioKit::kResultOK)
        {
            state.SkipWithError("no stream window");
            break;
        }
        uint64_t at = 0;
        // Goes on until the decoder has ended and the position has passed the last frame in the
        // window. Testing the end flag alone would leave out frames already decoded but not yet
        // stepped over.
        while (!impl.window.ended || at < impl.window.start + impl.window.count)
        {
            AudioKit::FillStreamWindow(impl, at, at + kBlock, false);
            // An empty window can't move the position forward, so without this break the loop
            // could spin for ever.
            if (impl.window.count == 0)
                break;
            // Jumps to the end of what the window holds: with start 0 and count 1024, the next
            // request is for frames 1024 to 2048.
            at = impl.window.start + impl.window.count;
            benchmark::DoNotOptimize(impl.window.frames.Data());
        }
        sound->Release();
    }
}
void BM_BareOggStream(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ReadSound("chirp.ogg");
    for (auto _ : state)
        benchmark::DoNotOptimize(BareOgg(bytes, false));
}

// The fixed seed gives the kit's unit and the bare loop identical input. One block is made and
// then fed in again for every block of the run.
std::vector<float> StereoNoise()
{
    std::mt19937 engine(5);
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    std::vector<float> frames(kBlock * 2);
    for (float& f : frames)
        f = value(engine);
    return frames;
}

// Integer division: 441000 / 1024 gives 430 blocks, or 440320 frames, just under 10 s.
constexpr int kBlocks = 10 * kRate / kBlock;

void BM_KitChorus(benchmark::State& state)
{
    std::unique_ptr<AudioKit::EffectProcessor> unit = AudioKit::MakeEffectProcessor(AudioKit::kEffectChorus);
    unit->Prepare(kRate);
    // The same numbers, in the same order, as the constants in BM_BareChorus: dry, three wet
    // levels, delay, rate and depth. Change both together, or the two sides do different work.
    const float values[AudioKit::kMaxEffectParameters] = {0.5f, 0.4f, 0.3f, 0.2f, 20.0f, 1.5f, 0.2f};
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

/// Three taps at delay (1 + depth sin(2 pi rate t + 2 pi i / 3)) ms over a ring, read by linear interpolation.
void BM_BareChorus(benchmark::State& state)
{
    const double dry = 0.5, wet[3] = {0.4, 0.3, 0.2}, delay = 20.0, rate = 1.5, depth = 0.2;
    // Must be longer than the longest delay plus one frame for interpolation. The peak is 20 ms *
    // 1.2 = 24 ms, about 1058 frames.
    const int ring = 4096;
    std::vector<float> history(ring * 2, 0.0f);
    const std::vector<float> in = StereoNoise();
    std::vector<float> out(in.size());
    // Never reset between blocks or iterations, so the sine's phase runs on without a jump.
    uint64_t n = 0;
    int at = 0;
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b)
        {
            for (int i = 0; i < kBlock; ++i, ++n)
            {
                history[at * 2] = in[i * 2];
                history[at * 2 + 1] = in[i * 2 + 1];
                double sum[2] = {dry * in[i * 2], dry * in[i * 2 + 1]};
                for (int tap = 0; tap < 3; ++tap)
                {
                    // At n = 0, tap 0 has sin 0 and a delay of 20 ms, exactly 882 frames; tap 1
                    // has sin 120 degrees, giving about 23.46 ms or 1034.77 frames.
                    const double samples = delay * (1 + depth * std::sin(2 * M_PI * rate * n / kRate + 2 * M_PI * tap / 3)) *
                                           kRate / 1000.0;
                    const int whole = static_cast<int>(samples);
                    const double fraction = samples - whole;
                    // The second index is one frame older than the first, and the fraction leans
                    // towards it. Adding ring keeps the remainder from going negative: at 100 with
                    // a delay of 882 gives 3314 and 3313.
                    const int a = (at - whole + ring) % ring, c = (a - 1 + ring) % ring;
                    for (int ch = 0; ch < 2; ++ch)
                        sum[ch] += wet[tap] * (history[a * 2 + ch] + (history[c * 2 + ch] - history[a * 2 + ch]) * fraction);
                }
                out[i * 2] = static_cast<float>(sum[0]);
                out[i * 2 + 1] = static_cast<float>(sum[1]);
                at = at + 1 == ring ? 0 : at + 1;
            }
            benchmark::DoNotOptimize(out.data());
        }
}

/// The reverb filter's unit (dry and wet) over 10 s of stereo.
void BM_KitReverbFilter(benchmark::State& state)
{
    std::unique_ptr<AudioKit::EffectProcessor> unit = AudioKit::MakeEffectProcessor(AudioKit::kEffectSfxReverb);
    unit->Prepare(kRate);
    float values[AudioKit::kMaxEffectParameters] = {};
    // Fills the parameters from a default-constructed ReverbProperties, so the unit runs with
    // those values and not with the zeros set above.
    AudioKit::SfxReverbParametersFromProperties(AudioKit::ReverbProperties(), values);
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

// main looks results up by these function names as strings, so a renamed benchmark needs its row
// changed too.
BENCHMARK(BM_KitOggOnLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOggOnLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitMpegOnLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMpegOnLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitTrackerOnLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTrackerOnLoad)->Unit(benchmark::kMillisecond);
// Both WAV benchmarks use microseconds. The two of a pair must share a unit, because main passes
// only the kit's unit along with both times.
BENCHMARK(BM_KitWavOnLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWavOnLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitOggStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOggStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitChorus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareChorus)->Unit(benchmark::kMillisecond);
// Must stay in milliseconds, since main sets this time against 10 * 1000.0 ms of audio: 50 ms
// would be a share of 0.005.
BENCHMARK(BM_KitReverbFilter)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct
    {
        const char* what;
        const char* kit;
        const char* bare;
        const char* goal;
    } rows[] = {
        {"ogg_decompressed_on_load", "BM_KitOggOnLoad", "BM_BareOggOnLoad", "at most 1.05"},
        {"mp3_decompressed_on_load", "BM_KitMpegOnLoad", "BM_BareMpegOnLoad", "at most 1.05"},
        {"mod_decompressed_on_load", "BM_KitTrackerOnLoad", "BM_BareTrackerOnLoad", "at most 1.05"},
        {"wav_decompressed_on_load", "BM_KitWavOnLoad", "BM_BareWavOnLoad", "at most 1.2"},
        {"ogg_stream", "BM_KitOggStream", "BM_BareOggStream", "at most 1.1"},
        {"chorus", "BM_KitChorus", "BM_BareChorus", "at most 1.1"},
    };
    for (const auto& row : rows)
        PrintRatio(std::string("audio_") + row.what + "_vs_bare_loop", reporter.Time(row.kit), reporter.Time(row.bare),
                   reporter.Unit(row.kit), row.goal);
    // Processor time per 10 s of audio: the share of one core.
    PrintRatio("audio_reverb_filter_share_of_a_core", reporter.Time("BM_KitReverbFilter"), 10 * 1000.0, "ms",
               "none (reported)");
    benchmark::Shutdown();
    return 0;
}
