#pragma once
// Every engine object that scripts see has one managed wrapper: an object of
// the managed class of its engine class (VeltoEngine.Transform for a
// Transform) holding the instance ID and a cached pointer to it. The wrapper
// is made on first request and bound under the object-creation lock, so an
// object never gets two; the object keeps it through a pinned GC handle, so
// its address stays valid while the object lives. Destroying the object
// clears the cached pointer: the wrapper then resolves to null.
//
// A script behaviour (MonoBehaviour) gets no generated wrapper: its wrapper
// is its script instance.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/objects/model/Object.h"

#include <atomic>
#include <cstdint>
#include <cstring>

// The wrapper's fields, at the offsets the runtime gives them (read once per
// engine module). A null wrapper reads 0 and null.
int GetInstanceIDFromScriptingWrapper(MonoObject* wrapper);
Object* GetCachedPtrFromScriptingWrapper(MonoObject* wrapper);
void SetScriptingWrapperInstanceID(MonoObject* wrapper, int instanceID);
/// The store behind the object model's SetScriptingWrapperCachedPtr.
void StoreScriptingWrapperCachedPtr(MonoObject* wrapper, Object* object);

/// The object's wrapper, made on first request; null for null, for a script
/// behaviour without script instance and for a class without managed class.
MonoObject* ObjectToScriptingObject(Object* object);
/// 0 gives null; otherwise the wrapper of the resolved (loaded when needed) object.
MonoObject* InstanceIDToScriptingObject(int instanceID);
/// Binds a new wrapper to the object, or answers the one bound already (the
/// new one is then left to the collector). Null when the bridge that clears
/// wrappers of destroyed objects is not installed.
MonoObject* BindScriptingWrapper(MonoObject* wrapper, Object& object);
/// A new, unbound object of the managed class of a class ID (no constructor
/// runs); null for a class ID without managed class or outside the table.
MonoObject* InstantiateScriptingWrapperForClassID(int classID);

/// 0 gives null; else the instance-ID table's entry; else the object loaded.
Object* ResolveObjectInstanceIDOrNull(int instanceID);
/// The same rule, for a game object's tagged component entries.
Object* ResolveComponentInstanceID(int instanceID);
/// The table's entry, else the load (which answers null for ids <= 0).
Object* ResolveObjectInstanceID(int instanceID);

/// The engine object behind a wrapper when it derives from classID: the
/// cached pointer while the object lives, else the object of the wrapper's
/// instance ID (loaded when it belongs to a file); null otherwise.
Object* ScriptingObjectToObjectOfClass(MonoObject* wrapper, int classID);

/// The two field offsets of VeltoEngine.Object in one word, the instance ID's
/// in the low half (ScriptingWrapperLayout.h publishes them); 0 while unknown.
extern std::atomic<std::uint64_t> g_ScriptingWrapperLayout;

/// ScriptingObjectToObjectOfClass, noting in derivedClassID the class of
/// the object it answers: the slow path of ScriptingObjectToObject.
Object* ScriptingObjectToObjectOfClassNoting(MonoObject* wrapper, int classID, std::atomic<int>& derivedClassID);

template <class T>
[[gnu::always_inline]] inline T* ScriptingObjectToObject(MonoObject* wrapper)
{
    // Every internal call on an engine object starts here, so a bound
    // wrapper of T's class, or of the class derived from T seen last, is
    // answered inline; everything else takes the full path. Derivation
    // between class IDs never changes, so a class that passed once passes.
    static std::atomic<int> s_DerivedClassID{-1};
    const std::uint64_t layout = g_ScriptingWrapperLayout.load(std::memory_order_relaxed);
    if (__builtin_expect(wrapper != nullptr && layout != 0, 1))
    {
        const char* fields = reinterpret_cast<const char*>(wrapper);
        int instanceID;
        Object* object;
        std::memcpy(&instanceID, fields + static_cast<std::uint32_t>(layout), sizeof(instanceID));
        std::memcpy(&object, fields + (layout >> 32), sizeof(object));
        if (instanceID == 0)
            return nullptr;
        if (__builtin_expect(object != nullptr, 1))
        {
            const int classID = object->GetCachedClassID();
            if (classID == T::GetClassIDStatic() || classID == s_DerivedClassID.load(std::memory_order_relaxed))
                return static_cast<T*>(object);
        }
    }
    return static_cast<T*>(ScriptingObjectToObjectOfClassNoting(wrapper, T::GetClassIDStatic(), s_DerivedClassID));
}

/// The same; where it gives null, a NullReferenceException without message
/// is recorded for the internal call's wrapper to raise.
template <class T>
T* ScriptingObjectToObjectOrThrow(MonoObject* wrapper, ScriptingRaise& raise)
{
    T* object = ScriptingObjectToObject<T>(wrapper);
    if (object == nullptr)
        RaiseNullReferenceExceptionNoMessage(raise);
    return object;
}

/// The engine class ID a managed class stands for: its own name's, else its
/// nearest base class's (a script class answers MonoBehaviour's, 114);
/// negative for a class that does not derive from the managed Object.
int GetClassIDForScriptingClass(MonoClass* klass);
