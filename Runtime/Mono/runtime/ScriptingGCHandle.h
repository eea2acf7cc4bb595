#pragma once
// The one way native code keeps managed references and stores them into
// managed memory. The collector moves objects and scans neither the engine's
// heap nor thread-local storage, so a reference native code keeps beyond the
// current call lives in a GC handle, and a raw pointer read from one is
// re-read after any call that may allocate. A reference written into a
// managed object or array goes through the runtime's write barrier, which
// the generational collector needs to find old-to-young references.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <cstddef>
#include <cstdint>

/// A GC handle owned by native code; move-only, freed with its owner.
class ScriptingObjectHandle
{
public:
    enum Kind
    {
        /// Keeps the target alive; the target may move.
        kStrong,
        /// Keeps the target alive where it is: its address may be cached.
        kPinned,
        /// Does not keep the target alive; reads null once it is collected.
        kWeak,
    };

    ScriptingObjectHandle() = default;
    /// An empty handle for a null target.
    explicit ScriptingObjectHandle(MonoObject* target, Kind kind = kStrong);
    ~ScriptingObjectHandle()
    {
        if (m_Handle != 0)
            Reset();
    }
    ScriptingObjectHandle(ScriptingObjectHandle&& other) noexcept;
    ScriptingObjectHandle& operator=(ScriptingObjectHandle&& other) noexcept;
    ScriptingObjectHandle(const ScriptingObjectHandle&) = delete;
    ScriptingObjectHandle& operator=(const ScriptingObjectHandle&) = delete;

    /// The target's current address; null when empty or collected.
    MonoObject* Get() const;
    /// Frees the handle, then holds the new target (none for null).
    void Reset(MonoObject* target = nullptr, Kind kind = kStrong);
    bool IsEmpty() const { return m_Handle == 0; }
    /// The runtime's handle, still owned by this object.
    std::uint32_t GetRaw() const { return m_Handle; }

private:
    std::uint32_t m_Handle = 0;
};

/// The target of a raw handle (the object model keeps raw handles); null for 0.
MonoObject* GetScriptingGCHandleTarget(std::uint32_t handle);

/// Calls visit with the target of every strong and pinned ScriptingObjectHandle
/// alive now (weak ones and collected targets are left out), under the lock
/// that guards their list: other threads wait to make or free such handles
/// meanwhile, so the visitor should only pin what it needs and return.
void ForEachEngineHeldScriptingObject(void (*visit)(MonoObject* target, void* userData), void* userData);

/// Stores a reference into a reference-typed field of a managed object.
void StoreScriptingReferenceInField(MonoObject* owner, MonoClassField* field, MonoObject* value);
/// Stores a reference as element index of a managed array of references.
void StoreScriptingReferenceInArray(MonoArray* array, std::size_t index, MonoObject* value);
/// Stores a reference into a slot that lies in managed memory (a field of a
/// boxed value, a value-type element of an array). Never for native memory.
void StoreScriptingReference(void* slotInManagedMemory, MonoObject* value);
/// Copies count values of the value class from native memory into managed
/// memory (consecutive array elements), references among their fields
/// included, through one barrier for all of them.
void StoreScriptingValues(void* destinationInManagedMemory, const void* values, int count, MonoClass* valueClass);
