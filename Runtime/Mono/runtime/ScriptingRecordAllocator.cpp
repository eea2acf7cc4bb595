/*
 * Caches the two vtables that object and array creation need; Bind must have returned true before
 * NewObject or NewArray is called.
 */
#include "Runtime/Mono/runtime/ScriptingRecordAllocator.h"

bool ScriptingRecordAllocator::Bind(MonoClass* objectClass, MonoClass* elementClass)
{
    if (objectClass == nullptr || elementClass == nullptr)
        return false;
    MonoDomain* domain = mono_domain_get();
    // A failed lookup is remembered as well: the same domain and classes give false again without
    // asking the runtime.
    if (domain != m_Domain || objectClass != m_ObjectClass || elementClass != m_ElementClass)
    {
        m_Domain = domain;
        m_ObjectClass = objectClass;
        m_ElementClass = elementClass;
        m_ObjectVTable = mono_class_vtable(domain, objectClass);
        // Rank 1 makes this the class of a one-dimensional array.
        MonoClass* arrayClass = mono_array_class_get(elementClass, 1);
        m_ArrayVTable = arrayClass != nullptr ? mono_class_vtable(domain, arrayClass) : nullptr;
    }
    return m_ObjectVTable != nullptr && m_ArrayVTable != nullptr;
}

MonoObject* ScriptingRecordAllocator::NewObject() const
{
    return mono_object_new_specific(m_ObjectVTable);
}

MonoArray* ScriptingRecordAllocator::NewArray(std::uintptr_t length) const
{
    return mono_array_new_specific(m_ArrayVTable, length);
}
