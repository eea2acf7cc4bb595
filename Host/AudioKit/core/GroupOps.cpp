/*
 * Carries out the public calls on channel groups, which form a tree under one master group. Calls
 * that reshape the tree keep a child's parent pointer and the parent's child list in step under
 * the mix lock, so the mixer never meets a half-moved group. The metering calls read the group's
 * last mixed block, and the spectrum is built on the wave data call.
 */
#include "Host/AudioKit/core/KitInternal.h"

#include "Host/AudioKit/dsp/Spectrum.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;
} // namespace

Result ChannelGroup::Release()
{
    GroupImpl* self = ImplOf(this);
    SystemImpl& s = *self->system;
    if (self->isMaster)
        return kResultInvalidParameter;
    {
        Lock lock(s.mixLock);
        // Its channels and children play on into the master rather than into nothing.
        for (Voice& voice : s.voices)
            if (voice.inUse && voice.group == self)
                voice.group = s.master;
        // The loop walks a copy, so detaching may edit the group's own list. Children go to the
        // master, not to this group's parent: with master > A > B > C, releasing B puts C directly
        // under the master, beyond A's volume.
        for (GroupImpl* child : std::vector<GroupImpl*>(self->children))
        {
            s.DetachGroup(child);
            child->parent = s.master;
            s.master->children.push_back(child);
        }
        // The units are only unhooked, not deleted; they live until their own Release.
        for (EffectImpl* effect : std::vector<EffectImpl*>(self->chain))
            s.DetachEffect(effect);
        s.DetachGroup(self);
        s.groups.erase(std::remove(s.groups.begin(), s.groups.end(), self), s.groups.end());
    }
    delete self;
    return kResultOK;
}

Result ChannelGroup::SetVolume(float volume)
{
    if (!std::isfinite(volume))
        return kResultInvalidParameter;
    GroupImpl& group = *ImplOf(this);
    Lock lock(group.system->mixLock);
    // A negative volume becomes silence, and there is no upper limit: 2.0 stays 2.0.
    group.volume = volume < 0.0f ? 0.0f : volume;
    return kResultOK;
}

Result ChannelGroup::GetVolume(float* volume)
{
    if (volume == nullptr)
        return kResultInvalidParameter;
    *volume = ImplOf(this)->volume;
    return kResultOK;
}

Result ChannelGroup::AddGroup(ChannelGroup* child)
{
    GroupImpl& group = *ImplOf(this);
    SystemImpl& s = *group.system;
    // IsGroup must come before the isMaster test, which reads through the pointer.
    if (child == nullptr || !s.IsGroup(child) || child == this || ImplOf(child)->isMaster)
        return kResultInvalidParameter;
    Lock lock(s.mixLock);
    GroupImpl* made = ImplOf(child);
    // A group cannot become its own ancestor.
    for (GroupImpl* up = &group; up != nullptr; up = up->parent)
        if (up == made)
            return kResultInvalidParameter;
    // Nothing is detached until the ancestor check has passed, so a refused call leaves the tree
    // as it was.
    s.DetachGroup(made);
    made->parent = &group;
    group.children.push_back(made);
    return kResultOK;
}

Result ChannelGroup::AddEffect(Effect* effect)
{
    GroupImpl& group = *ImplOf(this);
    if (effect == nullptr)
        return kResultInvalidParameter;
    SystemImpl& s = *group.system;
    Lock lock(s.mixLock);
    EffectImpl* unit = ImplOf(effect);
    // A unit has one owner, so it leaves any voice or chain it was in before it joins the end of
    // this one.
    s.StopVoicesOf(unit);
    s.DetachEffect(unit);
    unit->owner = &group;
    group.chain.push_back(unit);
    return kResultOK;
}

Result ChannelGroup::GetParentGroup(ChannelGroup** parent)
{
    if (parent == nullptr)
        return kResultInvalidParameter;
    *parent = ImplOf(this)->parent;
    return kResultOK;
}

Result ChannelGroup::GetHeadEffect(Effect** head)
{
    if (head == nullptr)
        return kResultInvalidParameter;
    GroupImpl& group = *ImplOf(this);
    *head = group.chain.empty() ? nullptr : group.chain.front();
    return kResultOK;
}

Result ChannelGroup::GetWaveData(float* out, int count, int channelOffset)
{
    GroupImpl& group = *ImplOf(this);
    if (out == nullptr || count <= 0 || count > static_cast<int>(kMaxBlockFrames) || channelOffset < 0 ||
        channelOffset >= kBusChannels)
        return kResultInvalidParameter;
    Lock lock(group.system->mixLock);
    const int have = static_cast<int>(group.lastFrames);
    for (int i = 0; i < count; ++i)
    {
        // The newest frames end the output. With 1024 held and 256 asked, frames 768 to 1023 are
        // copied; with 1500 asked, the first 476 values are zero.
        const int frame = have - count + i;
        out[i] = frame >= 0 ? group.last[frame * kBusChannels + channelOffset] : 0.0f;
    }
    return kResultOK;
}

Result ChannelGroup::GetSpectrum(float* out, int count, int channelOffset, int window)
{
    // The bit test admits only powers of two: 64 & 63 is 0, but 96 & 95 is 64.
    if (out == nullptr || count < 64 || count > 8192 || (count & (count - 1)) != 0)
        return kResultInvalidParameter;
    std::vector<float> wave(static_cast<size_t>(count) * 2, 0.0f);
    // GetWaveData refuses more than kMaxBlockFrames, so the request is capped and the samples sit
    // at the end of the buffer. A count of 8192 needs 16384 samples: 12288 zeros, then 4096
    // frames.
    const int have = count * 2 > static_cast<int>(kMaxBlockFrames) ? static_cast<int>(kMaxBlockFrames) : count * 2;
    const Result result = GetWaveData(wave.data() + (count * 2 - have), have, channelOffset);
    if (result != kResultOK)
        return result;
    // GetWaveData has let go of its lock by now, so the transform works on a private copy without
    // holding up the mixer.
    std::vector<std::complex<double>> work(static_cast<size_t>(count) * 2);
    return SpectrumOf(wave.data(), count * 2, window, out, work.data()) ? kResultOK : kResultInvalidParameter;
}
} // namespace AudioKit
