#include "Runtime/Mono/runtime/ScriptingGCHandle.h"

#include "Runtime/core/threads/Mutex.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
// The strong and pinned handles of every live ScriptingObjectHandle, for the
// walk of what managed code keeps alive. Handles are made on the loading
// thread too; the mutex is recursive, so a visitor may make handles. Both
// live to the end of the process: a handle held by a static object may be
// freed after every function-local static is gone.
Mutex& HeldHandlesMutex()
{
    static Mutex* mutex = new Mutex;
    return *mutex;
}

std::unordered_set<std::uint32_t>& HeldHandles()
{
    static auto* handles = new std::unordered_set<std::uint32_t>;
    return *handles;
}

std::uint32_t NewHandle(MonoObject* target, ScriptingObjectHandle::Kind kind)
{
    if (target == nullptr)
        return 0;
    if (kind == ScriptingObjectHandle::kWeak)
        return mono_gchandle_new_weakref(target, false);
    Mutex::AutoLock lock(HeldHandlesMutex());
    const std::uint32_t handle = mono_gchandle_new(target, kind == ScriptingObjectHandle::kPinned);
    HeldHandles().insert(handle);
    return handle;
}

void FreeHandle(std::uint32_t handle)
{
    // Out of the set before the runtime may hand the number out again.
    Mutex::AutoLock lock(HeldHandlesMutex());
    HeldHandles().erase(handle);
    mono_gchandle_free(handle);
}
} // namespace

ScriptingObjectHandle::ScriptingObjectHandle(MonoObject* target, Kind kind) : m_Handle(NewHandle(target, kind))
{
}

ScriptingObjectHandle::ScriptingObjectHandle(ScriptingObjectHandle&& other) noexcept
    : m_Handle(std::exchange(other.m_Handle, 0u))
{
}

ScriptingObjectHandle& ScriptingObjectHandle::operator=(ScriptingObjectHandle&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        m_Handle = std::exchange(other.m_Handle, 0u);
    }
    return *this;
}

MonoObject* ScriptingObjectHandle::Get() const
{
    return GetScriptingGCHandleTarget(m_Handle);
}

void ScriptingObjectHandle::Reset(MonoObject* target, Kind kind)
{
    if (m_Handle != 0)
        FreeHandle(m_Handle);
    m_Handle = NewHandle(target, kind);
}

MonoObject* GetScriptingGCHandleTarget(std::uint32_t handle)
{
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}

void ForEachEngineHeldScriptingObject(void (*visit)(MonoObject* target, void* userData), void* userData)
{
    Mutex::AutoLock lock(HeldHandlesMutex());
    // A copy: the visitor may make or free handles, which changes the set.
    const std::vector<std::uint32_t> handles(HeldHandles().begin(), HeldHandles().end());
    for (std::uint32_t handle : handles)
    {
        if (HeldHandles().count(handle) == 0)
            continue;
        if (MonoObject* target = mono_gchandle_get_target(handle))
            visit(target, userData);
    }
}

void StoreScriptingReferenceInField(MonoObject* owner, MonoClassField* field, MonoObject* value)
{
    // For a reference-typed field the runtime takes the reference itself (not
    // its address) and stores it through the barrier.
    mono_field_set_value(owner, field, value);
}

void StoreScriptingReferenceInArray(MonoArray* array, std::size_t index, MonoObject* value)
{
    mono_array_setref(array, index, value);
}

void StoreScriptingReference(void* slotInManagedMemory, MonoObject* value)
{
    mono_gc_wbarrier_generic_store(slotInManagedMemory, value);
}
