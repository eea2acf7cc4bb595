/*
 * Answers managed equality, destruction and searches by type from the wrappers. Equality asks
 * IsNativeObjectAlive about each side first and looks at instance IDs only when both are alive.
 * The other calls pass their arguments straight on to the shared destroy and search functions.
 */
#include "Runtime/bindings/VeltoEngineObject.h"

#include "Runtime/Mono/FindObjectsOfType.h"
#include "Runtime/Mono/ScriptingDestroy.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/objects/model/PPtr.h"

bool IsNativeObjectAlive(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return false;
    // A cached native pointer settles the matter, so only a wrapper without one costs the lookup
    // by instance ID.
    if (GetCachedPtrFromScriptingWrapper(wrapper) != nullptr)
        return true;
    Object* object = PPtr<Object>::Deref(GetInstanceIDFromScriptingWrapper(wrapper));
    return object != nullptr && object->GetCachedClassID() != ClassID(MonoBehaviour);
}

bool CompareScriptingObjects(MonoObject* lhs, MonoObject* rhs)
{
    const bool lhsDead = !IsNativeObjectAlive(lhs);
    // A shortcut with the same answer as the general path, since a null rhs counts as dead there
    // too.
    if (rhs == nullptr)
        return lhsDead;
    const bool rhsDead = !IsNativeObjectAlive(rhs);
    // One dead side makes the flags differ and gives false; two dead sides give true even when
    // their instance IDs differ.
    if (lhsDead || rhsDead)
        return lhsDead == rhsDead;
    return GetInstanceIDFromScriptingWrapper(lhs) == GetInstanceIDFromScriptingWrapper(rhs);
}

MonoBoolean Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    return CompareScriptingObjects(lhs, rhs) ? 1 : 0;
}

void Object_Destroy(MonoObject* object, float delay)
{
    DestroyObjectFromScripting(object, delay);
}

MonoArray* Object_FindObjectsOfType(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

MonoArray* Object_FindObjectsOfTypeIncludingAssets(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindObjectsIncludingAssets);
}

void RegisterObjectInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Object::CompareBaseObjectsInternal",
              ToInternalCallFunction(&Object_CompareBaseObjectsInternal));
    registrar("VeltoEngine.Object::Destroy", ToInternalCallFunction(&Object_Destroy));
    registrar("VeltoEngine.Object::FindObjectsOfType", ToInternalCallFunction(&Object_FindObjectsOfType));
    // A second managed name for the same function, so both behave alike.
    registrar("VeltoEngine.Object::DestroyObject", ToInternalCallFunction(&Object_Destroy));
    registrar("VeltoEngine.Object::FindSceneObjectsOfType", ToInternalCallFunction(&Object_FindObjectsOfType));
    registrar("VeltoEngine.Object::FindObjectsOfTypeIncludingAssets",
              ToInternalCallFunction(&Object_FindObjectsOfTypeIncludingAssets));
}
