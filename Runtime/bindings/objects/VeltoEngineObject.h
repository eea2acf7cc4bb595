#pragma once
// The internal calls of the managed VeltoEngine.Object: the equality through
// which a destroyed object compares equal to null, names and hide flags,
// copies, destruction and the searches by managed type. Destruction,
// DontDestroyOnLoad and ToString accept null and destroyed objects; the
// members that need a live object raise NullReferenceException.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

class Vector3f;
class Quaternionf;

/// A null wrapper, one never bound and one whose object is gone are dead;
/// a script behaviour found only by instance ID counts as dead too.
bool IsNativeObjectAlive(MonoObject* wrapper);
/// Equal when both are dead, or both alive with the same instance ID.
bool CompareScriptingObjects(MonoObject* lhs, MonoObject* rhs);

MonoBoolean Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs);
MonoObject* Object_Internal_CloneSingle(ScriptingRaise& raise, MonoObject* source);
MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingRaise& raise, MonoObject* source,
                                                            const Vector3f* position, const Quaternionf* rotation);
void Object_Destroy(MonoObject* object, float delay);
void Object_DestroyImmediate(ScriptingRaise& raise, MonoObject* object, MonoBoolean allowDestroyingAssets);
MonoArray* Object_FindObjectsOfType(MonoReflectionType* type);
MonoString* Object_get_name(ScriptingRaise& raise, MonoObject* self);
void Object_set_name(ScriptingRaise& raise, MonoObject* self, MonoString* value);
void Object_DontDestroyOnLoad(ScriptingRaise& raise, MonoObject* target);
int Object_get_hideFlags(ScriptingRaise& raise, MonoObject* self);
void Object_set_hideFlags(ScriptingRaise& raise, MonoObject* self, int value);
MonoArray* Object_FindObjectsOfTypeIncludingAssets(MonoReflectionType* type);
MonoString* Object_ToString(ScriptingRaise& raise, MonoObject* self);

void RegisterObjectInternalCalls(InternalCallRegistrar registrar);
