/*
 * Carries out the public calls on effect units and on reverbs, which the mixer reads while it
 * runs. A method casts its handle to the kit's own record, refuses bad arguments, and changes
 * mixing state under the system's mix lock. Settings are kept in the record for the getters and
 * also pushed into the record's processor, which does the sound work. A release first takes the
 * object out of the places the mixer can find it and only then deletes it.
 */
#include "Host/AudioKit/core/KitInternal.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;
} // namespace

Result Effect::Release()
{
    EffectImpl* self = ImplOf(this);
    SystemImpl& s = *self->system;
    {
        // The mix lock is held for a whole block, so a release from the main
        // thread waits for a read callback in progress to return.
        Lock lock(s.mixLock);
        // Voices, group chains and the system's list hold plain pointers to the unit, so each must
        // let go of it before the delete below.
        s.StopVoicesOf(self);
        s.DetachEffect(self);
        s.effects.erase(std::remove(s.effects.begin(), s.effects.end(), self), s.effects.end());
    }
    delete self;
    return kResultOK;
}

Result Effect::Remove()
{
    EffectImpl* self = ImplOf(this);
    Lock lock(self->system->mixLock);
    // This only takes the unit out of its group's chain: it stays in the system's list and can be
    // added to a group again.
    self->system->DetachEffect(self);
    return kResultOK;
}

Result Effect::SetBypass(bool bypass)
{
    EffectImpl& self = *ImplOf(this);
    Lock lock(self.system->mixLock);
    self.bypass = bypass;
    return kResultOK;
}

Result Effect::GetBypass(bool* bypass)
{
    if (bypass == nullptr)
        return kResultInvalidParameter;
    *bypass = ImplOf(this)->bypass;
    return kResultOK;
}

Result Effect::SetActive(bool active)
{
    EffectImpl& self = *ImplOf(this);
    Lock lock(self.system->mixLock);
    self.active = active;
    return kResultOK;
}

Result Effect::GetActive(bool* active)
{
    if (active == nullptr)
        return kResultInvalidParameter;
    *active = ImplOf(this)->active;
    return kResultOK;
}

Result Effect::SetParameter(int index, float value)
{
    EffectImpl& self = *ImplOf(this);
    // NaN has to be refused here, because its comparisons are all false and it would pass through
    // the clamp below unchanged.
    if (index < 0 || index >= self.parameterCount || !std::isfinite(value))
        return kResultInvalidParameter;
    const EffectParameterRange range = EffectParameterRangeOf(self.type, index);
    // A finite value outside the range is not an error: it is clamped, the call returns OK, and
    // GetParameter then reports the clamped value.
    value = std::min(std::max(value, range.minimum), range.maximum);
    Lock lock(self.system->mixLock);
    self.parameters[index] = value;
    // The processor is given the whole array, so the record must hold the new value first.
    self.processor->SetParameters(self.parameters);
    return kResultOK;
}

Result Effect::GetParameter(int index, float* value)
{
    EffectImpl& self = *ImplOf(this);
    if (value == nullptr || index < 0 || index >= self.parameterCount)
        return kResultInvalidParameter;
    *value = self.parameters[index];
    return kResultOK;
}

Result Effect::SetUserData(void* data)
{
    EffectImpl& self = *ImplOf(this);
    self.userData = data;
    // The pointer is kept twice, for GetUserData and in the state record, and the two must stay
    // equal.
    self.state.pluginData = data;
    return kResultOK;
}

Result Effect::GetUserData(void** data)
{
    if (data == nullptr)
        return kResultInvalidParameter;
    *data = ImplOf(this)->userData;
    return kResultOK;
}

Result Reverb::Release()
{
    ReverbImpl* self = ImplOf(this);
    SystemImpl& s = *self->system;
    {
        Lock lock(s.mixLock);
        s.reverbs.erase(std::remove(s.reverbs.begin(), s.reverbs.end(), self), s.reverbs.end());
    }
    delete self;
    return kResultOK;
}

Result Reverb::SetActive(bool active)
{
    ReverbImpl& self = *ImplOf(this);
    Lock lock(self.system->mixLock);
    self.active = active;
    return kResultOK;
}

Result Reverb::GetActive(bool* active)
{
    if (active == nullptr)
        return kResultInvalidParameter;
    *active = ImplOf(this)->active;
    return kResultOK;
}

Result Reverb::Set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    ReverbImpl& self = *ImplOf(this);
    // Equal distances are accepted, zero for both included; a maximum below the minimum is
    // refused.
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
        return kResultInvalidParameter;
    Lock lock(self.system->mixLock);
    // A null position keeps the earlier one while the distances still change.
    if (position != nullptr)
        self.position = *position;
    self.minDistance = minDistance;
    self.maxDistance = maxDistance;
    return kResultOK;
}

Result Reverb::SetProperties(const ReverbProperties* properties)
{
    ReverbImpl& self = *ImplOf(this);
    if (properties == nullptr)
        return kResultInvalidParameter;
    float values[kMaxEffectParameters] = {};
    SfxReverbParametersFromProperties(*properties, values);
    for (int i = 0; i < EffectParameterCount(kEffectSfxReverb); ++i)
    {
        const EffectParameterRange range = EffectParameterRangeOf(kEffectSfxReverb, i);
        values[i] = std::min(std::max(values[i], range.minimum), range.maximum);
    }
    Lock lock(self.system->mixLock);
    // The properties are stored as the caller gave them, so GetProperties returns those, while the
    // processor gets the clamped values.
    self.properties = *properties;
    self.processor->SetParameters(values);
    return kResultOK;
}

Result Reverb::GetProperties(ReverbProperties* properties)
{
    if (properties == nullptr)
        return kResultInvalidParameter;
    *properties = ImplOf(this)->properties;
    return kResultOK;
}
} // namespace AudioKit
