#include "Runtime/Mono/runtime/ScriptingGCHandle.h"

#include "Runtime/core/threads/Mutex.h"

#include <algorithm>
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

/// The held handles' numbers. The runtime's numbers are small and dense (a
/// slot index and a few kind bits, slots reused once freed), so a bit per
/// number holds them: a handle made and freed below the highest number yet
/// costs no heap call, where a hashed set took a node for each (a script
/// message's argument is held in a handle while it is delivered).
class HeldHandleSet
{
public:
    void Insert(std::uint32_t handle)
    {
        if (handle >= m_Bits.size())
            m_Bits.resize(std::max<size_t>(handle + 1, m_Bits.size() * 2));
        m_Bits[handle] = true;
    }
    void Erase(std::uint32_t handle)
    {
        if (handle < m_Bits.size())
            m_Bits[handle] = false;
    }
    bool Contains(std::uint32_t handle) const { return handle < m_Bits.size() && m_Bits[handle]; }
    void CopyTo(std::vector<std::uint32_t>& out) const
    {
        for (size_t i = 0; i < m_Bits.size(); ++i)
            if (m_Bits[i])
                out.push_back(static_cast<std::uint32_t>(i));
    }

private:
    std::vector<bool> m_Bits;
};

HeldHandleSet& HeldHandles()
{
    static auto* handles = new HeldHandleSet;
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
    HeldHandles().Insert(handle);
    return handle;
}

void FreeHandle(std::uint32_t handle)
{
    // Out of the set before the runtime may hand the number out again.
    Mutex::AutoLock lock(HeldHandlesMutex());
    HeldHandles().Erase(handle);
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
    std::vector<std::uint32_t> handles;
    HeldHandles().CopyTo(handles);
    for (std::uint32_t handle : handles)
    {
        if (!HeldHandles().Contains(handle))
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

void StoreScriptingValues(void* destinationInManagedMemory, const void* values, int count, MonoClass* valueClass)
{
    if (count > 0)
        mono_gc_wbarrier_value_copy(destinationInManagedMemory, const_cast<void*>(values), count, valueClass);
}
