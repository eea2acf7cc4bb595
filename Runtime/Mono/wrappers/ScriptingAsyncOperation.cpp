/*
 * Ties an engine operation to a managed object by storing its pointer in the m_Ptr field of the
 * managed AsyncOperation class. Creating and reading share one lookup of that field and access it
 * atomically. A non-null operation's reference is given up by the caller in either case: it moves
 * into the managed object, or is released when none can be made.
 */
#include "Runtime/Mono/wrappers/ScriptingAsyncOperation.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/streaming/AsyncOperation.h"

#include <cstring>

std::atomic<AsyncOperation*>* GetScriptingAsyncOperationField(MonoObject* managed)
{
    // Looked up from the object's own class: the request classes derive from AsyncOperation.
    MonoClassField* field = nullptr;
    // The walk goes from the most derived class upwards, so a request class reaches AsyncOperation
    // after one or more steps. The class is matched by name only.
    for (MonoClass* c = mono_object_get_class(managed); c != nullptr && field == nullptr; c = mono_class_get_parent(c))
    {
        if (std::strcmp(mono_class_get_name(c), "AsyncOperation") == 0)
            field = mono_class_get_field_from_name(c, "m_Ptr");
    }
    if (field == nullptr)
        return nullptr;
    static_assert(sizeof(std::atomic<AsyncOperation*>) == sizeof(void*), "m_Ptr is one pointer");
    // Mono counts a field's offset from the start of the object, header included, so it is added
    // to the object's address as it is.
    return reinterpret_cast<std::atomic<AsyncOperation*>*>(reinterpret_cast<char*>(managed) +
                                                           mono_field_get_offset(field));
}

MonoObject* CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    MonoManager* manager = GetMonoManagerPtr();
    return CreateScriptingAsyncOperationOfClass(operation,
                                                manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr);
}

MonoObject* CreateScriptingAsyncOperationOfClass(AsyncOperation* operation, MonoClass* klass)
{
    if (operation == nullptr)
        return nullptr;
    MonoObject* managed = NewScriptingObject(klass);
    // A failed allocation and a class without m_Ptr are treated alike: neither leaves a place to
    // hold the reference.
    std::atomic<AsyncOperation*>* field = managed != nullptr ? GetScriptingAsyncOperationField(managed) : nullptr;
    if (field == nullptr)
    {
        ErrorString("The managed AsyncOperation class is missing; the operation is not handed to the script");
        operation->Release();
        return nullptr;
    }
    field->store(operation);
    return managed;
}

AsyncOperation* GetScriptingAsyncOperation(MonoObject* managed)
{
    std::atomic<AsyncOperation*>* field = managed != nullptr ? GetScriptingAsyncOperationField(managed) : nullptr;
    return field != nullptr ? field->load() : nullptr;
}
