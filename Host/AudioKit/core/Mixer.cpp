#include "Host/AudioKit/core/KitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// One block of the mix, on the mixer thread with the mix lock held. Each
// voice resamples its sound with a 32.32 fixed-point position (step =
// llround(frequency / rate x 2^32), linear interpolation in float), is
// scaled by its gain and panned into its group's stereo bus; a group adds
// its children, runs its effect chain in order and scales by its volume.
// Reverb sends collect each voice's panned signal and the zones' reverbs
// play into the master. Nothing here allocates. A sample that is not a
// finite number is silence where it enters (a float sound, a stream's
// window, a unit's output), and a unit's input is cleaned first, so one bad
// sound cannot leave a unit's state, a bus or a reverb NaN for good.

namespace AudioKit
{
namespace
{
constexpr double kFixedOne = 4294967296.0;
// The most frames one output frame steps: 65536 already skips past any tone,
// and it keeps a block's worth of steps (4096 of them) inside 64 bits.
constexpr double kMaxStepRatio = 65536.0;

// How far a 32.32 fixed-point position lies from its frame towards the next.
inline float FractionOf(int64_t position)
{
    return static_cast<float>(static_cast<uint32_t>(position) * (1.0 / kFixedOne));
}

// Adds one bus into another (separate buffers). Written four samples a
// step so the compiler's -O2 packs each step into one vector add: the loop
// over whole buses was a scalar add per sample, the mixer's largest cost.
inline void AddInto(float* __restrict to, const float* __restrict from, size_t count)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        to[i] += from[i];
        to[i + 1] += from[i + 1];
        to[i + 2] += from[i + 2];
        to[i + 3] += from[i + 3];
    }
    for (; i < count; ++i)
        to[i] += from[i];
}

template <SoundFormat F> inline float Fetch(const uint8_t* data, size_t sample)
{
    if constexpr (F == kFormatPCM8)
        return static_cast<int8_t>(data[sample]) * (1.0f / 128.0f);
    else if constexpr (F == kFormatPCM16)
    {
        int16_t v;
        std::memcpy(&v, data + sample * 2, 2);
        return v * (1.0f / 32768.0f);
    }
    else if constexpr (F == kFormatPCM24)
    {
        const uint8_t* p = data + sample * 3;
        const int32_t v = static_cast<int32_t>(uint32_t(p[2]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 8) >> 8;
        return static_cast<float>(v) * (1.0f / 8388608.0f);
    }
    else if constexpr (F == kFormatPCM32)
    {
        int32_t v;
        std::memcpy(&v, data + sample * 4, 4);
        return static_cast<float>(static_cast<double>(v) * (1.0 / 2147483648.0));
    }
    else
    {
        float v;
        std::memcpy(&v, data + sample * 4, 4);
        return std::isfinite(v) ? v : 0.0f;
    }
}

struct PanGains
{
    float left;
    float right;
};

PanGains PanFor(int channels, float pan, float gain)
{
    if (channels == 1)
    {
        const double angle = (pan + 1.0) * M_PI / 4.0;
        return {static_cast<float>(std::cos(angle)) * gain, static_cast<float>(std::sin(angle)) * gain};
    }
    return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

/// Where a voice's frames go: its own block (the channel's output data reads
/// it) and, added as each frame is made, its group's bus, so the frames a
/// voice does not sound cost the bus nothing.
struct VoiceSink
{
    float* out;
    float* bus;

    void Put(unsigned at, float left, float right) const
    {
        // The bus is read before the block is written: the compiler cannot
        // know they never overlap, and so adds the pair as one.
        const float busLeft = bus[at * 2], busRight = bus[at * 2 + 1];
        out[at * 2] = left;
        out[at * 2 + 1] = right;
        bus[at * 2] = busLeft + left;
        bus[at * 2 + 1] = busRight + right;
    }
};

/// Folds one interpolated frame to left and right: mono to both, even channels to the left, odd to the right.
inline void Fold(const float* frame, int channels, float& left, float& right)
{
    if (channels == 1)
    {
        left = right = frame[0];
        return;
    }
    if (channels == 2)
    {
        left = frame[0];
        right = frame[1];
        return;
    }
    float l = 0, r = 0;
    int nl = 0, nr = 0;
    for (int c = 0; c < channels; ++c)
        if (c & 1)
            r += frame[c], ++nr;
        else
            l += frame[c], ++nl;
    left = l / nl;
    right = nr > 0 ? r / nr : l / nl;
}

/// Resamples a sample voice into `out` from frame `begin` to `end`; false when the sound ended.
/// `written` ends the frames it wrote (from `begin`).
template <SoundFormat F>
bool MixSample(Voice& v, const SoundImpl& sound, int64_t step, VoiceSink out, unsigned begin, unsigned end, PanGains g,
               unsigned& written)
{
    const int channels = sound.channels;
    const uint8_t* data = sound.data.Data();
    const int64_t length = static_cast<int64_t>(sound.lengthFrames);
    const bool loop = (v.mode & kModeLoopNormal) != 0;
    if (length == 0)
        return false;
    const int64_t end64 = length << 32;
    if (!loop && (v.position < 0 || v.position >= end64))
        return false;
    // A looping voice moves by its step less whole turns of the sound, so one
    // add and one wrap keep it inside however far a frame steps.
    if (loop)
    {
        step %= end64;
        v.position %= end64;
        if (v.position < 0)
            v.position += end64;
    }
    // At the sound's own rate from a whole frame every read falls on a
    // frame: the interpolation's fraction is 0, its result the frame itself.
    // Runs up to the sound's end keep the inner loops free of branches.
    if (step == static_cast<int64_t>(kFixedOne) && static_cast<uint32_t>(v.position) == 0 && channels <= 2)
    {
        int64_t index = v.position >> 32;
        for (unsigned i = begin; i < end;)
        {
            const unsigned run = static_cast<unsigned>(std::min<int64_t>(end - i, length - index));
            const size_t first = static_cast<size_t>(index) * channels;
            if (channels == 2)
                for (unsigned k = 0; k < run; ++k)
                    out.Put(i + k, Fetch<F>(data, first + k * 2) * g.left, Fetch<F>(data, first + k * 2 + 1) * g.right);
            else
                for (unsigned k = 0; k < run; ++k)
                {
                    const float sample = Fetch<F>(data, first + k);
                    out.Put(i + k, sample * g.left, sample * g.right);
                }
            i += run;
            index += run;
            if (index >= length)
            {
                if (!loop)
                {
                    v.position = index << 32;
                    written = i;
                    return false;
                }
                index -= length;
            }
        }
        v.position = index << 32;
        written = end;
        return true;
    }
    // Mono forward, the common case, without the per-channel fold.
    if (channels == 1 && step >= 0)
    {
        int64_t position = v.position;
        // Reads below the last frame have their next frame inside the sound
        // and cannot pass its end: runs of them skip both tests.
        const int64_t lastFrame = (length - 1) << 32;
        // One output frame: the sound between frames a and b, at the voice's gains.
        const auto writeFrame = [&](unsigned at, float a, float b, float fraction) {
            const float sample = a + (b - a) * fraction;
            out.Put(at, sample * g.left, sample * g.right);
        };
        for (unsigned i = begin; i < end; ++i)
        {
            if (step > 0 && position < lastFrame)
            {
                const int64_t inside = (lastFrame - 1 - position) / step + 1;
                const unsigned stop = static_cast<unsigned>(std::min<int64_t>(end, i + inside));
                for (; i < stop; ++i)
                {
                    const size_t index = static_cast<size_t>(position >> 32);
                    const float fraction = FractionOf(position);
                    writeFrame(i, Fetch<F>(data, index), Fetch<F>(data, index + 1), fraction);
                    position += step;
                }
                // The run's last step may pass the end, as a step from any read can.
                if (position >= end64)
                {
                    if (!loop)
                    {
                        v.position = position;
                        written = i;
                        return false;
                    }
                    position -= end64;
                }
                if (i == end)
                    break;
            }
            const int64_t index = position >> 32;
            const float fraction = FractionOf(position);
            const bool nextInside = index + 1 < length;
            const float a = Fetch<F>(data, static_cast<size_t>(index));
            const float b = nextInside ? Fetch<F>(data, static_cast<size_t>(index + 1))
                                       : (loop ? Fetch<F>(data, 0) : 0.0f);
            writeFrame(i, a, b, fraction);
            position += step;
            if (position >= end64)
            {
                if (!loop)
                {
                    v.position = position;
                    written = i + 1;
                    return false;
                }
                position -= end64;
            }
        }
        v.position = position;
        written = end;
        return true;
    }
    float frame[16];
    for (unsigned i = begin; i < end; ++i)
    {
        const int64_t index = v.position >> 32;
        const float fraction = FractionOf(v.position);
        int64_t next = index + 1;
        const bool nextInside = next < length;
        if (!nextInside && loop)
            next = 0;
        for (int c = 0; c < channels; ++c)
        {
            const float a = Fetch<F>(data, static_cast<size_t>(index) * channels + c);
            const float b = (nextInside || loop) ? Fetch<F>(data, static_cast<size_t>(next) * channels + c) : 0.0f;
            frame[c] = a + (b - a) * fraction;
        }
        float left, right;
        Fold(frame, channels, left, right);
        out.Put(i, left * g.left, right * g.right);
        v.position += step;
        if (step >= 0 && v.position >= end64)
        {
            if (!loop)
            {
                written = i + 1;
                return false;
            }
            v.position -= end64;
        }
        else if (step < 0 && v.position < 0)
        {
            if (!loop)
            {
                written = i + 1;
                return false;
            }
            v.position += end64;
        }
    }
    written = end;
    return true;
}

/// Resamples a stream voice; the window already holds the frames this block reads. `written` as MixSample's.
bool MixStream(Voice& v, const SoundImpl& sound, int64_t step, VoiceSink out, unsigned begin, unsigned end, PanGains g,
               unsigned& written)
{
    const int channels = sound.channels;
    const StreamWindow& w = sound.window;
    const float* frames = w.frames.Data();
    const uint64_t held = w.start + w.count;
    // At the stream's own rate from a whole frame: each frame as it is (see MixSample).
    if (step == static_cast<int64_t>(kFixedOne) && static_cast<uint32_t>(v.position) == 0 && channels <= 2)
    {
        const uint64_t index = static_cast<uint64_t>(v.position >> 32);
        const uint64_t available = index >= w.start && index < held ? held - index : 0;
        const unsigned run = static_cast<unsigned>(std::min<uint64_t>(end - begin, available));
        const float* from = frames + static_cast<size_t>(index - w.start) * channels;
        for (unsigned k = 0; k < run; ++k)
            out.Put(begin + k, from[k * channels] * g.left, from[k * channels + channels - 1] * g.right);
        v.position = static_cast<int64_t>((index + run) << 32);
        written = begin + run;
        return !(w.ended && index + run >= held);
    }
    float frame[16];
    for (unsigned i = begin; i < end; ++i)
    {
        const uint64_t index = static_cast<uint64_t>(v.position >> 32);
        if (index >= held || index < w.start)
        {
            written = i;
            return !(w.ended && index >= held);
        }
        const float fraction = FractionOf(v.position);
        const size_t a = static_cast<size_t>(index - w.start) * channels;
        const bool nextHeld = index + 1 < held;
        for (int c = 0; c < channels; ++c)
        {
            const float va = frames[a + c];
            const float vb = nextHeld ? frames[a + channels + c] : 0.0f;
            frame[c] = va + (vb - va) * fraction;
        }
        float left, right;
        Fold(frame, channels, left, right);
        out.Put(i, left * g.left, right * g.right);
        v.position += step;
    }
    written = end;
    return !(w.ended && static_cast<uint64_t>(v.position >> 32) >= held);
}

double Length(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

void SilenceNonFinite(float* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(samples[i]))
            samples[i] = 0.0f;
}

void MixForOutput(SystemImpl& system, float* out, unsigned frames, WavCapture* capture)
{
    std::lock_guard<std::recursive_mutex> lock(system.mixLock);
    // The buses hold one block: a longer request is mixed a block at a time.
    unsigned done = 0;
    do
    {
        const unsigned step = std::min(frames - done, system.blockFrames);
        system.MixBlock(out + static_cast<size_t>(done) * kBusChannels, step);
        done += step;
    } while (done < frames);
    if (capture != nullptr)
        capture->Write(out, frames);
}

void SystemImpl::MixBlock(float* out, unsigned frames)
{
    if (master == nullptr)
    {
        std::memset(out, 0, sizeof(float) * frames * kBusChannels);
        clock += frames;
        Record();
        return;
    }
    for (ReverbImpl* reverb : reverbs)
        std::memset(reverb->send.Data(), 0, sizeof(float) * frames * kBusChannels);
    const float one = 1.0f;
    MixGroup(*master, frames, &one);
    std::memcpy(out, master->bus.Data(), sizeof(float) * frames * kBusChannels);
    clock += frames;
    Record();
}

void SystemImpl::MixGroup(GroupImpl& group, unsigned frames, const float* aboveGain)
{
    float* bus = group.bus.Data();
    const size_t samples = static_cast<size_t>(frames) * kBusChannels;
    std::memset(bus, 0, sizeof(float) * samples);
    // The product of the volumes from this group up: what a reverb send of its voices carries.
    const float chainGain = *aboveGain * group.volume;
    for (size_t i = 0; i < voices.size(); ++i)
        if (voices[i].inUse && voices[i].group == &group)
        {
            sendGain = chainGain;
            MixVoice(voices[i], i, bus, frames);
        }
    for (GroupImpl* child : group.children)
    {
        MixGroup(*child, frames, &chainGain);
        AddInto(bus, child->bus.Data(), samples);
    }
    if (group.isMaster)
    {
        float* scratch = voiceScratch.Data();
        for (ReverbImpl* reverb : reverbs)
        {
            if (!reverb->active)
                continue;
            SilenceNonFinite(reverb->send.Data(), samples);
            reverb->processor->Process(reverb->send.Data(), scratch, frames, kBusChannels);
            SilenceNonFinite(scratch, samples);
            AddInto(bus, scratch, samples);
        }
    }
    for (EffectImpl* effect : group.chain)
    {
        if (!effect->active || effect->bypass)
            continue;
        if (effect->read != nullptr)
        {
            float* in = voiceScratch.Data();
            std::memcpy(in, bus, sizeof(float) * samples);
            // The output already holds the input, so a callback that returns at once passes it on.
            effect->read(&effect->state, in, bus, frames, kBusChannels, kBusChannels);
        }
        else if (effect->processor)
        {
            SilenceNonFinite(bus, samples);
            effect->processor->Process(bus, bus, frames, kBusChannels);
        }
        SilenceNonFinite(bus, samples);
    }
    if (group.volume != 1.0f)
        for (size_t i = 0; i < samples; ++i)
            bus[i] *= group.volume;
    std::memcpy(group.last.Data(), bus, sizeof(float) * samples);
    group.lastFrames = frames;
}

void SystemImpl::MixVoice(Voice& v, size_t index, float* bus, unsigned frames)
{
    if (v.paused || ((v.mode & kMode3D) && !v.evaluated))
        return;
    const uint64_t blockStart = clock;
    unsigned begin = 0;
    unsigned end = frames;
    bool endsHere = false;
    if (v.hasStart)
    {
        if (v.startClock >= blockStart + frames)
            return;
        if (v.startClock > blockStart)
            begin = static_cast<unsigned>(v.startClock - blockStart);
    }
    if (v.hasEnd)
    {
        if (v.endClock <= blockStart + begin)
        {
            FreeVoice(v);
            return;
        }
        if (v.endClock < blockStart + frames)
        {
            end = static_cast<unsigned>(v.endClock - blockStart);
            endsHere = true;
        }
    }
    const bool threeD = (v.mode & kMode3D) != 0;
    const float gain = v.volume * (v.mute ? 0.0f : 1.0f) * (threeD ? v.rolloffGain : 1.0f);
    const float pan = threeD ? v.pan3D : v.pan;
    // The voice mixes into the block its channel's output data reads and
    // into the bus together; the frames it does not write are silence in
    // its block and leave the bus as it was.
    float* out = voiceLast[index].Data();
    const VoiceSink sink{out, bus};
    unsigned written = begin;
    bool alive = true;
    if (v.effect != nullptr)
    {
        EffectImpl& effect = *v.effect;
        float* in = effect.scratch.Data();
        const unsigned count = end - begin;
        std::memset(in, 0, sizeof(float) * count * kBusChannels);
        float* target = out + begin * kBusChannels;
        // A unit that writes nothing (a callback that returns at once, one bypassed) leaves silence.
        std::memset(target, 0, sizeof(float) * count * kBusChannels);
        written = end;
        if (effect.active && !effect.bypass)
        {
            if (effect.read != nullptr)
                effect.read(&effect.state, in, target, count, kBusChannels, kBusChannels);
            else if (effect.processor)
                effect.processor->Process(in, target, count, kBusChannels);
            SilenceNonFinite(target, static_cast<size_t>(count) * kBusChannels);
        }
        const PanGains g = PanFor(kBusChannels, pan, gain);
        for (unsigned i = begin; i < end; ++i)
            sink.Put(i, out[i * 2] * g.left, out[i * 2 + 1] * g.right);
    }
    else if (v.sound != nullptr)
    {
        SoundImpl& sound = *v.sound;
        const double frequency = static_cast<double>(v.frequency) * (threeD ? v.doppler : 1.0);
        const double ratio = std::min(kMaxStepRatio, std::max(-kMaxStepRatio, frequency / rate));
        const int64_t step = std::llround(ratio * kFixedOne);
        const PanGains g = PanFor(sound.channels, pan, gain);
        if (step == 0)
        {
            // At frequency 0 a voice stands still and sounds nothing: holding
            // its sample would mix a constant offset (a click as it stops and
            // starts), as a paused game's music at pitch 0 did.
        }
        else if (sound.IsStream())
        {
            const bool loop = (v.mode & kModeLoopNormal) != 0;
            const int64_t first = v.position >> 32;
            const int64_t last = (v.position + step * static_cast<int64_t>(end - begin)) >> 32;
            if (step >= 0)
                streams->Fill(sound, static_cast<uint64_t>(first), static_cast<uint64_t>(last) + 1, loop);
            alive = step >= 0 && MixStream(v, sound, step, sink, begin, end, g, written);
        }
        else
        {
            switch (sound.format)
            {
            case kFormatPCM8: alive = MixSample<kFormatPCM8>(v, sound, step, sink, begin, end, g, written); break;
            case kFormatPCM16: alive = MixSample<kFormatPCM16>(v, sound, step, sink, begin, end, g, written); break;
            case kFormatPCM24: alive = MixSample<kFormatPCM24>(v, sound, step, sink, begin, end, g, written); break;
            case kFormatPCM32: alive = MixSample<kFormatPCM32>(v, sound, step, sink, begin, end, g, written); break;
            case kFormatPCMFloat: alive = MixSample<kFormatPCMFloat>(v, sound, step, sink, begin, end, g, written); break;
            default: alive = false; break;
            }
        }
    }
    std::memset(out, 0, sizeof(float) * begin * kBusChannels);
    std::memset(out + written * kBusChannels, 0, sizeof(float) * (frames - written) * kBusChannels);
    if (v.room > -10000)
    {
        const float send = static_cast<float>(std::pow(10.0, v.room / 2000.0)) * sendGain;
        for (ReverbImpl* reverb : reverbs)
        {
            if (!reverb->active || reverb->share <= 0.0f)
                continue;
            const float amount = send * reverb->share;
            float* target = reverb->send.Data();
            for (size_t i = begin * kBusChannels; i < written * kBusChannels; ++i)
                target[i] += out[i] * amount;
        }
    }
    v.lastFrames = frames;
    if (!alive || endsHere)
        FreeVoice(v);
}

void SystemImpl::Evaluate3D()
{
    float total = 0.0f;
    for (ReverbImpl* reverb : reverbs)
    {
        reverb->weight = 0.0f;
        if (!reverb->active)
            continue;
        const double d = Length(listenerPosition.x - reverb->position.x, listenerPosition.y - reverb->position.y,
                                listenerPosition.z - reverb->position.z);
        if (d <= reverb->minDistance)
            reverb->weight = 1.0f;
        else if (d < reverb->maxDistance)
            reverb->weight = static_cast<float>((reverb->maxDistance - d) / (reverb->maxDistance - reverb->minDistance));
        total += reverb->weight;
    }
    for (ReverbImpl* reverb : reverbs)
        reverb->share = reverb->weight / std::max(1.0f, total);

    // The listener's right: up x forward, in the engine's left-handed frame.
    const double rx = static_cast<double>(listenerUp.y) * listenerForward.z - static_cast<double>(listenerUp.z) * listenerForward.y;
    const double ry = static_cast<double>(listenerUp.z) * listenerForward.x - static_cast<double>(listenerUp.x) * listenerForward.z;
    const double rz = static_cast<double>(listenerUp.x) * listenerForward.y - static_cast<double>(listenerUp.y) * listenerForward.x;
    for (size_t i = 0; i < voices.size(); ++i)
    {
        Voice& v = voices[i];
        if (!v.inUse || !(v.mode & kMode3D))
            continue;
        // From the listener to the source.
        const double dx = static_cast<double>(v.position3D.x) - listenerPosition.x;
        const double dy = static_cast<double>(v.position3D.y) - listenerPosition.y;
        const double dz = static_cast<double>(v.position3D.z) - listenerPosition.z;
        const double distance = Length(dx, dy, dz);
        float gain;
        if (rolloff != nullptr)
            gain = rolloff(Channel(this, HandleOf(i)), static_cast<float>(distance));
        else if (distance <= v.minDistance)
            gain = 1.0f;
        else
            gain = static_cast<float>(v.minDistance / (v.minDistance + rolloffScale * (distance - v.minDistance)));
        v.rolloffGain = std::isfinite(gain) ? std::min(1.0f, std::max(0.0f, gain)) : 0.0f;

        double p3 = 0.0;
        double doppler = 1.0;
        if (distance > 0.0)
        {
            p3 = (dx * rx + dy * ry + dz * rz) / distance;
            // u: the unit vector from the source to the listener.
            const double ux = -dx / distance, uy = -dy / distance, uz = -dz / distance;
            const double scale = static_cast<double>(dopplerScale) * v.dopplerLevel;
            const double listenerSpeed = listenerVelocity.x * ux + listenerVelocity.y * uy + listenerVelocity.z * uz;
            const double sourceSpeed = v.velocity3D.x * ux + v.velocity3D.y * uy + v.velocity3D.z * uz;
            const double numerator = 340.0 - scale * listenerSpeed;
            const double denominator = 340.0 - scale * sourceSpeed;
            doppler = denominator > 0.0 ? numerator / denominator : 10.0;
            doppler = std::min(10.0, std::max(0.1, doppler));
        }
        const double pan = (1.0 - v.panLevel) * v.pan + v.panLevel * p3 * (1.0 - v.spread / 360.0);
        v.pan3D = static_cast<float>(std::min(1.0, std::max(-1.0, pan)));
        v.doppler = doppler;
        v.evaluated = true;
    }
}
} // namespace AudioKit
