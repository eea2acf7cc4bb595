/*
 * Manages the one kit unit behind each built-in filter. GetUnit creates it lazily, joining and
 * leaving the update manager switch its bypass, and ReleaseUnit drops it. Subclasses keep the
 * settings in their own fields, so Update can send them again to a new unit.
 */
#include "Runtime/audio/filters/AudioFilter.h"

#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(AudioFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioFilter)

AudioFilter::~AudioFilter()
{
    ReleaseUnit();
}

void AudioFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Update makes no unit; without one the values simply stay in the fields.
    Update();
}

void AudioFilter::JoinUpdateManager()
{
    if (AudioKit::Effect* unit = GetUnit())
    {
        // The fields go in before the bypass is lifted, so the unit does not start with stale
        // settings.
        Update();
        unit->SetBypass(false);
    }
}

void AudioFilter::LeaveUpdateManager()
{
    if (m_Unit != nullptr)
        m_Unit->SetBypass(true);
}

AudioKit::Effect* AudioFilter::GetUnit()
{
    // A class that left m_UnitType at its default gets no unit.
    if (m_Unit != nullptr || m_UnitType == AudioKit::kEffectUser)
        return m_Unit;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->HasSystem())
        return nullptr;
    AudioKit::Effect* unit = nullptr;
    // On failure m_Unit stays null, so the next call tries again.
    if (!manager->CheckKitResult(manager->GetSystem()->CreateEffectByType(m_UnitType, &unit),
                                 "Failed to create an audio filter: "))
        return nullptr;
    m_Unit = unit;
    m_Unit->SetBypass(!GetEnabled());
    return m_Unit;
}

void AudioFilter::ReleaseUnit()
{
    if (m_Unit == nullptr)
        return;
    // After a close the system freed every unit with it.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->HasSystem())
        m_Unit->Release();
    m_Unit = nullptr;
}

void AudioFilter::SetParameter(int index, float value)
{
    if (m_Unit != nullptr)
        m_Unit->SetParameter(index, value);
}

void AudioFilter::FindFilters(GameObject& gameObject, std::vector<AudioFilter*>& filters)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        // The class check makes the downcast valid; matches are appended, and entries already in
        // the vector remain.
        if (component != nullptr && component->IsDerivedFromClassID(ClassID(AudioFilter)))
            filters.push_back(static_cast<AudioFilter*>(component));
    }
}
