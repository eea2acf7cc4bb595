/*
 * Carries out the managed Object calls: equality, cloning, destruction, names, flags and searches.
 * Calls that need a live object resolve the wrapper with the raising lookup and return early on
 * null; the tolerant ones use the plain lookup or pass the wrapper on. Equality rests on
 * IsNativeObjectAlive, which decides whether anything native still stands behind a wrapper.
 * Handlers that take a ScriptingRaise are registered through InternalCall and the others through
 * ToInternalCallFunction, so changing a signature means changing its registration too.
 */
#include "Runtime/bindings/objects/VeltoEngineObject.h"

#include "Runtime/Mono/wrappers/FindObjectsOfType.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingDestroy.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/objects/model/ObjectCloning.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/player/levels/LevelLoadState.h"

bool IsNativeObjectAlive(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return false;
    // A cached native pointer settles the question without a lookup by ID.
    if (GetCachedPtrFromScriptingWrapper(wrapper) != nullptr)
        return true;
    // A wrapper without a cached pointer can still carry the instance ID of an existing object, so
    // the ID is tried next; one that leads nowhere means dead.
    Object* object = PPtr<Object>::Deref(GetInstanceIDFromScriptingWrapper(wrapper));
    return object != nullptr && object->GetCachedClassID() != ClassID(MonoBehaviour);
}

bool CompareScriptingObjects(MonoObject* lhs, MonoObject* rhs)
{
    const bool lhsDead = !IsNativeObjectAlive(lhs);
    // A shortcut for comparing with null. It gives what the general path would, since a null right
    // side counts as dead.
    if (rhs == nullptr)
        return lhsDead;
    const bool rhsDead = !IsNativeObjectAlive(rhs);
    // Once either side is dead, the IDs no longer matter: two destroyed objects with IDs 12 and 40
    // are equal, while a dead and a live one are not, whatever their IDs.
    if (lhsDead || rhsDead)
        return lhsDead == rhsDead;
    // IDs are compared and not wrapper addresses, so two wrappers of one native object are equal.
    return GetInstanceIDFromScriptingWrapper(lhs) == GetInstanceIDFromScriptingWrapper(rhs);
}

MonoBoolean Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    return CompareScriptingObjects(lhs, rhs) ? 1 : 0;
}

// The source is resolved before the request scope opens, so a dead source raises and returns
// without any cloning work.
MonoObject* Object_Internal_CloneSingle(ScriptingRaise& raise, MonoObject* source)
{
    Object* original = ScriptingObjectToObjectOrThrow<Object>(source, raise);
    if (original == nullptr)
        return nullptr;
    scriptobjects::RequestScope request;
    return ObjectToScriptingObject(CloneObject(*original));
}

// Position and rotation come by reference from the managed side and are read without a null test,
// so both pointers must be valid.
MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingRaise& raise, MonoObject* source,
                                                            const Vector3f* position, const Quaternionf* rotation)
{
    Object* original = ScriptingObjectToObjectOrThrow<Object>(source, raise);
    if (original == nullptr)
        return nullptr;
    scriptobjects::RequestScope request;
    return ObjectToScriptingObject(CloneObjectWithPose(*original, *position, *rotation));
}

// Also registered as DestroyObject. The wrapper is passed on unresolved, together with the delay.
void Object_Destroy(MonoObject* object, float delay)
{
    DestroyObjectFromScripting(object, delay);
}

// Uses the lookup that does not raise, so a null or destroyed wrapper simply arrives as a null
// object.
void Object_DestroyImmediate(ScriptingRaise&, MonoObject* object, MonoBoolean)
{
    scriptobjects::RequestScope request;
    DestroyObjectImmediately(ScriptingObjectToObject<Object>(object), false);
}

// Also registered as FindSceneObjectsOfType. The search mode is all that sets it apart from the
// search that includes assets.
MonoArray* Object_FindObjectsOfType(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

MonoString* Object_get_name(ScriptingRaise& raise, MonoObject* self)
{
    Object* object = ScriptingObjectToObjectOrThrow<Object>(self, raise);
    return object != nullptr ? CreateScriptingString(object->GetName()) : nullptr;
}

// The converted string is a temporary that lasts until SetName returns, so its c_str pointer must
// not be kept beyond the call.
void Object_set_name(ScriptingRaise& raise, MonoObject* self, MonoString* value)
{
    if (Object* object = ScriptingObjectToObjectOrThrow<Object>(self, raise))
        object->SetName(ScriptingStringToStdString(value).c_str());
}

// A null or destroyed target is skipped silently.
void Object_DontDestroyOnLoad(ScriptingRaise&, MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject<Object>(target))
        MarkDontDestroyOnLoad(object);
}

// 0 also means that no flags are set; only the pending exception marks a dead object.
int Object_get_hideFlags(ScriptingRaise& raise, MonoObject* self)
{
    Object* object = ScriptingObjectToObjectOrThrow<Object>(self, raise);
    return object != nullptr ? object->GetHideFlags() : 0;
}

void Object_set_hideFlags(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (Object* object = ScriptingObjectToObjectOrThrow<Object>(self, raise))
        object->SetHideFlags(value);
}

MonoArray* Object_FindObjectsOfTypeIncludingAssets(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindObjectsIncludingAssets);
}

// A dead wrapper resolves to null and is still described, so printing a destroyed object does not
// raise.
MonoString* Object_ToString(ScriptingRaise&, MonoObject* self)
{
    return CreateScriptingStringFromStdString(GetObjectDescription(ScriptingObjectToObject<Object>(self)));
}

void RegisterObjectInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Object::CompareBaseObjectsInternal",
              ToInternalCallFunction(&Object_CompareBaseObjectsInternal));
    registrar("VeltoEngine.Object::Internal_CloneSingle", InternalCall<&Object_Internal_CloneSingle>());
    registrar("VeltoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
              InternalCall<&Object_INTERNAL_CALL_Internal_InstantiateSingle>());
    registrar("VeltoEngine.Object::Destroy", ToInternalCallFunction(&Object_Destroy));
    registrar("VeltoEngine.Object::DestroyImmediate", InternalCall<&Object_DestroyImmediate>());
    registrar("VeltoEngine.Object::FindObjectsOfType", ToInternalCallFunction(&Object_FindObjectsOfType));
    registrar("VeltoEngine.Object::get_name", InternalCall<&Object_get_name>());
    registrar("VeltoEngine.Object::set_name", InternalCall<&Object_set_name>());
    registrar("VeltoEngine.Object::DontDestroyOnLoad", InternalCall<&Object_DontDestroyOnLoad>());
    registrar("VeltoEngine.Object::get_hideFlags", InternalCall<&Object_get_hideFlags>());
    registrar("VeltoEngine.Object::set_hideFlags", InternalCall<&Object_set_hideFlags>());
    // Destroy and DestroyObject share one handler, so they cannot drift apart.
    registrar("VeltoEngine.Object::DestroyObject", ToInternalCallFunction(&Object_Destroy));
    registrar("VeltoEngine.Object::FindSceneObjectsOfType", ToInternalCallFunction(&Object_FindObjectsOfType));
    registrar("VeltoEngine.Object::FindObjectsOfTypeIncludingAssets",
              ToInternalCallFunction(&Object_FindObjectsOfTypeIncludingAssets));
    registrar("VeltoEngine.Object::ToString", InternalCall<&Object_ToString>());
}
