#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/PPtr.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace
{
// Where the two fields of VeltoEngine.Object lie in every wrapper. The
// offsets are read from the class the scripting manager found; without a
// manager, from the wrapper's own class each time.
struct WrapperLayout
{
    int instanceIDOffset = -1;
    int cachedPtrOffset = -1;

    bool IsValid() const { return instanceIDOffset >= 0 && cachedPtrOffset >= 0; }
};

WrapperLayout ReadLayout(MonoClass* klass)
{
    WrapperLayout layout;
    if (klass == nullptr)
        return layout;
    // The lookup searches the base classes too.
    MonoClassField* instanceID = mono_class_get_field_from_name(klass, "m_InstanceID");
    MonoClassField* cachedPtr = mono_class_get_field_from_name(klass, "m_CachedPtr");
    if (instanceID == nullptr || cachedPtr == nullptr)
        return layout;
    layout.instanceIDOffset = static_cast<int>(mono_field_get_offset(instanceID));
    layout.cachedPtrOffset = static_cast<int>(mono_field_get_offset(cachedPtr));
    return layout;
}

std::atomic<MonoClass*> g_LayoutClass{nullptr};
std::atomic<int> g_InstanceIDOffset{-1};
std::atomic<int> g_CachedPtrOffset{-1};
std::mutex g_LayoutMutex;

WrapperLayout LayoutOf(MonoObject* wrapper)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* objectClass = manager != nullptr ? manager->GetCommonClasses().engineObject : nullptr;
    if (objectClass == nullptr)
        return ReadLayout(mono_object_get_class(wrapper));
    if (g_LayoutClass.load(std::memory_order_acquire) != objectClass)
    {
        std::lock_guard<std::mutex> lock(g_LayoutMutex);
        if (g_LayoutClass.load(std::memory_order_relaxed) != objectClass)
        {
            WrapperLayout layout = ReadLayout(objectClass);
            g_InstanceIDOffset.store(layout.instanceIDOffset, std::memory_order_relaxed);
            g_CachedPtrOffset.store(layout.cachedPtrOffset, std::memory_order_relaxed);
            g_LayoutClass.store(objectClass, std::memory_order_release);
        }
    }
    WrapperLayout layout;
    layout.instanceIDOffset = g_InstanceIDOffset.load(std::memory_order_relaxed);
    layout.cachedPtrOffset = g_CachedPtrOffset.load(std::memory_order_relaxed);
    return layout;
}

char* FieldAddress(MonoObject* wrapper, int offset)
{
    return reinterpret_cast<char*>(wrapper) + offset;
}

// The test of a game object's or component's tagged entries: 0 is null.
Object* ResolveNonZero(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return Object::ResolveInstanceID(instanceID);
}
} // namespace

int GetInstanceIDFromScriptingWrapper(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return 0;
    WrapperLayout layout = LayoutOf(wrapper);
    if (!layout.IsValid())
        return 0;
    int instanceID;
    std::memcpy(&instanceID, FieldAddress(wrapper, layout.instanceIDOffset), sizeof(instanceID));
    return instanceID;
}

Object* GetCachedPtrFromScriptingWrapper(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    WrapperLayout layout = LayoutOf(wrapper);
    if (!layout.IsValid())
        return nullptr;
    Object* object;
    std::memcpy(&object, FieldAddress(wrapper, layout.cachedPtrOffset), sizeof(object));
    return object;
}

void SetScriptingWrapperInstanceID(MonoObject* wrapper, int instanceID)
{
    if (wrapper == nullptr)
        return;
    WrapperLayout layout = LayoutOf(wrapper);
    if (layout.IsValid())
        std::memcpy(FieldAddress(wrapper, layout.instanceIDOffset), &instanceID, sizeof(instanceID));
}

void StoreScriptingWrapperCachedPtr(MonoObject* wrapper, Object* object)
{
    if (wrapper == nullptr)
        return;
    // A native address, not a managed reference: no write barrier.
    WrapperLayout layout = LayoutOf(wrapper);
    if (layout.IsValid())
        std::memcpy(FieldAddress(wrapper, layout.cachedPtrOffset), &object, sizeof(object));
}

MonoObject* InstantiateScriptingWrapperForClassID(int classID)
{
    MonoVTable* const* vtables = GetScriptingClassIDToVTable();
    if (vtables == nullptr || classID < 0 || classID >= GetScriptingClassIDToVTableSize())
        return nullptr;
    MonoVTable* vtable = vtables[classID];
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}

MonoObject* BindScriptingWrapper(MonoObject* wrapper, Object& object)
{
    if (wrapper == nullptr)
        return nullptr;
    if (!IsMonoScriptingBridgeInstalled())
    {
        // Without it a destroyed object would leave its wrapper pointing at freed memory.
        ErrorString("Managed wrappers need the scripting bridge installed before the runtime starts");
        return nullptr;
    }
    ObjectCreationLock lock;
    if (MonoObject* bound = static_cast<MonoObject*>(object.GetManagedWrapper()))
        return bound;
    StoreScriptingWrapperCachedPtr(wrapper, &object);
    SetScriptingWrapperInstanceID(wrapper, object.GetInstanceID());
    object.BindManagedWrapper(wrapper);
    return wrapper;
}

MonoObject* ObjectToScriptingObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // Pinned by the object's handle: the address stays valid while it lives.
    if (MonoObject* bound = static_cast<MonoObject*>(object->GetManagedWrapper()))
        return bound;
    const int classID = object->GetCachedClassID();
    if (classID == ClassID(MonoBehaviour))
        return nullptr;
    MonoObject* wrapper = InstantiateScriptingWrapperForClassID(classID);
    return wrapper != nullptr ? BindScriptingWrapper(wrapper, *object) : nullptr;
}

MonoObject* InstanceIDToScriptingObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return ObjectToScriptingObject(ResolveObjectInstanceID(instanceID));
}

Object* ResolveObjectInstanceIDOrNull(int instanceID)
{
    return ResolveNonZero(instanceID);
}

Object* ResolveComponentInstanceID(int instanceID)
{
    return ResolveNonZero(instanceID);
}

Object* ResolveObjectInstanceID(int instanceID)
{
    if (CurrentThreadIsMainThread())
    {
        if (Object* object = Object::FindObjectByInstanceID(instanceID))
            return object;
        return LoadObjectByInstanceID(instanceID);
    }
    return Object::ResolveInstanceID(instanceID);
}

Object* ScriptingObjectToObjectOfClass(MonoObject* wrapper, int classID)
{
    if (wrapper == nullptr)
        return nullptr;
    const int instanceID = GetInstanceIDFromScriptingWrapper(wrapper);
    if (instanceID == 0)
        return nullptr;
    Object* object = GetCachedPtrFromScriptingWrapper(wrapper);
    if (object == nullptr)
        object = Object::ResolveInstanceID(instanceID);
    // The cached object is tested too: a wrapper of another class must not be
    // taken for the class an internal call works on.
    if (object == nullptr || !object->IsDerivedFromClassID(classID))
        return nullptr;
    return object;
}

int GetClassIDForScriptingClass(MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || klass == nullptr)
        return -1;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (!ScriptingClassIsSubclassOf(klass, common.engineObject))
        return -1;

    int lastID = -1;
    for (MonoClass* current = klass; current != nullptr; current = GetScriptingClassParent(current))
    {
        const char* name = GetScriptingClassName(current);
        if (std::strcmp(name, "ScriptableObject") == 0 && std::strcmp(GetScriptingClassNamespace(current), "VeltoEngine") == 0)
            name = "MonoBehaviour";
        const int classID = Object::GetClassIDByName(name);
        lastID = classID;
        if (classID < 0 || classID >= kClassIDLimit)
            continue;
        // A script class named like an engine class is not that engine class.
        if (ScriptingClassIsSubclassOf(current, common.monoBehaviour) && !IsDerivedFrom(classID, ClassID(MonoBehaviour)))
            continue;
        return classID;
    }
    return lastID;
}
