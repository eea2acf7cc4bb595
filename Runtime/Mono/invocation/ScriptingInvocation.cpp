#include "Runtime/Mono/invocation/ScriptingInvocation.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/invocation/RunningScriptMethod.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingMethodThunk.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"

MonoObject* ScriptingMethodInvoke(const ScriptingMethod& method, MonoObject* object, void** arguments,
                                  MonoObject** exceptionOut)
{
    // Without a slot for it the runtime treats a script's exception as
    // unhandled and ends the process: such a call gets a slot here, and the
    // exception is logged like any other script exception.
    MonoObject* exception = nullptr;
    MonoObject** slot = exceptionOut != nullptr ? exceptionOut : &exception;
    RunningScriptMethodScope running(method.method);
    // The thunk takes a `this`: a call without one keeps the invoke and its checks.
    MonoObject* result = object != nullptr && (method.parameterCount == 0 || arguments != nullptr) &&
                                 GetScriptingMethodThunk(method) != nullptr
                             ? CallScriptingMethodThunk(method, object, arguments, slot)
                             : mono_runtime_invoke(method.method, object, arguments, slot);
    if (exception != nullptr)
    {
        LogScriptingException(exception, 0, "");
        return nullptr;
    }
    return result;
}

void ScriptingInvocationNoArgs::SetObject(MonoObject* target)
{
    m_PinnedObject = nullptr;
    m_Object.Reset(target);
}

MonoObject* ScriptingInvocationNoArgs::InvokeWithArguments(void** arguments, int argumentCount,
                                                           MonoObject** exceptionOut)
{
    *exceptionOut = nullptr;
    if (method == nullptr)
        return nullptr;
    // The runtime reads one argument per parameter; with fewer it would read
    // past the block, so such a call is refused.
    if (argumentCount < method->parameterCount)
    {
        ErrorStringObject(FormatString("Failed to call function %s because it takes %d arguments and %d were given",
                                       GetScriptingMethodName(method->method), method->parameterCount, argumentCount),
                          contextInstanceID);
        return nullptr;
    }

    MonoObject* result = ScriptingMethodInvoke(*method, GetObject(), arguments, exceptionOut);
    if (*exceptionOut == nullptr)
        return result;

    m_Exception.Reset(*exceptionOut);
    if (logException)
        LogScriptingException(m_Exception.Get(), contextInstanceID, "");
    // Logging may have allocated and moved the exception: hand out where it is now.
    *exceptionOut = m_Exception.Get();
    return nullptr;
}

MonoObject* ScriptingInvocationNoArgs::Invoke(MonoObject** exceptionOut)
{
    // A method with parameters is refused before the runtime could read any.
    return InvokeWithArguments(nullptr, 0, exceptionOut);
}

MonoObject* ScriptingInvocationNoArgs::Invoke()
{
    MonoObject* exception = nullptr;
    return Invoke(&exception);
}

MonoObject* ScriptingInvocationNoArgs::InvokeChecked()
{
    if (!Check())
        return nullptr;
    return Invoke();
}

bool ScriptingInvocationNoArgs::CheckMethodAndTarget()
{
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    MonoObject* target = GetObject();
    if (method->isInstance && target == nullptr)
    {
        ErrorStringObject(FormatString("Failed to call instance function %s because the no object was provided",
                                       GetScriptingMethodName(method->method)),
                          contextInstanceID);
        return false;
    }
    if (!method->isInstance && target != nullptr)
    {
        ErrorStringObject(FormatString("Failed to call static function %s because an object was provided",
                                       GetScriptingMethodName(method->method)),
                          contextInstanceID);
        return false;
    }
    return true;
}

bool ScriptingInvocationNoArgs::Check()
{
    return CheckMethodAndTarget();
}

ScriptingInvocation::ScriptingInvocation(MonoClass* klass, const char* methodName)
    : ScriptingInvocationNoArgs(GetScriptingMethodRegistry().FindMethod(klass, methodName, kScriptingMethodAny))
{
}

MonoObject* ScriptingInvocation::Invoke(MonoObject** exceptionOut)
{
    return InvokeWithArguments(arguments.InMonoFormat(), arguments.GetCount(), exceptionOut);
}

bool ScriptingInvocation::Check()
{
    if (!CheckMethodAndTarget())
        return false;
    return arguments.CheckArgumentTypes(*method);
}

void ScriptingInvocation::AdjustArgumentCount()
{
    if (method != nullptr)
        arguments.AdjustArgumentCount(*method);
}
