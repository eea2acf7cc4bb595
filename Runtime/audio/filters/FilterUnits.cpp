/*
 * Walks a game object's components to gather or release the kit units of its filters. Built-in
 * filters and script behaviours are told apart by class ID, and the component order becomes the
 * order of the units. The creation mode decides which kinds may be made during the walk.
 */
#include "Runtime/audio/filters/FilterUnits.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/audio/filters/AudioFilter.h"
#include "Runtime/audio/scripting/AudioCustomFilter.h"
#include "Runtime/objects/model/GameObject.h"

bool CollectFilterUnits(GameObject& gameObject, FilterUnitCreation creation, std::vector<FilterUnit>& units)
{
    // The vector may already hold units from elsewhere, so the result compares sizes instead of
    // testing for empty.
    const size_t before = units.size();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        if (component->IsDerivedFromClassID(ClassID(AudioFilter)))
        {
            AudioFilter* filter = static_cast<AudioFilter*>(component);
            // Both make modes create built-in units; only kExistingFilterUnits avoids it.
            if (AudioKit::Effect* unit = creation == kExistingFilterUnits ? filter->GetExistingUnit() : filter->GetUnit())
                units.push_back({unit, nullptr});
        }
        else if (component->IsDerivedFromClassID(ClassID(MonoBehaviour)))
        {
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(component);
            // Only kMakeFilterUnits creates script units, so kMakeBuiltInFilterUnits falls to the
            // existing one here.
            void* unit = creation == kMakeFilterUnits ? behaviour->GetOrCreateAudioFilterUnit()
                                                      : behaviour->GetExistingAudioFilterUnit();
            // A behaviour that yields no unit is skipped.
            if (unit != nullptr)
                units.push_back({static_cast<AudioKit::Effect*>(unit), behaviour->GetAudioCustomFilter()});
        }
    }
    return units.size() > before;
}

void ReleaseFilterUnits(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        // The filter component itself stays and can make a new unit on a later GetUnit.
        if (component->IsDerivedFromClassID(ClassID(AudioFilter)))
            static_cast<AudioFilter*>(component)->ReleaseUnit();
        else if (component->IsDerivedFromClassID(ClassID(MonoBehaviour)))
            if (AudioCustomFilter* filter = static_cast<MonoBehaviour*>(component)->GetAudioCustomFilter())
                filter->ReleaseUnit();
    }
}
