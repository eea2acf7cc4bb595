#include "Host/AudioKit/core/KitInternal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

// The record drivers: stand-ins whose input is a known sine, so what a
// recording holds and where it is can be worked out from outside.
// VELTO_STANDIN_MICROPHONES sets how many there are (all of one name).

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

const char kStandInName[] = "Stand-in Microphone";
constexpr int kStandInMinFrequency = 8000;
constexpr int kStandInMaxFrequency = 48000;

int StandInCount()
{
    const char* value = std::getenv("VELTO_STANDIN_MICROPHONES");
    if (value == nullptr || *value == '\0')
        return 1;
    const int count = std::atoi(value);
    return count < 0 ? 0 : (count > 16 ? 16 : count);
}

bool ValidDriver(int id)
{
    return id >= 0 && id < StandInCount();
}

void WriteSample(SoundImpl& sound, uint64_t frame, double value)
{
    uint8_t* at = sound.data.Data() + frame * static_cast<uint64_t>(sound.BytesPerSample());
    switch (sound.format)
    {
    case kFormatPCM8: *reinterpret_cast<int8_t*>(at) = static_cast<int8_t>(std::lrint(value * 127.0)); break;
    case kFormatPCM16:
    {
        const int16_t v = static_cast<int16_t>(std::lrint(value * 32767.0));
        std::memcpy(at, &v, 2);
        break;
    }
    case kFormatPCM24:
    {
        const int32_t v = static_cast<int32_t>(std::lrint(value * 8388607.0));
        at[0] = static_cast<uint8_t>(v), at[1] = static_cast<uint8_t>(v >> 8), at[2] = static_cast<uint8_t>(v >> 16);
        break;
    }
    case kFormatPCM32:
    {
        const int32_t v = static_cast<int32_t>(std::lrint(value * 2147483647.0));
        std::memcpy(at, &v, 4);
        break;
    }
    default:
    {
        const float v = static_cast<float>(value);
        std::memcpy(at, &v, 4);
        break;
    }
    }
}
} // namespace

void SystemImpl::Record()
{
    for (Recording& r : recordings)
    {
        if (r.sound == nullptr || r.sound->lengthFrames == 0)
            continue;
        SoundImpl& sound = *r.sound;
        const uint64_t due = (clock - r.startClock) * static_cast<uint64_t>(sound.frequency) / static_cast<uint64_t>(rate);
        for (; r.written < due; ++r.written)
        {
            if (!r.loop && r.written >= sound.lengthFrames)
            {
                r.sound = nullptr;
                break;
            }
            const double n = static_cast<double>(r.written);
            WriteSample(sound, r.written % sound.lengthFrames, 0.25 * std::sin(2.0 * M_PI * 440.0 * n / sound.frequency));
        }
    }
}

void SystemImpl::StopRecordingsOf(SoundImpl* sound)
{
    for (Recording& r : recordings)
        if (r.sound == sound)
            r.sound = nullptr;
}

Result System::GetRecordNumDrivers(int* count)
{
    if (count == nullptr)
        return kResultInvalidParameter;
    *count = StandInCount();
    return kResultOK;
}

Result System::GetRecordDriverName(int id, char* name, int length)
{
    if (name == nullptr || length <= 0 || !ValidDriver(id))
        return kResultInvalidParameter;
    std::strncpy(name, kStandInName, static_cast<size_t>(length) - 1);
    name[length - 1] = '\0';
    return kResultOK;
}

Result System::GetRecordDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency)
{
    if (!ValidDriver(id))
        return kResultInvalidParameter;
    if (caps != nullptr)
        *caps = kCapsOutputFormatPCM16;
    if (minFrequency != nullptr)
        *minFrequency = kStandInMinFrequency;
    if (maxFrequency != nullptr)
        *maxFrequency = kStandInMaxFrequency;
    return kResultOK;
}

Result System::RecordStart(int id, Sound* sound, bool loop)
{
    SystemImpl& s = *ImplOf(this);
    if (!s.initialized)
        return kResultNotInitialized;
    if (sound == nullptr || !ValidDriver(id))
        return kResultInvalidParameter;
    SoundImpl& target = *ImplOf(sound);
    if (target.IsStream() || target.channels != 1 || target.data.Data() == nullptr || target.BytesPerSample() <= 0)
        return kResultUnsupported;
    Lock lock(s.mixLock);
    if (s.recordings.size() <= static_cast<size_t>(id))
        s.recordings.resize(static_cast<size_t>(id) + 1);
    s.recordings[static_cast<size_t>(id)] = Recording{&target, loop, s.clock.load(), 0};
    return kResultOK;
}

Result System::RecordStop(int id)
{
    SystemImpl& s = *ImplOf(this);
    if (!ValidDriver(id))
        return kResultInvalidParameter;
    Lock lock(s.mixLock);
    if (static_cast<size_t>(id) < s.recordings.size())
        s.recordings[static_cast<size_t>(id)].sound = nullptr;
    return kResultOK;
}

Result System::IsRecording(int id, bool* recording)
{
    SystemImpl& s = *ImplOf(this);
    if (recording == nullptr || !ValidDriver(id))
        return kResultInvalidParameter;
    Lock lock(s.mixLock);
    *recording = static_cast<size_t>(id) < s.recordings.size() && s.recordings[static_cast<size_t>(id)].sound != nullptr;
    return kResultOK;
}

Result System::GetRecordPosition(int id, unsigned* position)
{
    SystemImpl& s = *ImplOf(this);
    if (position == nullptr || !ValidDriver(id))
        return kResultInvalidParameter;
    Lock lock(s.mixLock);
    *position = 0;
    if (static_cast<size_t>(id) < s.recordings.size())
    {
        const Recording& r = s.recordings[static_cast<size_t>(id)];
        if (r.sound != nullptr && r.sound->lengthFrames != 0)
            *position = static_cast<unsigned>(r.written % r.sound->lengthFrames);
    }
    return kResultOK;
}
} // namespace AudioKit
