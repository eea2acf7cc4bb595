#pragma once
// Destruction requested by scripts: Object.Destroy (delayed through the
// delayed-call manager, with the behaviours switched off at once) and
// Resources.UnloadAsset (immediate).

#include "Runtime/Mono/runtime/MonoIncludes.h"

class Object;

/// Nothing but an error outside play. Otherwise, for a live object: with a
/// delay of 0 or less its behaviours stop at once (a game object's and its
/// direct children's), and the destruction runs after delay seconds.
void DestroyObjectFromScripting(MonoObject* objectReference, float delay);
/// Removes the object from the instance-ID table, destroys and frees it at
/// once, under the table's lock. Null does nothing.
void UnloadAssetObject(Object* object);
