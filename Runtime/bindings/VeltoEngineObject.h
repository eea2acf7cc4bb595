#pragma once
// The internal calls of the managed VeltoEngine.Object that rest on the
// wrappers alone: the equality through which a destroyed object compares
// equal to null, scripted destruction and the searches by managed type.
// None of them raises.

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/player/managers/InternalCallTable.h"

/// A null wrapper, one never bound and one whose object is gone are dead;
/// a script behaviour found only by instance ID counts as dead too.
bool IsNativeObjectAlive(MonoObject* wrapper);
/// Equal when both are dead, or both alive with the same instance ID.
bool CompareScriptingObjects(MonoObject* lhs, MonoObject* rhs);

MonoBoolean Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs);
void Object_Destroy(MonoObject* object, float delay);
MonoArray* Object_FindObjectsOfType(MonoReflectionType* type);
MonoArray* Object_FindObjectsOfTypeIncludingAssets(MonoReflectionType* type);

void RegisterObjectInternalCalls(InternalCallRegistrar registrar);
