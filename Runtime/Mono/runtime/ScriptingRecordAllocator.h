#pragma once
// Creation of many short-lived managed objects of one class with an array of
// one element class, as the engine hands scripts per call (a collision and
// its contact points): both vtables are looked up once per domain, so each
// creation goes straight to the runtime's allocator instead of through its
// class and vtable tables. The new object's constructor is not run.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <cstdint>

class ScriptingRecordAllocator
{
public:
    /// Looks the vtables up again when the domain or a class changed; false
    /// when a class is null or the runtime has no vtable for it.
    bool Bind(MonoClass* objectClass, MonoClass* elementClass);
    /// A new object of the bound class, fields zeroed.
    MonoObject* NewObject() const;
    /// A new one-dimensional array of the bound element class.
    MonoArray* NewArray(std::uintptr_t length) const;

private:
    MonoDomain* m_Domain = nullptr;
    MonoClass* m_ObjectClass = nullptr;
    MonoClass* m_ElementClass = nullptr;
    MonoVTable* m_ObjectVTable = nullptr;
    MonoVTable* m_ArrayVTable = nullptr;
};
