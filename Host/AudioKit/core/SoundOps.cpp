/*
 * Serves a sound after it has been created: access to its sample bytes, its length, format and
 * mode, and its release. Sample data may still be waiting to be decoded or be borrowed from
 * elsewhere, so the calls that depend on it run DecodePendingSample first, and Lock then has
 * OwnSampleData make it writable. Changes to the mode and to the lists that refer to the sound
 * happen under the system's mixLock.
 */
#include "Host/AudioKit/core/KitInternal.h"

#include <algorithm>
#include <mutex>

namespace AudioKit
{
namespace
{
using MixLock = std::lock_guard<std::recursive_mutex>;
} // namespace

Result Sound::Release()
{
    SoundImpl* self = ImplOf(this);
    SystemImpl& s = *self->system;
    {
        // Voices and recordings hold plain pointers to the sound, so they must let go before the
        // delete below. Leaving s.sounds as well keeps System::Close from deleting it a second
        // time.
        MixLock lock(s.mixLock);
        s.StopVoicesOf(self);
        s.StopRecordingsOf(self);
        s.sounds.erase(std::remove(s.sounds.begin(), s.sounds.end(), self), s.sounds.end());
    }
    delete self;
    return kResultOK;
}

// Makes the bytes the sound's own so that they may be written. Once that is done, later calls
// return at once without taking the lock.
Result OwnSampleData(SoundImpl& sound)
{
    if (!sound.data.IsBorrowed())
        return kResultOK;
    // The mixer may be reading the borrowed bytes: it sees the copy from its next block.
    std::lock_guard<std::recursive_mutex> lock(sound.system->mixLock);
    return sound.data.OwnCopy(kMemorySample) ? kResultOK : kResultMemory;
}

// Hands out pointers straight into the sample memory and holds no mutex after it returns. With
// 1000 bytes, offset 900 and length 300, part1 is 100 bytes at 900 and part2 is 200 bytes at 0.
// Later failures leave null pointers and zero lengths.
Result Sound::Lock(unsigned offset, unsigned length, void** part1, void** part2, unsigned* length1, unsigned* length2)
{
    SoundImpl& sound = *ImplOf(this);
    if (part1 == nullptr || part2 == nullptr || length1 == nullptr || length2 == nullptr)
        return kResultInvalidParameter;
    *part1 = *part2 = nullptr;
    *length1 = *length2 = 0;
    if (sound.IsStream())
        return 71;
    if (const Result decoded = DecodePendingSample(sound); decoded != kResultOK)
        return decoded;
    // What is locked may be written: a clip's bytes read in place are not.
    if (const Result owned = OwnSampleData(sound); owned != kResultOK)
        return owned;
    if (offset >= sound.dataBytes || length == 0)
        return kResultInvalidParameter;
    // The offset is known to be below dataBytes here, so the subtraction cannot wrap.
    const size_t first = std::min<size_t>(length, sound.dataBytes - offset);
    *part1 = sound.data.Data() + offset;
    *length1 = static_cast<unsigned>(first);
    // The second part is capped at one whole pass: with the same 1000 bytes and offset 900, a
    // length of 2500 gives 100 and 1000 bytes.
    if (first < length)
    {
        // The range runs past the end: its rest comes from the start, as a looping sample reads.
        *part2 = sound.data.Data();
        *length2 = static_cast<unsigned>(std::min<size_t>(length - first, sound.dataBytes));
    }
    return kResultOK;
}

// Nothing needs copying back, since the caller wrote directly into the sample memory.
Result Sound::Unlock(void*, void*, unsigned, unsigned)
{
    return kResultOK;
}

Result Sound::GetLength(unsigned* length, TimeUnit unit)
{
    SoundImpl& sound = *ImplOf(this);
    if (length == nullptr)
        return kResultInvalidParameter;
    // The length is the decoded frames', not the header's estimate.
    if (const Result decoded = DecodePendingSample(sound); decoded != kResultOK)
        return decoded;
    switch (unit)
    {
    // Multiplying before dividing keeps the fraction of a second: 66150 frames at 44100 Hz give
    // 1500 ms. The result is rounded down.
    case kTimeUnitMS:
        *length = static_cast<unsigned>(sound.lengthFrames * 1000 / static_cast<uint64_t>(sound.frequency));
        return kResultOK;
    case kTimeUnitPCM:
        *length = static_cast<unsigned>(sound.lengthFrames);
        return kResultOK;
    case kTimeUnitPCMBytes:
        *length = static_cast<unsigned>(sound.lengthFrames * sound.channels * sound.BytesPerSample());
        return kResultOK;
    default:
        return kResultInvalidParameter;
    }
}

Result Sound::GetFormat(SoundType* type, SoundFormat* format, int* channels, int* bits)
{
    SoundImpl& sound = *ImplOf(this);
    if (type != nullptr)
        *type = sound.type;
    if (format != nullptr)
        *format = sound.format;
    if (channels != nullptr)
        *channels = sound.channels;
    if (bits != nullptr)
        *bits = sound.bits;
    return kResultOK;
}

// The frequency is the sound's own; the other three answers are fixed.
Result Sound::GetDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    SoundImpl& sound = *ImplOf(this);
    if (frequency != nullptr)
        *frequency = static_cast<float>(sound.frequency);
    if (volume != nullptr)
        *volume = 1.0f;
    if (pan != nullptr)
        *pan = 0.0f;
    if (priority != nullptr)
        *priority = 128;
    return kResultOK;
}

// Handles two separate pairs of flags, 2D/3D and loop on/off. A pair that is not named keeps its
// state, 3D and looping win if both sides are given, and other bits are ignored. PlaySound copies
// these flags into the voice, so a voice's own copy is not changed here.
Result Sound::SetMode(unsigned mode)
{
    SoundImpl& sound = *ImplOf(this);
    MixLock lock(sound.system->mixLock);
    if (mode & kMode3D)
        sound.mode = (sound.mode & ~kMode2D) | kMode3D;
    else if (mode & kMode2D)
        sound.mode = (sound.mode & ~kMode3D) | kMode2D;
    if (mode & kModeLoopNormal)
        sound.mode = (sound.mode & ~kModeLoopOff) | kModeLoopNormal;
    else if (mode & kModeLoopOff)
        sound.mode = (sound.mode & ~kModeLoopNormal) | kModeLoopOff;
    return kResultOK;
}

Result Sound::GetMode(unsigned* mode)
{
    if (mode == nullptr)
        return kResultInvalidParameter;
    *mode = ImplOf(this)->mode;
    return kResultOK;
}

Result Sound::SetUserData(void* data)
{
    ImplOf(this)->userData = data;
    return kResultOK;
}

Result Sound::GetUserData(void** data)
{
    if (data == nullptr)
        return kResultInvalidParameter;
    *data = ImplOf(this)->userData;
    return kResultOK;
}
} // namespace AudioKit
