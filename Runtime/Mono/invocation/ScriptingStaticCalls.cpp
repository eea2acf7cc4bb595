#include "Runtime/Mono/invocation/ScriptingStaticCalls.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
MonoObject* InvokeStatic(MonoMethod* method, void** arguments)
{
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportThreadNotAttachedToScripting();
        return nullptr;
    }
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, 0, "");
        return nullptr;
    }
    return result;
}
} // namespace

MonoObject* CallStaticMethod(const char* className, const char* methodName, void** arguments)
{
    MonoMethod* method = FindClassInEngineNamespaces(className, methodName);
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s because the class %s or method couldn't be found.",
                                 methodName, className));
        return nullptr;
    }
    return InvokeStatic(method, arguments);
}

MonoObject* CallMethodInClass(MonoClass* klass, const char* methodName, void** arguments)
{
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s in class %s because it wasn't found.", methodName,
                                 klass != nullptr ? GetScriptingClassName(klass) : ""));
        return nullptr;
    }
    return InvokeStatic(method, arguments);
}
