/*
 * Turns a clip's bytes into a kit sound, hands out paused channels that play it, and converts
 * between the sound's own sample format and floats. Loading runs through LoadSound: it drops the
 * old sound, has CreateKitSound choose the source (a download, a script reader, the companion file
 * or bytes in memory), then copies back the format the kit reports. A sample plays all its
 * channels from m_Sound, while a loaded stream keeps a list of voices whose first entry is m_Sound
 * itself. The kit may read the clip's bytes in place, so ReleaseSound has to run before those
 * bytes are replaced or unmapped.
 */
#include "Runtime/audio/clips/AudioClip.h"

#include "Runtime/audio/clips/WebClipBytes.h"
#include "Runtime/audio/manager/AudioKitResult.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/streaming/WWW.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_CLASS(AudioClip)
IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

namespace
{
// The types that m_Stream 1 keeps encoded in memory as a compressed sample. Type 14, the one given
// to "ogg", is not among them, so GetMode opens such a clip as a stream over its memory instead.
bool IsCompressedSampleType(int type)
{
    return type == 2 || type == 10 || type == 12 || type == 13 || type == 17 || type == 20 || type == 21 ||
           type == 22;
}

// Compares as double before the cast, because converting an out-of-range double to an integer type
// is undefined. A NaN passes both comparisons and would reach the cast, so callers must hand in a
// finite value.
template <class T> T ClampTo(double value, double low, double high)
{
    return static_cast<T>(value < low ? low : value > high ? high : value);
}
} // namespace

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_AudioData(kMemAudioData)
{
}

AudioClip::~AudioClip()
{
    // The sound goes first: it may still be reading the download's bytes or m_AudioData, which are
    // destroyed after this body.
    ReleaseSound();
    if (m_Download != nullptr)
    {
        // InitStream put this clip on the manager's list, so it is taken off before the pointer
        // dies.
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveWebClip(this);
        // Balances the Retain in InitStream.
        m_Download->Release();
    }
}

void AudioClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A threaded load that already has its sound keeps it. A threaded load that ended without one
    // gets another attempt here, and any other load makes its sound here.
    if ((mode & kDidLoadThreaded) == 0 || m_Sound == nullptr)
        LoadSound();
}

// The extension is compared without a dot: "OGG" gives 14, but ".ogg" matches nothing and gives 0.
int AudioClip::GetTypeFromExtension(const std::string& extension)
{
    std::string ext = extension;
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "ogg")
        return 14;
    if (ext == "mp2" || ext == "mp3")
        return 13;
    if (ext == "wav")
        return 20;
    if (ext == "aif" || ext == "aiff" || ext == "aifc")
        return 2;
    if (ext == "it")
        return 10;
    if (ext == "xm")
        return 21;
    if (ext == "s3m")
        return 17;
    if (ext == "mod")
        return 12;
    return 0;
}

// The same numbers that GetTypeFromExtension gives for it, mod, s3m and xm.
bool AudioClip::IsTrackerType(int type)
{
    return type == 10 || type == 12 || type == 17 || type == 21;
}

// The cases are tested in order, and a script's clip wins over whatever m_Stream says. For bytes
// in memory, m_Stream 1 with type 13 becomes a compressed sample, m_Stream 1 with type 14 a stream
// over memory, and m_Stream 0 a decoded sample. m_Stream 2 with an empty companion path also falls
// through to the decoded sample.
unsigned AudioClip::GetMode() const
{
    using namespace AudioKit;
    unsigned mode = (m_3D ? kMode3D : kMode2D) | kMode3DCustomRolloff | kModeMpegSearch | kModeLoopNormal | kModeSoftware;
    if (m_UserGenerated)
        mode |= kModeOpenUser | (m_UserIsStream ? kModeCreateStream : kModeCreateSample);
    else if (!m_StreamedResource.path.empty() && m_Stream == 2)
        mode |= kModeCreateStream;
    else if (m_Stream == 1 && IsCompressedSampleType(m_Type))
        mode |= kModeCreateCompressedSample | kModeOpenMemoryPoint;
    else if (m_Stream == 1)
        mode |= kModeCreateStream | kModeOpenMemoryPoint;
    else
    {
        // Decoded on the first play (into the same frames): a level that
        // loads every clip it may play pays only for those it plays.
        mode |= kModeCreateSample | kModeOpenMemoryPoint | kModeDecodeOnFirstPlay;
    }
    // The tracker types and MPEG (13): their length cannot in general be read from a header, so
    // the kit is asked to work it out exactly.
    if (m_Type == 10 || m_Type == 12 || m_Type == 13 || m_Type == 17 || m_Type == 21)
        mode |= kModeAccurateTime;
    return mode;
}

// Returns a new sound that the caller owns and leaves m_Sound alone, which lets CreateChannel call
// it again for further voices of a stream. The result is null without an audio system, without
// bytes, or when the kit refuses.
AudioKit::Sound* AudioClip::CreateKitSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->HasSystem())
        return nullptr;
    AudioKit::CreateSoundInfo info;
    info.suggestedType = static_cast<AudioKit::SoundType>(m_Type);
    info.format = static_cast<AudioKit::SoundFormat>(m_Format);
    info.frequency = m_Frequency;
    info.channels = m_Channels;
    // ReadPCM and SetPCMPosition are static and find their clip through this pointer.
    info.userData = this;
    if (m_Download != nullptr)
        return CreateWebSound();
    const unsigned mode = GetMode();
    if (m_UserGenerated)
    {
        info.format = AudioKit::kFormatPCMFloat;
        // The length is in bytes, four for each float: 2 channels of 44100 samples give 352800.
        // The product is formed in 64 bits, and CreateUserClip has already refused anything above
        // 0x7fffffff, so the cast loses nothing.
        info.length = static_cast<unsigned>(static_cast<uint64_t>(m_Channels) * m_UserLengthSamples * 4);
        info.pcmRead = &AudioClip::ReadPCM;
        info.pcmSetPosition = &AudioClip::SetPCMPosition;
        AudioKit::Sound* sound = manager->CreateSound(GetName(), info, mode);
        if (sound == nullptr)
            ErrorStringObject(std::string("The audio clip ") + GetName() + " could not be made: " +
                                  manager->GetLastErrorText(),
                              GetInstanceID());
        return sound;
    }
    if (!m_StreamedResource.path.empty() && m_Stream == 2)
    {
        // Here the kit is given a path, not bytes; length and offset select this clip's range
        // within the companion file.
        info.length = static_cast<unsigned>(m_StreamedResource.size);
        info.fileOffset = static_cast<unsigned>(m_StreamedResource.offset);
        return manager->CreateSound(m_StreamedResource.path.c_str(), info, mode);
    }
    // An empty clip has no sound, and this is not reported as an error.
    if (GetAudioByteCount() == 0)
        return nullptr;
    // The sound reads the clip's bytes in place (a stream or an undecoded
    // sample for its whole life), so they are not held twice; they change
    // only after the sound is released.
    info.length = static_cast<unsigned>(GetAudioByteCount());
    AudioKit::Sound* sound = manager->CreateSound(GetAudioBytes(), info, mode);
    if (sound == nullptr)
        ErrorStringObject(std::string("The audio clip ") + GetName() + " could not be loaded: " +
                              manager->GetLastErrorText(),
                          GetInstanceID());
    return sound;
}

// The old sound is gone before the new one is tried, so a failure leaves the clip with no sound at
// all. Calling it again is allowed and starts from the beginning.
bool AudioClip::LoadSound()
{
    ReleaseSound();
    m_Sound = CreateKitSound();
    if (m_Sound == nullptr)
        return false;
    // Opening a compressed clip read its headers and, for its length, its
    // last pages (with the pages around them); a clip that is not playing
    // keeps none of them, and a play reads again the pages it decodes.
    m_MappedAudioData.DropReadPages();
    m_ReadyState = 0;
    // The mode is read back from the sound because a web clip's mode is put together in
    // CreateWebSound, not in GetMode.
    unsigned mode = 0;
    m_Sound->GetMode(&mode);
    // For a stream, m_Sound becomes the first voice with a null channel, so the first play uses it
    // and opens no second sound.
    const bool stream = (mode & AudioKit::kModeCreateStream) != 0;
    // A web stream is made again for each play; other streams keep voices.
    if (stream && !(m_Download != nullptr && m_WebStream))
        m_Voices.push_back({m_Sound, AudioKit::Channel()});
    AudioKit::SoundType type;
    AudioKit::SoundFormat format;
    int channels = 0, bits = 0;
    m_Sound->GetFormat(&type, &format, &channels, &bits);
    // Type and format are filled in only when unknown (0), so values that were set or serialized
    // survive and are suggested again on the next load. Channels, bits and frequency always follow
    // the sound.
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0;
    m_Sound->GetDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = static_cast<int>(frequency);
    m_3D = (mode & AudioKit::kMode3D) != 0;
    // The bytes stay: a reload of the audio system (a new rate or buffer size) makes the sound again.
    return true;
}

// Unlike LoadSound, this overwrites type and format too, since they described the previous sound.
// Null simply drops the current sound and leaves the other fields as they were.
void AudioClip::SetSound(AudioKit::Sound* sound)
{
    ReleaseSound();
    m_Sound = sound;
    if (sound == nullptr)
        return;
    m_ReadyState = 0;
    AudioKit::SoundType type;
    AudioKit::SoundFormat format;
    int channels = 0, bits = 0;
    sound->GetFormat(&type, &format, &channels, &bits);
    m_Type = type;
    m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0;
    sound->GetDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = static_cast<int>(frequency);
    unsigned mode = 0;
    sound->GetMode(&mode);
    m_3D = (mode & AudioKit::kMode3D) != 0;
}

void AudioClip::ReleaseSound()
{
    // With voices present, m_Sound is one of them and is released through the list; releasing it
    // here as well would free it twice.
    if (m_Voices.empty())
    {
        if (m_Sound != nullptr && GetAudioManagerPtr() != nullptr && GetAudioManagerPtr()->HasSystem())
            m_Sound->Release();
    }
    else if (GetAudioManagerPtr() != nullptr && GetAudioManagerPtr()->HasSystem())
    {
        // Each channel is stopped before the sound it plays is released.
        for (Voice& voice : m_Voices)
        {
            voice.channel.Stop();
            voice.sound->Release();
        }
    }
    // Cleared even when no audio system was there to release into, so a second call finds nothing
    // to do.
    m_Voices.clear();
    m_Sound = nullptr;
}

// The channel comes back paused (the true passed to PlaySound), so the caller can set it up before
// anything is heard. It is null when there is no sound or no audio system.
AudioKit::Channel AudioClip::CreateChannel(AudioSource* source)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::Channel channel;
    if (m_Sound == nullptr || manager == nullptr || !manager->HasSystem())
        return channel;
    AudioKit::System* system = manager->GetSystem();
    if (m_Download != nullptr && m_WebStream)
    {
        // Read from the download's first byte again.
        if (m_Sound != nullptr)
            m_Sound->Release();
        m_Sound = CreateWebSound();
        if (m_Sound == nullptr)
            return channel;
        CheckKit(system->PlaySound(m_Sound, true, &channel), "Failed to play an audio clip: ", GetInstanceID());
    }
    else if (!IsStream())
    {
        CheckKit(system->PlaySound(m_Sound, true, &channel), "Failed to play an audio clip: ", GetInstanceID());
    }
    else
    {
        // A stream plays on one channel: each voice has a sound of its own.
        Voice* free = nullptr;
        // Takes the first voice that is not playing. With two voices both busy, the search finds
        // none and a third is added below; it stays in the list for later plays until
        // ReleaseSound.
        for (Voice& voice : m_Voices)
        {
            bool playing = false;
            if (voice.channel.IsPlaying(&playing) == AudioKit::kResultOK && playing)
                continue;
            // The voice's last channel has ended, but a source may still hold it. That source is
            // told now, before the voice's channel is overwritten and the link is lost.
            if (!voice.channel.IsNull())
                if (AudioSource* owner = AudioSource::FromChannel(voice.channel))
                    owner->OnChannelFinished(voice.channel);
            free = &voice;
            break;
        }
        if (free == nullptr)
        {
            AudioKit::Sound* sound = CreateKitSound();
            if (sound == nullptr)
                return channel;
            m_Voices.push_back({sound, AudioKit::Channel()});
            // The address is taken after push_back, which may move the whole vector.
            free = &m_Voices.back();
        }
        CheckKit(system->PlaySound(free->sound, true, &channel), "Failed to play an audio clip: ", GetInstanceID());
        free->channel = channel;
    }
    (void)source;
    // Set3D changes the mode of m_Sound but not of the other voices' sounds, so a new channel
    // takes its mode from the clip.
    channel.SetMode(m_3D ? AudioKit::kMode3D : AudioKit::kMode2D);
    return channel;
}

// Meant to be asked repeatedly: each call on a web clip that is not ready takes the bytes that
// have arrived and tries to make the sound again. State 0 is ready and 3 is not. A clip without a
// download answers true at once, whether or not it has a sound.
bool AudioClip::ReadyToPlay()
{
    if (m_Download == nullptr || m_ReadyState == 0)
        return true;
    PumpDownload();
    if (LoadSound())
    {
        m_ReadyState = 0;
        return true;
    }
    m_ReadyState = 3;
    return false;
}

bool AudioClip::CreateFromMemory(const UInt8* bytes, size_t size, bool threeD, bool hardware, int loadMode, int type,
                                 int format)
{
    m_Stream = loadMode;
    m_3D = threeD;
    m_UseHardware = hardware;
    m_Type = type;
    m_Format = format;
    // The old sound may point into m_AudioData, so it is released before the bytes are replaced.
    ReleaseSound();
    // GetAudioBytes prefers the mapping, so one left open would hide the new bytes.
    m_MappedAudioData.Close();
    m_AudioData.assign(bytes, bytes + size);
    return LoadSound();
}

// The mapping wins when there is one. GetAudioByteCount must make the same choice, or the pointer
// and the size would describe different buffers.
const UInt8* AudioClip::GetAudioBytes() const
{
    return m_MappedAudioData.Data() != nullptr ? m_MappedAudioData.Data() : m_AudioData.data();
}

size_t AudioClip::GetAudioByteCount() const
{
    return m_MappedAudioData.Data() != nullptr ? m_MappedAudioData.Size() : m_AudioData.size();
}

void AudioClip::Set3D(bool threeD)
{
    m_3D = threeD;
    const unsigned mode = threeD ? AudioKit::kMode3D : AudioKit::kMode2D;
    if (m_Sound != nullptr)
        m_Sound->SetMode(mode);
    for (Voice& voice : m_Voices)
        voice.channel.SetMode(mode);
}

// Asks the sound itself, because m_Stream does not cover script and web clips, which carry stream
// flags of their own.
bool AudioClip::IsStream() const
{
    unsigned mode = 0;
    return m_Sound != nullptr && m_Sound->GetMode(&mode) == AudioKit::kResultOK &&
           (mode & AudioKit::kModeCreateStream) != 0;
}

float AudioClip::GetLengthSeconds() const
{
    unsigned ms = 0;
    if (m_Sound == nullptr || m_Sound->GetLength(&ms, AudioKit::kTimeUnitMS) != AudioKit::kResultOK)
        return 0.0f;
    return ms / 1000.0f;
}

// Counted per channel: one second of stereo at 44100 Hz is 44100, not 88200. With no sound it is
// 0, so GetData and SetData refuse every offset.
unsigned AudioClip::GetSampleCount() const
{
    unsigned samples = 0;
    if (m_Sound == nullptr || m_Sound->GetLength(&samples, AudioKit::kTimeUnitPCM) != AudioKit::kResultOK)
        return 0;
    return samples;
}

bool AudioClip::GetData(float* out, int count, int offset)
{
    if (m_Sound == nullptr)
        return false;
    if (IsStream())
    {
        ErrorStringObject("Cannot get data from streamed sample", GetInstanceID());
        return false;
    }
    const int64_t length = GetSampleCount();
    if (offset < 0 || offset >= length)
    {
        ErrorStringObject(std::string("The offset is past the end of the audio clip: ") + GetName(), GetInstanceID());
        return false;
    }
    // With a length of 1000, an offset of 900 and a count of 200, 100 samples per channel are
    // copied and the rest of out is left untouched.
    if (count > length - offset)
    {
        WarningStringObject(std::string("Data longer than the AudioClip: ") + GetName() + ". " +
                                std::to_string(length - offset) + " sample(s) copied",
                            GetInstanceID());
        count = static_cast<int>(length - offset);
    }
    const int bytesPerSample = m_BitsPerSample / 8;
    // Byte positions cover all channels: offset 100 in 16-bit stereo is 100 x 2 x 2 = 400.
    const uint64_t start = static_cast<uint64_t>(offset) * m_Channels * bytesPerSample;
    const uint64_t bytes = static_cast<uint64_t>(count) * m_Channels * bytesPerSample;
    if (bytes > 0x7fffffffull)
    {
        ErrorStringObject("The data asked for is larger than 2 GB", GetInstanceID());
        return false;
    }
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    if (!CheckKit(m_Sound->Lock(static_cast<unsigned>(start), static_cast<unsigned>(bytes), &part1, &part2, &length1,
                                &length2),
                  "AudioClip.GetData failed: ", GetInstanceID()))
        return false;
    // The locked range may come in two pieces; written runs on across both, so out is filled
    // without a gap.
    const UInt8* parts[2] = {static_cast<const UInt8*>(part1), static_cast<const UInt8*>(part2)};
    const unsigned lengths[2] = {length1, length2};
    size_t written = 0;
    for (int p = 0; p < 2; ++p)
    {
        const size_t samples = lengths[p] / bytesPerSample;
        for (size_t i = 0; i < samples; ++i)
        {
            const UInt8* s = parts[p] + i * bytesPerSample;
            float value = 0.0f;
            switch (m_BitsPerSample)
            {
            // Integer samples are signed and divided by half their range: in 16 bits, -32768
            // becomes -1.0 and 32767 just under 1.0.
            case 8: value = static_cast<int8_t>(s[0]) * (1.0f / 128.0f); break;
            case 16: { int16_t v; std::memcpy(&v, s, 2); value = v * (1.0f / 32768.0f); break; }
            case 24:
            {
                // Three bytes, lowest first, are placed in the top of a 32-bit word and shifted
                // down by 8 to carry the sign: FF FF FF becomes 0xFFFFFF00, then -1.
                const int32_t v = static_cast<int32_t>(uint32_t(s[2]) << 24 | uint32_t(s[1]) << 16 | uint32_t(s[0]) << 8) >> 8;
                value = static_cast<float>(v) * (1.0f / 8388608.0f);
                break;
            }
            case 32:
                if (m_Format == AudioKit::kFormatPCMFloat)
                    std::memcpy(&value, s, 4);
                else
                {
                    int32_t v;
                    std::memcpy(&v, s, 4);
                    value = static_cast<float>(v * (1.0 / 2147483648.0));
                }
                break;
            }
            out[written++] = value;
        }
    }
    m_Sound->Unlock(part1, part2, length1, length2);
    return true;
}

bool AudioClip::SetData(const float* in, int count, int offset)
{
    if (m_Sound == nullptr)
        return false;
    if (IsStream())
    {
        ErrorStringObject("Cannot set data on streamed sample", GetInstanceID());
        return false;
    }
    const int64_t length = GetSampleCount();
    if (offset < 0 || offset >= length)
    {
        ErrorStringObject(std::string("The offset is past the end of the audio clip: ") + GetName(), GetInstanceID());
        return false;
    }
    // Added in 64 bits, since offset + count can overflow an int.
    if (static_cast<int64_t>(offset) + count > length)
    {
        WarningStringObject(std::string("Data too long to fit the audioclip: ") + GetName() + ". " +
                                std::to_string(static_cast<int64_t>(offset) + count - length) + " sample(s) discarded",
                            GetInstanceID());
        count = static_cast<int>(length - offset);
    }
    const int bytesPerSample = m_BitsPerSample / 8;
    const uint64_t start = static_cast<uint64_t>(offset) * m_Channels * bytesPerSample;
    const uint64_t bytes = static_cast<uint64_t>(count) * m_Channels * bytesPerSample;
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    if (!CheckKit(m_Sound->Lock(static_cast<unsigned>(start), static_cast<unsigned>(bytes), &part1, &part2, &length1,
                                &length2),
                  "AudioClip.SetData failed: ", GetInstanceID()))
        return false;
    UInt8* parts[2] = {static_cast<UInt8*>(part1), static_cast<UInt8*>(part2)};
    const unsigned lengths[2] = {length1, length2};
    size_t read = 0;
    for (int p = 0; p < 2; ++p)
    {
        const size_t samples = lengths[p] / bytesPerSample;
        for (size_t i = 0; i < samples; ++i)
        {
            UInt8* s = parts[p] + i * bytesPerSample;
            // A value that is not a finite number is silence; the rest are clamped to the format's
            // range (x = 1.0 would overflow the integer formats).
            const double x = std::isfinite(in[read]) ? in[read] : 0.0;
            ++read;
            switch (m_BitsPerSample)
            {
            // Scales, cuts toward zero, then clamps. In 16 bits 0.5 becomes 16384, -1.0 becomes
            // -32768, and 1.0 gives 32768, which is clamped to 32767.
            case 8: s[0] = static_cast<UInt8>(ClampTo<int8_t>(std::trunc(x * 128.0), -128, 127)); break;
            case 16: { const int16_t v = ClampTo<int16_t>(std::trunc(x * 32768.0), -32768, 32767); std::memcpy(s, &v, 2); break; }
            case 24:
            {
                const int32_t v = ClampTo<int32_t>(std::trunc(x * 8388608.0), -8388608, 8388607);
                // Lowest byte first, the order GetData reads.
                s[0] = UInt8(v), s[1] = UInt8(v >> 8), s[2] = UInt8(v >> 16);
                break;
            }
            case 32:
                if (m_Format == AudioKit::kFormatPCMFloat)
                {
                    // Float samples are stored unclamped, so values beyond 1.0 survive a round
                    // trip.
                    const float f = static_cast<float>(x);
                    std::memcpy(s, &f, 4);
                }
                else
                {
                    // The limits are doubles because 2147483647 has no exact float value.
                    const int32_t v = ClampTo<int32_t>(std::trunc(x * 2147483648.0), -2147483648.0, 2147483647.0);
                    std::memcpy(s, &v, 4);
                }
                break;
            }
        }
    }
    m_Sound->Unlock(part1, part2, length1, length2);
    return true;
}
