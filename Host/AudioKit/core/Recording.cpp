/*
 * Fills sounds with recorded input, either generated here or taken from an SDL capture device.
 * RecordStart prepares a sound's sample memory and stores a Recording under the driver's id;
 * Record then moves each running entry forward and writes into that memory. A non-null sound
 * pointer marks an entry as running, and it is cleared when a non-looping recording is full, when
 * RecordStop is called or when the sound is released. The entries are shared through the system's
 * list, so the System methods here hold mixLock while they touch it, while Record and
 * StopRecordingsOf take no lock themselves.
 */
#include "Host/AudioKit/core/KitInternal.h"
#include "Host/AudioKit/input/SDLCapture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

// The record drivers: stand-ins whose input is a known sine, so what a
// recording holds and where it is can be worked out from outside.
// VELTO_STANDIN_MICROPHONES sets how many there are (all of one name).
// With VELTO_MICROPHONE=sdl the drivers are SDL's capture devices instead,
// and a recording holds what they deliver, as it arrives.

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

const char kStandInName[] = "Stand-in Microphone";
constexpr int kStandInMinFrequency = 8000;
constexpr int kStandInMaxFrequency = 48000;

// Valid driver ids run from 0 to this count minus one. With SDL chosen the devices are listed
// again on each call, so an id can stop being valid between two calls.
int StandInCount()
{
    if (SDLMicrophoneChosen())
        return static_cast<int>(ListSDLCaptureDevices().size());
    const char* value = std::getenv("VELTO_STANDIN_MICROPHONES");
    if (value == nullptr || *value == '\0')
        return 1;
    // Text that is not a number reads as 0 and so means no drivers, while an unset or empty
    // variable means one. The count is held to 0..16: "-3" gives 0 and "40" gives 16.
    const int count = std::atoi(value);
    return count < 0 ? 0 : (count > 16 ? 16 : count);
}

bool ValidDriver(int id)
{
    return id >= 0 && id < StandInCount();
}

// Takes a value in -1..1 and stores it in the sound's format. The offset has no channel factor, so
// it holds for mono sounds, which RecordStart insists on. The frame is not checked here: callers
// reduce it modulo lengthFrames first.
void WriteSample(SoundImpl& sound, uint64_t frame, double value)
{
    uint8_t* at = sound.data.Data() + frame * static_cast<uint64_t>(sound.BytesPerSample());
    switch (sound.format)
    {
    // Integer formats scale by their largest positive value and round to nearest: 0.25 becomes 32
    // here and 8192 in 16 bits.
    case kFormatPCM8: *reinterpret_cast<int8_t*>(at) = static_cast<int8_t>(std::lrint(value * 127.0)); break;
    case kFormatPCM16:
    {
        const int16_t v = static_cast<int16_t>(std::lrint(value * 32767.0));
        std::memcpy(at, &v, 2);
        break;
    }
    case kFormatPCM24:
    {
        // There is no 3-byte integer to copy from, so the bytes are written singly, lowest first:
        // 0.25 gives 0x200000, stored as 00 00 20.
        const int32_t v = static_cast<int32_t>(std::lrint(value * 8388607.0));
        at[0] = static_cast<uint8_t>(v), at[1] = static_cast<uint8_t>(v >> 8), at[2] = static_cast<uint8_t>(v >> 16);
        break;
    }
    case kFormatPCM32:
    {
        // The arithmetic stays in double because a float would round 2147483647 up to 2147483648,
        // which no longer fits at full scale.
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
/// What the device delivered since the last block, written on from the
/// recording's position; the recording ends at the sound's end unless it loops.
void RecordCaptured(Recording& r)
{
    SoundImpl& sound = *r.sound;
    constexpr size_t kChunk = 1024;
    int16_t chunk[kChunk];
    for (;;)
    {
        // Frames until the write position wraps. Taking no more than this keeps a chunk from
        // crossing the end: with a 1000-frame sound and 2900 written, 100 are left.
        const uint64_t left = sound.lengthFrames - r.written % sound.lengthFrames;
        if (!r.loop && r.written >= sound.lengthFrames)
        {
            // The capture stays open here; System::Update closes it later.
            r.sound = nullptr;
            return;
        }
        const size_t got = r.capture->Take(chunk, static_cast<size_t>(std::min<uint64_t>(kChunk, left)));
        // The device has nothing more for now, so the recording carries on at the next call.
        if (got == 0)
            return;
        for (size_t i = 0; i < got; ++i)
        {
            const uint64_t frame = (r.written + i) % sound.lengthFrames;
            // 16-bit as it came; other formats from its value.
            if (sound.format == kFormatPCM16)
                std::memcpy(sound.data.Data() + frame * 2, &chunk[i], 2);
            else
                WriteSample(sound, frame, chunk[i] / 32768.0);
        }
        r.written += got;
    }
}
} // namespace

void SystemImpl::Record()
{
    for (Recording& r : recordings)
    {
        // Skipping empty sounds also keeps the modulo by lengthFrames from dividing by zero.
        if (r.sound == nullptr || r.sound->lengthFrames == 0)
            continue;
        if (r.capture != nullptr)
        {
            RecordCaptured(r);
            continue;
        }
        SoundImpl& sound = *r.sound;
        // The target comes from the whole time since the start, so rounding does not build up. At
        // a mix rate of 48000 and a sound at 44100, 940 frames are due after 1024 clock frames and
        // 1881 after 2048.
        const uint64_t due = (clock - r.startClock) * static_cast<uint64_t>(sound.frequency) / static_cast<uint64_t>(rate);
        for (; r.written < due; ++r.written)
        {
            if (!r.loop && r.written >= sound.lengthFrames)
            {
                r.sound = nullptr;
                break;
            }
            const double n = static_cast<double>(r.written);
            // The phase uses the total written, not the wrapped position, so the sine runs on
            // unbroken where a loop starts over.
            WriteSample(sound, r.written % sound.lengthFrames, 0.25 * std::sin(2.0 * M_PI * 440.0 * n / sound.frequency));
        }
    }
}

// Sound::Release calls this under mixLock before it deletes the sound, so no entry is left
// pointing at freed memory.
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
    std::string sdlName;
    if (SDLMicrophoneChosen())
    {
        const std::vector<std::string> devices = ListSDLCaptureDevices();
        // The list was read again after ValidDriver counted it, so the index is checked once more.
        if (static_cast<size_t>(id) >= devices.size())
            return kResultInvalidParameter;
        sdlName = devices[static_cast<size_t>(id)];
    }
    // strncpy adds no terminator when the name is cut short, hence the explicit zero at the end of
    // the buffer.
    std::strncpy(name, SDLMicrophoneChosen() ? sdlName.c_str() : kStandInName, static_cast<size_t>(length) - 1);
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
    // Decoding comes first because it settles the sample data; borrowed bytes are then replaced by
    // an own copy, since recording overwrites them.
    if (const Result decoded = DecodePendingSample(target); decoded != kResultOK)
        return decoded;
    if (const Result owned = OwnSampleData(target); owned != kResultOK)
        return owned;
    if (target.IsStream() || target.channels != 1 || target.data.Data() == nullptr || target.BytesPerSample() <= 0)
        return kResultUnsupported;
    std::shared_ptr<SDLCapture> capture;
    if (SDLMicrophoneChosen())
    {
        char name[256];
        GetRecordDriverName(id, name, sizeof name);
        std::string error;
        capture = SDLCapture::Open(name, target.frequency, error);
        if (capture == nullptr)
            return kResultOutputInit;
    }
    Lock lock(s.mixLock);
    // The list grows to the highest id used, so starting driver 2 first makes three entries. This
    // is why the other methods compare the id with the size before indexing.
    if (s.recordings.size() <= static_cast<size_t>(id))
        s.recordings.resize(static_cast<size_t>(id) + 1);
    // A device left open by the last recording on this driver closes here.
    s.recordings[static_cast<size_t>(id)] = Recording{&target, loop, s.clock.load(), 0, std::move(capture)};
    return kResultOK;
}

Result System::RecordStop(int id)
{
    SystemImpl& s = *ImplOf(this);
    if (!ValidDriver(id))
        return kResultInvalidParameter;
    Lock lock(s.mixLock);
    if (static_cast<size_t>(id) < s.recordings.size())
    {
        s.recordings[static_cast<size_t>(id)].sound = nullptr;
        s.recordings[static_cast<size_t>(id)].capture.reset();
    }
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

// Gives the place within the sound, not the total: 2900 frames written into a 1000-frame loop
// report 900. A driver that is not recording reports 0 as well; IsRecording tells the two apart.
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
