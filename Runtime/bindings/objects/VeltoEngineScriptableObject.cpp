/*
 * Serves the managed ScriptableObject calls by handing each to the engine's creation or lookup
 * functions; creation by name or by type returns the managed object, while the call for an
 * existing instance returns nothing.
 */
#include "Runtime/bindings/objects/VeltoEngineScriptableObject.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/wrappers/ScriptableObjectCreation.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"

namespace
{
void ScriptableObject_Internal_CreateScriptableObject(ScriptingRaise&, MonoObject* self)
{
    CreateScriptableObjectForInstance(self);
}

// The player keeps no record of changed objects: only the object is checked.
void ScriptableObject_INTERNAL_CALL_SetDirty(ScriptingRaise& raise, MonoObject* self)
{
    // The returned pointer is not needed: the lookup runs for the exception it records in raise
    // when self names no live object.
    ScriptingObjectToObjectOrThrow<MonoBehaviour>(self, raise);
}

MonoObject* ScriptableObject_CreateInstance(ScriptingRaise&, MonoString* className)
{
    // The managed name is converted to a std::string first, and the temporary lives until the
    // creation call returns.
    return CreateScriptableObject(ScriptingStringToStdString(className));
}

MonoObject* ScriptableObject_CreateInstanceFromType(ScriptingRaise&, MonoReflectionType* type)
{
    return CreateScriptableObjectFromType(type);
}
} // namespace

void RegisterScriptableObjectInternalCalls(InternalCallRegistrar registrar)
{
    // Managed methods are bound by these strings, so they must follow the managed declarations;
    // the C++ names are free to change.
    registrar("VeltoEngine.ScriptableObject::Internal_CreateScriptableObject",
              InternalCall<&ScriptableObject_Internal_CreateScriptableObject>());
    registrar("VeltoEngine.ScriptableObject::INTERNAL_CALL_SetDirty",
              InternalCall<&ScriptableObject_INTERNAL_CALL_SetDirty>());
    registrar("VeltoEngine.ScriptableObject::CreateInstance", InternalCall<&ScriptableObject_CreateInstance>());
    registrar("VeltoEngine.ScriptableObject::CreateInstanceFromType",
              InternalCall<&ScriptableObject_CreateInstanceFromType>());
}
