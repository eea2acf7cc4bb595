/*
 * Translates between engine objects and their managed wrappers. A wrapper carries an instance ID
 * and a cached native pointer, read and written directly in its memory at offsets kept in one
 * shared word, or looked up from its class while that word is 0. On the way to managed code a
 * bound wrapper is reused, or a new one is made from the class table and bound under the creation
 * lock. On the way back the cached pointer is tried first, then the instance ID, and the class is
 * checked before the object is handed out.
 */
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/wrappers/ScriptingWrapperLayout.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/PPtr.h"

#include <atomic>
#include <cstdint>
#include <cstring>

// Both offsets in one word, so a reader never pairs an old offset with a new
// one. 0 is "none known": an offset is never 0, the object header comes first.
std::atomic<std::uint64_t> g_ScriptingWrapperLayout{0};

namespace
{
// Byte offsets from the start of the managed object. ReadLayout sets both or neither, so a class
// that lacks one of the fields has no valid layout at all.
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

// The instance ID's offset takes the low 32 bits and the cached pointer's the high 32. Offsets 16
// and 24, for example, give 0x0000001800000010. An invalid layout becomes 0, which LayoutOf reads
// as none known.
std::uint64_t Pack(const WrapperLayout& layout)
{
    if (!layout.IsValid())
        return 0;
    return static_cast<std::uint32_t>(layout.instanceIDOffset) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(layout.cachedPtrOffset)) << 32;
}

inline WrapperLayout LayoutOf(MonoObject* wrapper)
{
    // Relaxed order is enough because the word is all that is passed on: no other data depends on
    // having seen it.
    const std::uint64_t packed = g_ScriptingWrapperLayout.load(std::memory_order_relaxed);
    // Until a layout is set, each call searches the wrapper's own class by field name, which is
    // slower but needs no setup.
    if (__builtin_expect(packed == 0, 0))
        return ReadLayout(mono_object_get_class(wrapper));
    WrapperLayout layout;
    layout.instanceIDOffset = static_cast<int>(packed & 0xFFFFFFFFu);
    layout.cachedPtrOffset = static_cast<int>(packed >> 32);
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

// A null class, or one without both fields, stores 0 and so returns LayoutOf to the lookup per
// wrapper.
void SetScriptingWrapperLayoutClass(MonoClass* engineObject)
{
    g_ScriptingWrapperLayout.store(Pack(ReadLayout(engineObject)), std::memory_order_relaxed);
}

int GetInstanceIDFromScriptingWrapper(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return 0;
    WrapperLayout layout = LayoutOf(wrapper);
    if (!layout.IsValid())
        return 0;
    int instanceID;
    // Copying the bytes avoids reading the managed memory through a pointer of another type.
    std::memcpy(&instanceID, FieldAddress(wrapper, layout.instanceIDOffset), sizeof(instanceID));
    return instanceID;
}

// Gives the field just as stored: a null is not looked up by instance ID and the class is not
// checked, unlike in ScriptingObjectToObjectOfClass.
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

// The object is allocated without running a managed constructor, so its fields stay zero until
// BindScriptingWrapper fills them. Null for a class ID outside the table or with an empty entry.
MonoObject* InstantiateScriptingWrapperForClassID(int classID)
{
    MonoVTable* const* vtables = GetScriptingClassIDToVTable();
    if (vtables == nullptr || classID < 0 || classID >= GetScriptingClassIDToVTableSize())
        return nullptr;
    MonoVTable* vtable = vtables[classID];
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}

// Callers must go on with the returned wrapper, not the one they passed: if the object has one by
// now, that one is returned and theirs stays unbound.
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
    // Held over both the test and the binding, so that of two threads wrapping the same object the
    // second finds the wrapper of the first.
    ObjectCreationLock lock;
    if (MonoObject* bound = static_cast<MonoObject*>(object.GetManagedWrapper()))
        return bound;
    // Both fields are filled before the wrapper is bound: ObjectToScriptingObject picks up a bound
    // wrapper without taking this lock.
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
    // The managed object of a script behaviour is its script instance, so without a bound one
    // there is no plain wrapper to make.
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
    // On the main thread a miss among the existing objects goes on to loading; other threads take
    // the single call below.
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
    // One layout read for both fields: this runs at the start of every
    // internal call on an engine object.
    const WrapperLayout layout = LayoutOf(wrapper);
    if (!layout.IsValid())
        return nullptr;
    int instanceID;
    std::memcpy(&instanceID, FieldAddress(wrapper, layout.instanceIDOffset), sizeof(instanceID));
    // The ID is tested before the cached pointer, so a wrapper with ID 0 gives null whatever its
    // pointer holds.
    if (instanceID == 0)
        return nullptr;
    Object* object;
    std::memcpy(&object, FieldAddress(wrapper, layout.cachedPtrOffset), sizeof(object));
    // A null cached pointer is not final, as the ID may still lead to an object. The result is not
    // written back, so such a wrapper repeats the lookup on each call.
    if (object == nullptr)
        object = Object::ResolveInstanceID(instanceID);
    if (object == nullptr)
        return nullptr;
    // The cached object is tested too: a wrapper of another class must not be
    // taken for the class an internal call works on. The exact class needs
    // no table.
    if (object->GetCachedClassID() != classID && !object->IsDerivedFromClassID(classID))
        return nullptr;
    return object;
}

// Notes the object's exact class, which may be derived from the one asked for. When the conversion
// fails, derivedClassID keeps its earlier value.
Object* ScriptingObjectToObjectOfClassNoting(MonoObject* wrapper, int classID, std::atomic<int>& derivedClassID)
{
    Object* object = ScriptingObjectToObjectOfClass(wrapper, classID);
    if (object != nullptr)
        derivedClassID.store(object->GetCachedClassID(), std::memory_order_relaxed);
    return object;
}

// Climbs from the class through its parents and answers the first whose name gives a usable engine
// class ID. For a script class Enemy derived from MonoBehaviour, where the engine knows no Enemy,
// the first pass finds nothing and the second answers MonoBehaviour's ID.
int GetClassIDForScriptingClass(MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || klass == nullptr)
        return -1;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    // Classes outside the engine's object hierarchy are refused before names are compared, so an
    // unrelated class cannot get an ID by sharing an engine class's name.
    if (!ScriptingClassIsSubclassOf(klass, common.engineObject))
        return -1;

    int lastID = -1;
    for (MonoClass* current = klass; current != nullptr; current = GetScriptingClassParent(current))
    {
        const char* name = GetScriptingClassName(current);
        // A ScriptableObject is a MonoBehaviour on the engine side, so it is looked up under that
        // name. The namespace test keeps a script's own class called ScriptableObject out of this.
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
    // Reached when every class was passed over. The value is the lookup result of the topmost
    // class, so callers have to test it against kClassIDLimit as well as for being negative.
    return lastID;
}
