#pragma once
// Managed classes that wrap a native value (AnimationCurve, Gradient,
// RectOffset): the first field after the object header, m_Ptr, points to the
// value, which the managed constructor creates (Init) and the finalizer
// releases (Cleanup). The value is plain native memory, so releasing it from
// the runtime's finalizer thread touches no engine state.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/memory/MemoryManager.h"

template <class Native>
Native*& WrappedNativeSlot(MonoObject* object)
{
    return *reinterpret_cast<Native**>(reinterpret_cast<char*>(object) + sizeof(MonoObject));
}

/// The value of a wrapper; null for a null wrapper or one not initialised.
template <class Native>
Native* GetWrappedNative(MonoObject* object)
{
    return object != nullptr ? WrappedNativeSlot<Native>(object) : nullptr;
}

/// Gives the wrapper a new default value (releasing one it had).
template <class Native>
Native* InitWrappedNative(MonoObject* object, MemoryLabel label)
{
    Native*& slot = WrappedNativeSlot<Native>(object);
    if (slot != nullptr)
        VELTO_DELETE(slot, label);
    slot = VELTO_NEW(Native, label)();
    return slot;
}

template <class Native>
void CleanupWrappedNative(MonoObject* object, MemoryLabel label)
{
    Native*& slot = WrappedNativeSlot<Native>(object);
    if (slot != nullptr)
        VELTO_DELETE(slot, label);
    slot = nullptr;
}
