/*
 * Bridges loaded engine objects and managed types for the asset internal calls. A System.Type is
 * resolved to a class through the scripting manager's cache, and candidates are then tested either
 * by the class of their wrapper or by a component search on a game object. Results travel as
 * instance IDs until an array is built, because scripts may destroy objects in between. Request
 * objects wrap a native operation and then get their reference fields filled by name.
 */
#include "Runtime/bindings/objects/ScriptingAssetLookup.h"

#include "Runtime/Mono/messages/ComponentSearch.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/bindings/objects/VeltoEngineAsyncOperation.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"

MonoClass* GetClassOfScriptingType(MonoReflectionType* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return type != nullptr && manager != nullptr ? manager->GetClassCache().LookupClassMapByReflectionType(type)
                                                 : nullptr;
}

Object* MatchObjectOfClass(Object& object, MonoClass* klass)
{
    MonoObject* wrapper = ObjectToScriptingObject(&object);
    return wrapper != nullptr && ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), klass) ? &object
                                                                                                      : nullptr;
}

Object* MatchFirstComponentOfType(Object& object, MonoReflectionType* type, ScriptingRaise& raise)
{
    // The class ID is tested first because the static_cast below is valid only for a game object.
    if (!object.IsDerivedFromClassID(ClassID(GameObject)))
        return nullptr;
    // The search may set raise, so callers have to look at it before they use the result.
    MonoObject* component = ScriptingGetComponentOfType(static_cast<GameObject&>(object), type, raise);
    return component != nullptr ? GetCachedPtrFromScriptingWrapper(component) : nullptr;
}

MonoArray* CreateScriptingObjectArray(const std::vector<int>& instanceIDs)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* elementClass = manager != nullptr ? manager->GetCommonClasses().engineObject : nullptr;
    if (elementClass == nullptr)
    {
        ErrorString("The managed VeltoEngine.Object class is missing; no objects can be handed to the script");
        return nullptr;
    }
    for (int instanceID : instanceIDs)
        ObjectToScriptingObject(Object::FindObjectByInstanceID(instanceID));
    // Allocated after the wrappers, so the fill loop below only reads wrappers that already exist
    // and makes no managed object while it holds this raw pointer.
    MonoArray* array = CreateScriptingArray(elementClass, instanceIDs.size());
    for (size_t i = 0; i < instanceIDs.size(); ++i)
    {
        // Resolved a second time instead of keeping pointers from the first loop. With IDs 12, 15
        // and 18 where 15 is gone, the array still has length 3 and element 1 stays null.
        Object* object = Object::FindObjectByInstanceID(instanceIDs[i]);
        if (object != nullptr)
            StoreScriptingReferenceInArray(array, i, static_cast<MonoObject*>(object->GetManagedWrapper()));
    }
    return array;
}

MonoObject* CreateScriptingRequest(AsyncOperation* operation, MonoClass* klass,
                                   std::initializer_list<ScriptingRequestField> fields)
{
    MonoObject* request = CreateScriptingAsyncOperationOfClass(operation, klass);
    if (request == nullptr)
        return nullptr;
    for (const ScriptingRequestField& field : fields)
    {
        MonoClassField* slot = mono_class_get_field_from_name(klass, field.name);
        // A missing field is logged and skipped; the other fields are still set and the request is
        // still returned.
        if (slot == nullptr)
        {
            ErrorString(FormatString("The managed %s has no field %s", GetScriptingClassName(klass), field.name));
            continue;
        }
        // A null value needs no store, since the fields of a new managed object start out null.
        if (field.value != nullptr)
            StoreScriptingReferenceInField(request, slot, field.value);
    }
    return request;
}
