#pragma once
// The kit units a game object's filters put into the sound of its source or
// listener, in component order: each built-in filter's, and each script
// filter's (a behaviour whose script has "OnAudioFilterRead"). Main thread.

#include "Host/AudioKit/AudioKit.h"

#include <vector>

class AudioCustomFilter;
class GameObject;

struct FilterUnit
{
    AudioKit::Effect* unit;
    /// The script filter the unit belongs to; null for a built-in filter.
    AudioCustomFilter* scriptFilter;
};

enum FilterUnitCreation
{
    /// Every unit, made on demand.
    kMakeFilterUnits,
    /// Built-in units made on demand, script units only when they exist.
    kMakeBuiltInFilterUnits,
    /// Only units that exist.
    kExistingFilterUnits,
};

/// Appends the object's filter units; true when any was found.
bool CollectFilterUnits(GameObject& gameObject, FilterUnitCreation creation, std::vector<FilterUnit>& units);
/// Every built-in and script filter of the object lets its unit go.
void ReleaseFilterUnits(GameObject& gameObject);
