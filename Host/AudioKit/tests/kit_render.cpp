// Renders through the audio kit what the oracle checks compare with outside
// tools (sox, oggdec, mpg123, openmpt123, Python's formulas):
//
//   kit_render effect TYPE IN.wav OUT.wav [INDEX=VALUE ...] [bypass]
//       IN (stereo) played at unit gain through one effect unit on a group.
//   kit_render sample FILE OUT.f32         a decompressed sample's data as floats; prints its
//       channels, rate and the most heap (operator new) its making held at once
//   kit_render stream FILE OUT.f32         a stream's frames as the mixer reads them
//   kit_render firstplay FILE OUT.f32      a sample decoded on its first play: its data
//       after that play; fails when it held frames before it
//   kit_render reverb OUT.wav ROOM ROOMHF DECAY HFRATIO REFL REFLDELAY REVERB REVDELAY DIFF DENS [DIST]
//       an impulse heard by a listener DIST from a zone (min 10, max 20): dry plus the zone's reverb.

#include "Host/AudioKit/AudioKit.h"
#include "Host/AudioKit/core/KitInternal.h"
#include "Runtime/core/memory/MemoryManager.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace AudioKit;

namespace
{
constexpr unsigned kBlock = 1024;

std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWav(const char* path, const std::vector<float>& frames, int rate)
{
    std::FILE* file = std::fopen(path, "wb");
    const uint32_t bytes = static_cast<uint32_t>(frames.size() * 4);
    auto put32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, file); };
    auto put16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, file); };
    std::fwrite("RIFF", 1, 4, file);
    put32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(16);
    put16(3);
    put16(2);
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate) * 8);
    put16(8);
    put16(32);
    std::fwrite("data", 1, 4, file);
    put32(bytes);
    std::fwrite(frames.data(), 4, frames.size(), file);
    std::fclose(file);
}

void WriteFloats(const char* path, const std::vector<float>& values)
{
    std::FILE* file = std::fopen(path, "wb");
    std::fwrite(values.data(), 4, values.size(), file);
    std::fclose(file);
}

System* MakeSystem()
{
    OutputOptions options;
    options.headless = true;
    SetOutputOptions(options);
    System* system = nullptr;
    SystemCreate(&system);
    system->SetOutput(kOutputNoSound);
    system->SetDSPBufferSize(kBlock, 4);
    if (system->Init(32, 0, nullptr) != kResultOK)
    {
        std::fprintf(stderr, "kit_render: the kit does not start\n");
        std::exit(1);
    }
    return system;
}

std::vector<float> MixBlocks(System* system, size_t frames)
{
    std::vector<float> out((frames + kBlock - 1) / kBlock * kBlock * 2);
    for (size_t done = 0; done < frames; done += kBlock)
        MixForOutput(*ImplOf(system), out.data() + done * 2, kBlock, nullptr);
    out.resize(frames * 2);
    return out;
}

Sound* LoadMemory(System* system, const std::vector<uint8_t>& bytes, unsigned mode)
{
    CreateSoundInfo info;
    info.length = static_cast<unsigned>(bytes.size());
    Sound* sound = nullptr;
    const Result result = system->CreateSound(bytes.data(), mode | kModeOpenMemory | kMode2D, &info, &sound);
    if (result != kResultOK)
    {
        std::fprintf(stderr, "kit_render: %s\n", ResultText(result));
        std::exit(1);
    }
    return sound;
}

int RenderEffect(int argc, char** argv)
{
    System* system = MakeSystem();
    Sound* sound = LoadMemory(system, ReadFile(argv[3]), kModeCreateSample);
    unsigned length = 0;
    sound->GetLength(&length, kTimeUnitPCM);
    AudioKit::Effect* unit = nullptr;
    if (system->CreateEffectByType(static_cast<EffectType>(std::atoi(argv[2])), &unit) != kResultOK)
        return 1;
    bool bypass = false;
    for (int i = 5; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "bypass") == 0)
        {
            bypass = true;
            continue;
        }
        int index = 0;
        float value = 0;
        if (std::sscanf(argv[i], "%d=%f", &index, &value) != 2 || unit->SetParameter(index, value) != kResultOK)
        {
            std::fprintf(stderr, "kit_render: bad parameter %s\n", argv[i]);
            return 1;
        }
    }
    unit->SetBypass(bypass);
    ChannelGroup* group = nullptr;
    system->CreateChannelGroup("effect", &group);
    group->AddEffect(unit);
    Channel channel;
    system->PlaySound(sound, true, &channel);
    channel.SetChannelGroup(group);
    channel.SetPaused(false);
    int rate = 0;
    system->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    WriteWav(argv[4], MixBlocks(system, length), rate);
    system->Release();
    return 0;
}

/// What an unplayed sample decoded on its first play takes of the heap beyond
/// its copy of the bytes, in bytes: the mean over eight of them.
long UnplayedSampleOverhead(System* system, const std::vector<uint8_t>& bytes)
{
    const size_t before = mallinfo2().uordblks;
    std::vector<Sound*> sounds;
    for (int i = 0; i < 8; ++i)
        sounds.push_back(LoadMemory(system, bytes, kModeCreateSample | kModeDecodeOnFirstPlay));
    const size_t after = mallinfo2().uordblks;
    for (Sound* sound : sounds)
        sound->Release();
    return (static_cast<long>(after) - static_cast<long>(before)) / 8 - static_cast<long>(bytes.size());
}

int Sample(char** argv, bool stream, bool onFirstPlay = false)
{
    System* system = MakeSystem();
    const std::vector<uint8_t> bytes = ReadFile(argv[2]);
    // What a decoder keeps on the side while it fills a sample goes through
    // operator new; the sample itself is the kit's (malloc).
    BaseAllocator& heap = *GetMemoryManager().GetAllocator(kMemNewDelete);
    const size_t liveBefore = heap.GetAllocatedBytes();
    Sound* sound = LoadMemory(system, bytes,
                              stream ? kModeCreateStream
                                     : kModeCreateSample | (onFirstPlay ? kModeDecodeOnFirstPlay : 0u));
    const size_t peak = heap.GetPeakAllocatedBytes();
    const size_t heapPeak = peak > liveBefore ? peak - liveBefore : 0;
    SoundImpl& impl = *ImplOf(sound);
    std::vector<float> values;
    if (onFirstPlay)
    {
        if (impl.dataBytes != 0 || impl.data.Data() != nullptr)
        {
            std::fprintf(stderr, "the sample was decoded before its first play\n");
            return 1;
        }
        // Until then it holds its bytes and no decoder's state (the codec's
        // tables and buffers take tens of KB).
        if (const long overhead = UnplayedSampleOverhead(system, ReadFile(argv[2])); overhead > 4096)
        {
            std::fprintf(stderr, "an unplayed sample holds %ld bytes beyond its bytes\n", overhead);
            return 1;
        }
        Channel channel;
        if (system->PlaySound(sound, true, &channel) != kResultOK)
            return 1;
    }
    if (!stream)
    {
        const size_t samples = impl.dataBytes / impl.BytesPerSample();
        for (size_t i = 0; i < samples; ++i)
            values.push_back(PCMSampleToFloat(impl.data.Data() + i * impl.BytesPerSample(), impl.format, false, false));
    }
    else
    {
        // An unplayed stream of bytes in memory holds no decoder.
        if (impl.decoder != nullptr)
        {
            std::fprintf(stderr, "the stream's decoder was made before its first play\n");
            return 1;
        }
        // What the mixer reads: the stream's window, made as a first play
        // makes it and filled by the stream thread.
        if (ReserveStreamWindow(impl) != kResultOK)
            return 1;
        uint64_t next = 0;
        for (;;)
        {
            FillStreamWindow(impl, next, next + 4095, false);
            const StreamWindow& w = impl.window;
            if (w.start + w.count <= next)
                break;
            for (uint64_t f = next; f < w.start + w.count; ++f)
                for (int c = 0; c < impl.channels; ++c)
                    values.push_back(w.frames[(f - w.start) * impl.channels + c]);
            next = w.start + w.count;
        }
    }
    WriteFloats(argv[3], values);
    std::printf("%d %d %zu\n", impl.channels, impl.frequency, heapPeak);
    system->Release();
    return 0;
}

int ReverbImpulse(int argc, char** argv)
{
    System* system = MakeSystem();
    // One sample of 1.0 in a stereo float sound, then silence, played at unit gain.
    std::vector<float> impulse(2 * 44100 * 8, 0.0f);
    impulse[0] = impulse[1] = 1.0f;
    CreateSoundInfo info;
    info.length = static_cast<unsigned>(impulse.size() * 4);
    info.format = kFormatPCMFloat;
    info.channels = 2;
    info.frequency = 44100;
    Sound* sound = nullptr;
    if (system->CreateSound(impulse.data(), kModeOpenMemory | kModeOpenRaw | kModeCreateSample | kMode2D, &info,
                            &sound) != kResultOK)
        return 1;
    ReverbProperties p;
    p.room = std::atoi(argv[3]);
    p.roomHF = std::atoi(argv[4]);
    p.decayTime = static_cast<float>(std::atof(argv[5]));
    p.decayHFRatio = static_cast<float>(std::atof(argv[6]));
    p.reflections = std::atoi(argv[7]);
    p.reflectionsDelay = static_cast<float>(std::atof(argv[8]));
    p.reverb = std::atoi(argv[9]);
    p.reverbDelay = static_cast<float>(std::atof(argv[10]));
    p.diffusion = static_cast<float>(std::atof(argv[11]));
    p.density = static_cast<float>(std::atof(argv[12]));
    const float distance = argc > 13 ? static_cast<float>(std::atof(argv[13])) : 0.0f;
    Reverb* reverb = nullptr;
    system->CreateReverb(&reverb);
    reverb->SetProperties(&p);
    const Vector centre{distance, 0.0f, 0.0f};
    reverb->Set3DAttributes(&centre, 10.0f, 20.0f);
    Channel channel;
    system->PlaySound(sound, false, &channel);
    system->Update();
    WriteWav(argv[2], MixBlocks(system, impulse.size() / 2), 44100);
    system->Release();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "effect") == 0)
        return RenderEffect(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "sample") == 0)
        return Sample(argv, false);
    if (argc == 4 && std::strcmp(argv[1], "stream") == 0)
        return Sample(argv, true);
    if (argc == 4 && std::strcmp(argv[1], "firstplay") == 0)
        return Sample(argv, false, true);
    if (argc >= 13 && std::strcmp(argv[1], "reverb") == 0)
        return ReverbImpulse(argc, argv);
    std::fprintf(stderr, "usage: kit_render effect|sample|stream|firstplay|reverb ...\n");
    return 2;
}
