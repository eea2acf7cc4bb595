#include "Runtime/Mono/wrappers/FindObjectsOfType.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"

#include <vector>

namespace
{
// Hide flags bit 4: the object is left out of searches (bit 17 of the flags word).
constexpr int kHideFlagDontFind = 4;

bool PassesSceneTest(Object& object)
{
    if (object.IsPersistent())
        return false;
    if (object.IsDerivedFromClassID(ClassID(GameObject)))
        return static_cast<GameObject&>(object).IsActive();
    if (object.IsDerivedFromClassID(ClassID(Component)))
    {
        GameObject* gameObject = static_cast<Component&>(object).GetGameObjectPtr();
        return gameObject != nullptr && gameObject->IsActive();
    }
    return true;
}

// Cubemaps are Texture2D in the engine and script behaviours all share one
// class ID: for those the managed class decides.
bool NeedsManagedClassTest(Object& object)
{
    return object.IsDerivedFromClassID(ClassID(MonoBehaviour)) || object.IsDerivedFromClassID(ClassID(Cubemap));
}
} // namespace

MonoArray* FindAllObjectsOfType(MonoReflectionType* type, int mode)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetClassCache().LookupClassMapByReflectionType(type) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = GetClassIDForScriptingClass(klass);
    if (classID < 0 || classID >= kClassIDLimit)
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from VeltoEngine.Object. Type is ") +
                    GetScriptingClassName(klass) + ".");
        return nullptr;
    }

    std::vector<int> instanceIDs;
    Object::FindObjectIDsOfClass(classID, &instanceIDs, true);

    // The objects kept, in instance-ID order. Their wrappers are bound, and so
    // pinned, once made: the array is filled from them after it is created.
    dynamic_array<Object*> kept(kMemTempAlloc);
    kept.reserve(instanceIDs.size());
    for (int instanceID : instanceIDs)
    {
        Object* object = ResolveObjectInstanceID(instanceID);
        if (object == nullptr)
            continue;
        if (mode != kFindAllObjects && (object->GetHideFlags() & kHideFlagDontFind) != 0)
            continue;
        if (mode == kFindSceneObjects && !PassesSceneTest(*object))
            continue;
        MonoObject* wrapper = ObjectToScriptingObject(object);
        if (wrapper == nullptr)
            continue;
        if (NeedsManagedClassTest(*object) && !ScriptingClassIsSubclassOf(mono_object_get_class(wrapper), klass))
            continue;
        kept.push_back(object);
    }

    MonoArray* array = CreateScriptingArray(klass, kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        SetScriptingArrayElementObject(array, i, static_cast<MonoObject*>(kept[i]->GetManagedWrapper()));
    return array;
}
