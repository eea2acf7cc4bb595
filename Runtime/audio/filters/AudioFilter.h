#pragma once
// The base of the built-in filters: each puts one kit unit of its type into
// the sound of the source or listener on its game object. The filter makes
// the unit on demand, keeps it bypassed while disabled and pushes its fields
// into it; the source and listener place it in their groups. Main thread.

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/objects/model/Behaviour.h"

#include <vector>

class GameObject;

class AudioFilter : public Behaviour
{
    REGISTER_DERIVED_ABSTRACT_CLASS(AudioFilter, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    AudioFilter(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~AudioFilter() override;

    /// The Behaviour part, then the fields into the unit.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// The unit, made on the manager's system on first request (bypassed while disabled); null without a system.
    AudioKit::Effect* GetUnit();
    AudioKit::Effect* GetExistingUnit() const { return m_Unit; }
    /// Manager close and the owners' shut-down: the next GetUnit makes a new one.
    void ReleaseUnit();

    /// Every built-in filter of the game object, in component order.
    static void FindFilters(GameObject& gameObject, std::vector<AudioFilter*>& filters);

protected:
    /// The class's kit unit type; set by each subclass's constructor.
    AudioKit::EffectType m_UnitType = AudioKit::kEffectUser;
    /// Sets one parameter when there is a unit.
    void SetParameter(int index, float value);

private:
    AudioKit::Effect* m_Unit = nullptr;
};

template <class TransferFunction>
void AudioFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_AudioFilter();
