#pragma once
// The array behind VeltoEngine.Object::FindObjectsOfType and its relatives:
// the wrappers of every live object of a managed type, by instance ID.

#include "Runtime/Mono/runtime/MonoIncludes.h"

enum FindObjectsMode
{
    /// FindObjectsOfTypeIncludingAssets: assets and inactive objects too.
    kFindObjectsIncludingAssets = 0,
    /// FindObjectsOfType, FindSceneObjectsOfType: only active scene objects.
    kFindSceneObjects = 1,
    /// Resources.FindObjectsOfTypeAll: hidden objects too.
    kFindAllObjects = 2,
};

/// A managed array of the type's class; null (with an error) for a type
/// that is not usable: not found, or not derived from VeltoEngine.Object.
MonoArray* FindAllObjectsOfType(MonoReflectionType* type, int mode);
