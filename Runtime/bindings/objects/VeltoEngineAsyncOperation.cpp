/*
 * Gives scripts access to a native operation through the managed handle that refers to it. The
 * property calls fetch the operation, raise an exception if the handle is empty, and otherwise
 * forward to it. Destroying a handle empties it atomically and passes the native release to the
 * main thread, so from then on the property calls on that handle raise.
 */
#include "Runtime/bindings/objects/VeltoEngineAsyncOperation.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/streaming/AsyncOperation.h"

#include <atomic>

namespace
{
/// The operation, or the "GetRef" NullReferenceException for a null or empty handle.
AsyncOperation* GetOperationOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    AsyncOperation* operation = GetScriptingAsyncOperation(self);
    if (operation == nullptr)
        RaiseNullException(raise, "GetRef");
    // Null is returned along with the recorded exception. Each caller tests for it and falls back
    // to a neutral value such as false, 0 or 0.0f.
    return operation;
}

// Gives back the reference held by a managed handle. A null handle and one already emptied are
// treated alike: the exception is raised and nothing is queued.
void AsyncOperation_InternalDestroy(ScriptingRaise& raise, MonoObject* self)
{
    std::atomic<AsyncOperation*>* field = self != nullptr ? GetScriptingAsyncOperationField(self) : nullptr;
    // Taken out of the handle first, so a second destroy finds nothing to give back.
    AsyncOperation* operation = field != nullptr ? field->exchange(nullptr) : nullptr;
    if (operation == nullptr)
    {
        RaiseNullException(raise, "GetRef");
        return;
    }
    // The finalizer runs on the runtime's finalizer thread; the operation's
    // owners (preload queue, coroutines) are the main thread's.
    QueueReleaseOnMainThread([](void* state) { static_cast<AsyncOperation*>(state)->Release(); }, operation);
}

MonoBoolean AsyncOperation_get_isDone(ScriptingRaise& raise, MonoObject* self)
{
    AsyncOperation* operation = GetOperationOrThrow(self, raise);
    // The null test comes first, so IsDone is not called after an exception; the script's false is
    // then only a filler.
    return operation != nullptr && operation->IsDone();
}

float AsyncOperation_get_progress(ScriptingRaise& raise, MonoObject* self)
{
    AsyncOperation* operation = GetOperationOrThrow(self, raise);
    return operation != nullptr ? operation->GetProgress() : 0.0f;
}

int AsyncOperation_get_priority(ScriptingRaise& raise, MonoObject* self)
{
    AsyncOperation* operation = GetOperationOrThrow(self, raise);
    return operation != nullptr ? operation->GetPriority() : 0;
}

void AsyncOperation_set_priority(ScriptingRaise& raise, MonoObject* self, int priority)
{
    // Clamped before the handle is looked at, so a negative value is logged even for an empty
    // handle. Setting -5 logs the error and then stores priority 0.
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    if (AsyncOperation* operation = GetOperationOrThrow(self, raise))
        operation->SetPriority(priority);
}

MonoBoolean AsyncOperation_get_allowSceneActivation(ScriptingRaise& raise, MonoObject* self)
{
    AsyncOperation* operation = GetOperationOrThrow(self, raise);
    // False here can also mean that the handle was empty; raise tells the two apart.
    return operation != nullptr && operation->GetAllowSceneActivation();
}

void AsyncOperation_set_allowSceneActivation(ScriptingRaise& raise, MonoObject* self, MonoBoolean allow)
{
    // The managed boolean arrives as a number, and any nonzero value counts as true.
    if (AsyncOperation* operation = GetOperationOrThrow(self, raise))
        operation->SetAllowSceneActivation(allow != 0);
}
} // namespace

// The strings must match the managed class and method names exactly, with get_ and set_ prefixes
// for property accessors.
void RegisterAsyncOperationInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AsyncOperation::InternalDestroy", InternalCall<&AsyncOperation_InternalDestroy>());
    registrar("VeltoEngine.AsyncOperation::get_isDone", InternalCall<&AsyncOperation_get_isDone>());
    registrar("VeltoEngine.AsyncOperation::get_progress", InternalCall<&AsyncOperation_get_progress>());
    registrar("VeltoEngine.AsyncOperation::get_priority", InternalCall<&AsyncOperation_get_priority>());
    registrar("VeltoEngine.AsyncOperation::set_priority", InternalCall<&AsyncOperation_set_priority>());
    registrar("VeltoEngine.AsyncOperation::get_allowSceneActivation",
              InternalCall<&AsyncOperation_get_allowSceneActivation>());
    registrar("VeltoEngine.AsyncOperation::set_allowSceneActivation",
              InternalCall<&AsyncOperation_set_allowSceneActivation>());
}
