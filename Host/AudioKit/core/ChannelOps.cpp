/*
 * Carries out the calls on a channel handle by finding the voice behind it and reading or changing
 * that voice under the system's mix lock. Simple argument checks mostly come first, so a bad
 * argument is refused before the lock is taken; WithVoice then locks, looks the handle up and runs
 * the method's lambda on the voice. A thread can open a batch to take the lock once for many
 * calls; two thread-local variables record this, and each successful begin needs an end on the
 * same thread. Wave data is copied out under the lock, and the spectrum is worked out from that
 * copy.
 */
#include "Host/AudioKit/core/KitInternal.h"

#include "Host/AudioKit/dsp/Spectrum.h"

#include <cmath>

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

/// The system whose mix lock this thread holds for a batch of channel calls, and how deep.
thread_local SystemImpl* t_BatchSystem = nullptr;
// Stays 0 outside a batch; only the step from 0 to 1 locks, and only the step from 1 to 0 unlocks.
thread_local int t_BatchDepth = 0;

/// The mix lock, unless this thread already holds it for a batch.
class VoiceLock
{
public:
    // The batch must belong to this same system: a call on a channel of another system still takes
    // that system's own lock. A null m_Lock means there is nothing to release.
    explicit VoiceLock(SystemImpl& s) : m_Lock(t_BatchSystem == &s ? nullptr : &s.mixLock)
    {
        if (m_Lock != nullptr)
            m_Lock->lock();
    }
    ~VoiceLock()
    {
        if (m_Lock != nullptr)
            m_Lock->unlock();
    }
    // A copy would unlock the mutex a second time, so the guard stays where it was made.
    VoiceLock(const VoiceLock&) = delete;
    VoiceLock& operator=(const VoiceLock&) = delete;

private:
    std::recursive_mutex* m_Lock;
};

/// Runs `body` on the channel's voice under the mix lock; 36 for a stale handle.
template <class Body> Result WithVoice(System* system, uint32_t handle, Body body)
{
    // A default Channel has no system, so this must come before ImplOf is dereferenced.
    if (system == nullptr)
        return kResultInvalidHandle;
    SystemImpl& s = *ImplOf(system);
    VoiceLock lock(s);
    Voice* voice = s.FindVoice(handle);
    if (voice == nullptr)
        return kResultInvalidHandle;
    return body(s, *voice);
}

bool Finite(float value)
{
    return std::isfinite(value);
}
} // namespace

// Takes the mix lock for the outermost begin and only counts the nested ones. Whoever else needs
// the lock waits until the matching end, so a batch should stay short.
Result System::BeginChannelBatch()
{
    SystemImpl& s = *ImplOf(this);
    // One thread can batch one system at a time. The refusal comes before the depth changes, so a
    // failed begin needs no end.
    if (t_BatchSystem != nullptr && t_BatchSystem != &s)
        return kResultInvalidParameter;
    if (t_BatchDepth++ == 0)
    {
        s.mixLock.lock();
        t_BatchSystem = &s;
    }
    return kResultOK;
}

Result System::EndChannelBatch()
{
    SystemImpl& s = *ImplOf(this);
    // Also refuses an end without a begin, or one from another thread, since both variables are
    // per thread and would read null and 0 there.
    if (t_BatchSystem != &s || t_BatchDepth <= 0)
        return kResultInvalidParameter;
    // With two nested begins the depth goes 2, 1, 0, and the lock is held until the second end.
    if (--t_BatchDepth == 0)
    {
        t_BatchSystem = nullptr;
        s.mixLock.unlock();
    }
    return kResultOK;
}

Result Channel::Stop()
{
    return WithVoice(m_System, m_Handle, [](SystemImpl& s, Voice& v) {
        s.FreeVoice(v);
        return kResultOK;
    });
}

Result Channel::SetPaused(bool paused)
{
    return WithVoice(m_System, m_Handle, [paused](SystemImpl&, Voice& v) {
        v.paused = paused;
        return kResultOK;
    });
}

Result Channel::GetPaused(bool* paused)
{
    if (paused == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [paused](SystemImpl&, Voice& v) {
        *paused = v.paused;
        return kResultOK;
    });
}

// The answer is set to false before the lookup, so a stale handle gives both false and
// kResultInvalidHandle. A paused voice still counts as playing, because finding the voice is the
// whole test.
Result Channel::IsPlaying(bool* playing)
{
    if (playing == nullptr)
        return kResultInvalidParameter;
    *playing = false;
    return WithVoice(m_System, m_Handle, [playing](SystemImpl&, Voice&) {
        *playing = true;
        return kResultOK;
    });
}

Result Channel::SetVolume(float volume)
{
    // NaN compares false with everything and would slip through the clamp below, so it is refused
    // here.
    if (!Finite(volume))
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [volume](SystemImpl&, Voice& v) {
        // Negative volumes become silence; there is no upper limit, so values above 1 are kept.
        v.volume = volume < 0.0f ? 0.0f : volume;
        return kResultOK;
    });
}

Result Channel::GetVolume(float* volume)
{
    if (volume == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [volume](SystemImpl&, Voice& v) {
        *volume = v.volume;
        return kResultOK;
    });
}

// Any finite rate is accepted, including 0 and negative ones. It changes the voice only: position
// conversions go on using the sound's own frequency.
Result Channel::SetFrequency(float frequency)
{
    if (!Finite(frequency))
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [frequency](SystemImpl&, Voice& v) {
        v.frequency = frequency;
        return kResultOK;
    });
}

Result Channel::GetFrequency(float* frequency)
{
    if (frequency == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [frequency](SystemImpl&, Voice& v) {
        *frequency = v.frequency;
        return kResultOK;
    });
}

Result Channel::SetPan(float pan)
{
    if (!Finite(pan))
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [pan](SystemImpl&, Voice& v) {
        // Out-of-range pans are clamped and not refused, so 1.5 is stored as 1.
        v.pan = pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan;
        return kResultOK;
    });
}

Result Channel::SetMute(bool mute)
{
    return WithVoice(m_System, m_Handle, [mute](SystemImpl&, Voice& v) {
        v.mute = mute;
        return kResultOK;
    });
}

Result Channel::SetPriority(int priority)
{
    if (priority < 0 || priority > 256)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [priority](SystemImpl&, Voice& v) {
        v.priority = priority;
        return kResultOK;
    });
}

Result Channel::GetPriority(int* priority)
{
    if (priority == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [priority](SystemImpl&, Voice& v) {
        *priority = v.priority;
        return kResultOK;
    });
}

// Changes only the 2D/3D pair and the loop pair; other bits passed in are ignored, and a pair with
// neither bit given keeps its setting. Passing kMode3D to a voice at 0x9 (2D, loop off) clears 0x8
// and sets 0x10, giving 0x11.
Result Channel::SetMode(unsigned mode)
{
    return WithVoice(m_System, m_Handle, [mode](SystemImpl&, Voice& v) {
        // When both bits of a pair are given, 3D wins over 2D here, and looping wins over loop off
        // below.
        if (mode & kMode3D)
            v.mode = (v.mode & ~kMode2D) | kMode3D;
        else if (mode & kMode2D)
            v.mode = (v.mode & ~kMode3D) | kMode2D;
        if (mode & kModeLoopNormal)
            v.mode = (v.mode & ~kModeLoopOff) | kModeLoopNormal;
        else if (mode & kModeLoopOff)
            v.mode = (v.mode & ~kModeLoopNormal) | kModeLoopOff;
        return kResultOK;
    });
}

Result Channel::GetMode(unsigned* mode)
{
    if (mode == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [mode](SystemImpl&, Voice& v) {
        *mode = v.mode;
        return kResultOK;
    });
}

// Turns the position into a frame of the sound, checks it, then moves the voice. The checks come
// before any change, so a refused position leaves the playback as it was.
Result Channel::SetPosition(unsigned position, TimeUnit unit)
{
    return WithVoice(m_System, m_Handle, [position, unit](SystemImpl& s, Voice& v) {
        // A voice can play without a sound; there is nothing to seek, so the call succeeds and
        // does nothing.
        if (v.sound == nullptr)
            return kResultOK;
        uint64_t frame = position;
        // Widened before multiplying: 100000 ms at 44100 Hz passes through 4410000000, more than
        // 32 bits hold. 500 ms at that rate gives frame 22050.
        if (unit == kTimeUnitMS)
            frame = static_cast<uint64_t>(position) * v.sound->frequency / 1000;
        else if (unit == kTimeUnitPCMBytes)
            frame = position / (v.sound->channels * (v.sound->bits / 8 > 0 ? v.sound->bits / 8 : 2));
        else if (unit != kTimeUnitPCM)
            return kResultInvalidParameter;
        // The last valid frame is lengthFrames - 1. A length of 0 sets no upper limit.
        if (v.sound->lengthFrames != 0 && frame >= v.sound->lengthFrames)
            return kResultInvalidParameter;
        // A stream's decoder and decoded window belong to the sound, so they must move together
        // with the voice. Emptying the window drops frames decoded for the old place, and loopBase
        // returns to 0 because the voice position below counts from the start of the sound again.
        if (v.sound->IsStream())
        {
            SoundImpl& sound = *v.sound;
            sound.decoder->SeekFrame(frame);
            sound.window.start = frame;
            sound.window.count = 0;
            sound.window.ended = false;
            sound.window.loopBase = 0;
        }
        (void)s;
        // Positions are fixed point with the frame in the upper 32 bits and the fraction in the
        // lower 32; a seek lands on a whole frame with fraction 0.
        v.position = static_cast<int64_t>(frame) << 32;
        return kResultOK;
    });
}

Result Channel::GetPosition(unsigned* position, TimeUnit unit)
{
    if (position == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [position, unit](SystemImpl&, Voice& v) {
        if (v.sound == nullptr)
        {
            *position = 0;
            return kResultOK;
        }
        // Drops the fraction. The position is signed and can be below zero, which is reported as
        // frame 0.
        uint64_t frame = v.position < 0 ? 0 : static_cast<uint64_t>(v.position >> 32);
        // A stream's position keeps growing over its loops, so it is brought back into one pass.
        // With 1000 frames, loopBase 2000 and position 2300 this gives 300. When loopBase lies
        // ahead of the position nothing is subtracted, which keeps the unsigned value from
        // wrapping: position 1900 becomes 900 through the remainder.
        if (v.sound->IsStream())
        {
            frame -= v.sound->window.loopBase <= frame ? v.sound->window.loopBase : 0;
            if (v.sound->lengthFrames != 0)
                frame %= v.sound->lengthFrames;
        }
        // Rounds down, as SetPosition does, so a value can come back lower: 1 ms at 44100 Hz is
        // set as frame 44, which reads as 0 ms.
        if (unit == kTimeUnitMS)
            *position = static_cast<unsigned>(frame * 1000 / static_cast<uint64_t>(v.sound->frequency));
        else if (unit == kTimeUnitPCM)
            *position = static_cast<unsigned>(frame);
        else if (unit == kTimeUnitPCMBytes)
            *position = static_cast<unsigned>(frame * v.sound->channels * (v.sound->bits / 8));
        else
            return kResultInvalidParameter;
        return kResultOK;
    });
}

Result Channel::SetDelay(DelayKind kind, uint64_t clock)
{
    // A clock of 0 removes the delay, since the has flags are set only for other values. The start
    // and the end are kept apart, so changing one leaves the other in force.
    return WithVoice(m_System, m_Handle, [kind, clock](SystemImpl&, Voice& v) {
        if (kind == kDelayStartAtClock)
            v.startClock = clock, v.hasStart = clock != 0;
        else if (kind == kDelayEndAtClock)
            v.endClock = clock, v.hasEnd = clock != 0;
        else
            return kResultInvalidParameter;
        return kResultOK;
    });
}

Result Channel::GetDelay(DelayKind kind, uint64_t* clock)
{
    if (clock == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [kind, clock](SystemImpl&, Voice& v) {
        *clock = kind == kDelayStartAtClock ? v.startClock : v.endClock;
        return kResultOK;
    });
}

Result Channel::SetChannelGroup(ChannelGroup* group)
{
    return WithVoice(m_System, m_Handle, [group](SystemImpl& s, Voice& v) {
        // The pointer is checked against the system's groups before it is converted. Null is
        // allowed and sends the voice back to the master group, so GetChannelGroup then answers
        // the master and not null.
        if (group != nullptr && !s.IsGroup(group))
            return kResultInvalidParameter;
        v.group = group != nullptr ? ImplOf(group) : s.master;
        return kResultOK;
    });
}

Result Channel::GetChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [group](SystemImpl&, Voice& v) {
        *group = v.group;
        return kResultOK;
    });
}

Result Channel::SetReverbProperties(int direct, int room)
{
    return WithVoice(m_System, m_Handle, [direct, room](SystemImpl&, Voice& v) {
        v.direct = direct;
        v.room = room < -10000 ? -10000 : room > 1000 ? 1000 : room;
        return kResultOK;
    });
}

Result Channel::SetUserData(void* data)
{
    // Only the pointer is stored; nothing here reads or frees what it points to.
    return WithVoice(m_System, m_Handle, [data](SystemImpl&, Voice& v) {
        v.userData = data;
        return kResultOK;
    });
}

Result Channel::GetUserData(void** data)
{
    if (data == nullptr)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [data](SystemImpl&, Voice& v) {
        *data = v.userData;
        return kResultOK;
    });
}

// Either pointer may be null to leave that value unchanged; the vectors are copied during the
// call.
Result Channel::Set3DAttributes(const Vector* position, const Vector* velocity)
{
    return WithVoice(m_System, m_Handle, [position, velocity](SystemImpl&, Voice& v) {
        if (position != nullptr)
            v.position3D = *position;
        if (velocity != nullptr)
            v.velocity3D = *velocity;
        return kResultOK;
    });
}

Result Channel::Get3DAttributes(Vector* position, Vector* velocity)
{
    return WithVoice(m_System, m_Handle, [position, velocity](SystemImpl&, Voice& v) {
        if (position != nullptr)
            *position = v.position3D;
        if (velocity != nullptr)
            *velocity = v.velocity3D;
        return kResultOK;
    });
}

Result Channel::Set3DMinMaxDistance(float minDistance, float maxDistance)
{
    // Equal distances and a minimum of 0 are allowed. Both values are checked before either is
    // stored, so a refused pair changes nothing.
    if (!Finite(minDistance) || !Finite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [minDistance, maxDistance](SystemImpl&, Voice& v) {
        v.minDistance = minDistance;
        v.maxDistance = maxDistance;
        return kResultOK;
    });
}

Result Channel::Get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    return WithVoice(m_System, m_Handle, [minDistance, maxDistance](SystemImpl&, Voice& v) {
        if (minDistance != nullptr)
            *minDistance = v.minDistance;
        if (maxDistance != nullptr)
            *maxDistance = v.maxDistance;
        return kResultOK;
    });
}

Result Channel::Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    return WithVoice(m_System, m_Handle, [=](SystemImpl&, Voice& v) {
        v.coneInside = insideAngle;
        v.coneOutside = outsideAngle;
        v.coneOutsideVolume = outsideVolume;
        return kResultOK;
    });
}

Result Channel::Set3DConeOrientation(const Vector* orientation)
{
    // A null orientation keeps the old one and still succeeds.
    return WithVoice(m_System, m_Handle, [orientation](SystemImpl&, Voice& v) {
        if (orientation != nullptr)
            v.coneOrientation = *orientation;
        return kResultOK;
    });
}

Result Channel::Set3DDopplerLevel(float level)
{
    // Out-of-range levels are refused and the old one stays, unlike volume and pan, which are
    // clamped. The pan level and spread below follow the same rule.
    if (!Finite(level) || level < 0.0f || level > 5.0f)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [level](SystemImpl&, Voice& v) {
        v.dopplerLevel = level;
        return kResultOK;
    });
}

Result Channel::Set3DPanLevel(float level)
{
    if (!Finite(level) || level < 0.0f || level > 1.0f)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [level](SystemImpl&, Voice& v) {
        v.panLevel = level;
        return kResultOK;
    });
}

Result Channel::Set3DSpread(float degrees)
{
    if (!Finite(degrees) || degrees < 0.0f || degrees > 360.0f)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [degrees](SystemImpl&, Voice& v) {
        v.spread = degrees;
        return kResultOK;
    });
}

Result Channel::GetCurrentSound(Sound** sound)
{
    if (sound == nullptr)
        return kResultInvalidParameter;
    // Gives null with kResultOK for a voice that plays no sound.
    return WithVoice(m_System, m_Handle, [sound](SystemImpl&, Voice& v) {
        *sound = v.sound;
        return kResultOK;
    });
}

Result Channel::GetWaveData(float* out, int count, int channelOffset)
{
    if (out == nullptr || count <= 0 || count > static_cast<int>(kMaxBlockFrames) || channelOffset < 0 ||
        channelOffset >= kBusChannels)
        return kResultInvalidParameter;
    return WithVoice(m_System, m_Handle, [=](SystemImpl& s, Voice& v) {
        // voiceLast runs parallel to voices, so the voice's place in that vector picks its block.
        // This holds only while the voice is an element of s.voices.
        const float* last = s.voiceLast[static_cast<size_t>(&v - s.voices.data())].Data();
        // The newest `count` frames of the last block, older ones zero when it was shorter.
        const int have = static_cast<int>(v.lastFrames);
        // Samples are interleaved by bus channel. With 256 frames held, a count of 100 copies
        // frames 156 to 255; a count of 1024 writes 768 zeros and then all 256.
        for (int i = 0; i < count; ++i)
        {
            const int frame = have - count + i;
            out[i] = frame >= 0 ? last[frame * kBusChannels + channelOffset] : 0.0f;
        }
        return kResultOK;
    });
}

// Transforms the newest 2 * count samples of one channel. The lock is held only while GetWaveData
// copies, so outside a batch the transform does not hold up the mix.
Result Channel::GetSpectrum(float* out, int count, int channelOffset, int window)
{
    // The bit test accepts powers of two only: 96 & 95 is 64, so 96 is refused, while 128 & 127 is
    // 0.
    if (out == nullptr || count < 64 || count > 8192 || (count & (count - 1)) != 0)
        return kResultInvalidParameter;
    std::vector<float> wave(static_cast<size_t>(count) * 2, 0.0f);
    // GetWaveData refuses more than kMaxBlockFrames, so the request is capped there. The samples
    // go to the end of the buffer and the zeros stay in front, as the older part.
    const int have = count * 2 > static_cast<int>(kMaxBlockFrames) ? static_cast<int>(kMaxBlockFrames) : count * 2;
    const Result result = GetWaveData(wave.data() + (count * 2 - have), have, channelOffset);
    // Passes on a stale handle or a bad channelOffset, which is checked only in GetWaveData; out
    // is still untouched then.
    if (result != kResultOK)
        return result;
    std::vector<std::complex<double>> work(static_cast<size_t>(count) * 2);
    return SpectrumOf(wave.data(), count * 2, window, out, work.data()) ? kResultOK : kResultInvalidParameter;
}
} // namespace AudioKit
