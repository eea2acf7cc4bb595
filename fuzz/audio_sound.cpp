// Sounds of every type from arbitrary bytes in memory, through the audio
// kit's readers and decoders (WAV, AIFF, raw, Ogg Vorbis, MPEG, tracker
// modules, the platform codec and sniffing). The first byte picks the
// suggested type, whether the sound is a sample or a stream and, for raw
// data, the format and channels; then the sound is measured, locked, read
// and, as a stream, played for a few blocks on a system without output.

#include "Host/AudioKit/AudioKit.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>

namespace
{
AudioKit::System* g_System = nullptr;

constexpr AudioKit::SoundType kTypes[] = {
    AudioKit::kTypeUnknown, AudioKit::kTypeWAV, AudioKit::kTypeAIFF, AudioKit::kTypeRaw,
    AudioKit::kTypeOggVorbis, AudioKit::kTypeMPEG, AudioKit::kTypeMOD, AudioKit::kTypeAudioQueue,
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The memory manager's allocators, as in the game. Without them every
    // block, the fuzzer's own too, came from the start-up heap, whose pools
    // go back to the system as they empty: each tracker module's load (a few
    // megabytes of the library's) mapped and faulted in fresh pools.
    StartFuzzEngine();
    AudioKit::SystemCreate(&g_System);
    g_System->SetOutput(AudioKit::kOutputNoSound);
    // The lowest mixing rate: a tracker module renders whole at it when it
    // is made, and at the default rate a long song's render (to the cut at
    // 10 minutes) was most of the target's time. Decoders, readers and mixer
    // run the same code at any rate.
    int rate = 0, outputChannels = 0, inputChannels = 0, resampler = 0, bits = 0;
    AudioKit::SoundFormat format = AudioKit::kFormatNone;
    g_System->GetSoftwareFormat(&rate, &format, &outputChannels, &inputChannels, &resampler, &bits);
    g_System->SetSoftwareFormat(8000, format, outputChannels, inputChannels, resampler);
    // And a module's song cut after two seconds: a mutated module plays for
    // minutes (to the cut at 10), and its render was still most of the
    // target's time; its parsing, timing, rendering and cut run the same
    // code for any length.
    g_System->SetTrackerLengthLimit(2);
    g_System->Init(16, 0, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t pick = data[0];
    AudioKit::CreateSoundInfo info;
    info.length = static_cast<unsigned>(size - 1);
    info.suggestedType = kTypes[pick % 8];
    unsigned mode = AudioKit::kModeOpenMemory | ((pick & 0x08) ? AudioKit::kModeCreateStream : AudioKit::kModeCreateSample);
    if (info.suggestedType == AudioKit::kTypeRaw)
    {
        mode |= AudioKit::kModeOpenRaw;
        info.format = static_cast<AudioKit::SoundFormat>(1 + (pick >> 4) % 5);
        info.channels = 1 + (pick >> 6);
        info.frequency = 22050;
    }
    AudioKit::Sound* sound = nullptr;
    if (g_System->CreateSound(data + 1, mode, &info, &sound) != AudioKit::kResultOK)
        return 0;
    unsigned samples = 0, bytes = 0;
    sound->GetLength(&samples, AudioKit::kTimeUnitPCM);
    sound->GetLength(&bytes, AudioKit::kTimeUnitPCMBytes);
    if (!(pick & 0x08) && bytes > 0)
    {
        void* first = nullptr;
        void* second = nullptr;
        unsigned firstLength = 0, secondLength = 0;
        if (sound->Lock(bytes / 2, bytes, &first, &second, &firstLength, &secondLength) == AudioKit::kResultOK)
            sound->Unlock(first, second, firstLength, secondLength);
    }
    AudioKit::Channel channel;
    if (g_System->PlaySound(sound, false, &channel) == AudioKit::kResultOK)
    {
        float wave[64];
        for (int i = 0; i < 4; ++i)
        {
            g_System->Update();
            channel.GetWaveData(wave, 64, 0);
        }
        channel.Stop();
    }
    sound->Release();
    return 0;
}
