/*
 * Wraps Mono's GC handles in a move-only style owner and stores references into managed memory
 * through the write barrier. Handle 0 stands for no object throughout, so creating, reading and
 * freeing all test for it.
 */
#include "Runtime/Mono/ScriptingGCHandle.h"

#include <utility>

namespace
{
std::uint32_t NewHandle(MonoObject* target, ScriptingObjectHandle::Kind kind)
{
    if (target == nullptr)
        return 0;
    // False turns off resurrection tracking, so the weak handle no longer yields the object once
    // it is found unreachable.
    if (kind == ScriptingObjectHandle::kWeak)
        return mono_gchandle_new_weakref(target, false);
    return mono_gchandle_new(target, kind == ScriptingObjectHandle::kPinned);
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
    // Without this test a self-move would free the very handle it should keep.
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
        mono_gchandle_free(m_Handle);
    m_Handle = NewHandle(target, kind);
}

MonoObject* GetScriptingGCHandleTarget(std::uint32_t handle)
{
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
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

// For a slot that is neither a plain field nor an array element. A bare pointer write would hide
// the reference from a generational collector.
void StoreScriptingReference(void* slotInManagedMemory, MonoObject* value)
{
    mono_gc_wbarrier_generic_store(slotInManagedMemory, value);
}
