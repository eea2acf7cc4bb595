#pragma once
// Managed arrays. The header's size and the element sizes are the runtime's
// (pointer-sized references on this machine); element access does no
// bounds check, so internal calls check indices themselves. References are
// stored through the write barrier (ScriptingGCHandle.h).

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <cstddef>
#include <cstdint>

/// Element count; 0 for a null array.
std::uintptr_t GetScriptingArraySize(MonoArray* array);
/// Element count of an array that is not null.
std::uintptr_t GetScriptingArraySizeUnchecked(MonoArray* array);
/// Address of element i of elementSize bytes.
void* GetScriptingArrayElementAddress(MonoArray* array, std::uintptr_t i, int elementSize);

template <class T>
T& GetScriptingArrayElement(MonoArray* array, std::uintptr_t i)
{
    return *static_cast<T*>(GetScriptingArrayElementAddress(array, i, static_cast<int>(sizeof(T))));
}
/// Reference element i of an array of references.
MonoObject* GetScriptingArrayObjectElement(MonoArray* array, std::uintptr_t i);
/// Address of reference element i; write through SetScriptingArrayElementObject.
MonoObject** GetScriptingArrayObjectElementRef(MonoArray* array, std::uintptr_t i);

/// Stores a native pointer (an IntPtr element); not a managed reference.
void SetScriptingArrayElementPointer(MonoArray* array, std::uintptr_t i, void* value);
/// Stores a reference element through the write barrier.
void SetScriptingArrayElementObject(MonoArray* array, std::uintptr_t i, MonoObject* object);

/// A one-dimensional array in the current domain.
MonoArray* CreateScriptingArray(MonoClass* elementClass, std::uintptr_t length);
/// A new byte[] holding a copy of the bytes (length 0 for none).
MonoArray* CreateScriptingByteArray(const void* bytes, std::size_t length);
/// Rectangular arrays of rank 2 and 3.
MonoArray* CreateScriptingArray2D(MonoClass* elementClass, std::uintptr_t length0, std::uintptr_t length1);
MonoArray* CreateScriptingArray3D(MonoClass* elementClass, std::uintptr_t length0, std::uintptr_t length1,
                                  std::uintptr_t length2);
