#include "Runtime/bindings/player/VeltoEngineWeakListenerBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"

#include <cstdint>

namespace
{
/// A System.Runtime.InteropServices.GCHandle as the runtime passes it by value.
struct ManagedGCHandle
{
    std::uint32_t handle;
};

/// The methods are the RuntimeMethodHandle elements of the array the handle
/// holds; each is invoked with the arguments, in array order. A method that
/// throws is reported and the next one runs.
void WeakListenerBindings_InvokeCallbacks(ScriptingRaise&, MonoObject* target, ManagedGCHandle methods,
                                          MonoArray* arguments)
{
    if (target == nullptr)
        return;
    for (std::uintptr_t i = 0;; ++i)
    {
        // Read again after every call: an invocation may move the array.
        MonoArray* handles = reinterpret_cast<MonoArray*>(mono_gchandle_get_target(methods.handle));
        if (i >= GetScriptingArraySize(handles))
            break;
        MonoMethod* method = GetScriptingArrayElement<MonoMethod*>(handles, i);
        if (method == nullptr)
            continue;
        MonoObject* exception = nullptr;
        mono_runtime_invoke_array(method, target, arguments, &exception);
        if (exception != nullptr)
            LogScriptingException(exception, 0, "Error Invoking VeltoEvent");
    }
}
} // namespace

void RegisterWeakListenerBindingsInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.WeakListenerBindings::InvokeCallbacks", InternalCall<&WeakListenerBindings_InvokeCallbacks>());
}
