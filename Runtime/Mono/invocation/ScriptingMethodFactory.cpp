#include "Runtime/Mono/invocation/ScriptingMethodFactory.h"

#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingMethodThunk.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

namespace
{
// The instance, static and parameter-count bits against a loaded signature.
bool SignaturePassesFilter(MonoMethodSignature* signature, int filter)
{
    const bool isInstance = mono_signature_is_instance(signature) != 0;
    if ((filter & kScriptingMethodInstanceOnly) && !isInstance)
        return false;
    if ((filter & kScriptingMethodStaticOnly) && isInstance)
        return false;
    if ((filter & kScriptingMethodNoParameters) && mono_signature_get_param_count(signature) != 0)
        return false;
    return true;
}

// The runtime of this version keeps no loader error to hand out once a
// signature fails, so the failure becomes a type-load exception of its own.
MonoObject* MakeSignatureLoadException(MonoMethod* method)
{
    MonoClass* klass = mono_method_get_class(method);
    std::string text = FormatString("Could not load the signature of %s.%s", klass ? mono_class_get_name(klass) : "",
                                    mono_method_get_name(method));
    return reinterpret_cast<MonoObject*>(
        mono_exception_from_name_msg(mono_get_corlib(), "System", "TypeLoadException", text.c_str()));
}
} // namespace

ScriptingMethod* ScriptingMethodFactory_Mono::FindMethod(MonoClass* klass, const char* name, int filter)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (std::strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr || !SignaturePassesFilter(signature, filter))
            continue;
        return CreateMethod(method);
    }
    return nullptr;
}

ScriptingMethod* ScriptingMethodFactory_Mono::CreateMethod(MonoMethod* method)
{
    if (method == nullptr)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
    {
        LogScriptingException(MakeSignatureLoadException(method), 0, "");
        return nullptr;
    }
    ScriptingMethod* record = VELTO_NEW(ScriptingMethod, kMemScriptManager)();
    if (record == nullptr)
        return nullptr;
    record->method = method;
    record->isInstance = mono_signature_is_instance(signature) != 0;
    record->parameterCount = static_cast<int>(mono_signature_get_param_count(signature));
    void* iterator = nullptr;
    if (MonoType* first = record->parameterCount > 0 ? mono_signature_get_params(signature, &iterator) : nullptr)
    {
        const ScriptingParameter parameter = ReadScriptingParameter(first);
        record->firstParameterClass = parameter.klass;
        record->firstParameterType = parameter.typeCode;
        record->firstParameterIsValueType = parameter.isValueType;
    }
    ResolveScriptingMethodThunk(*record, signature);
    return record;
}

void ScriptingMethodFactory_Mono::ReleaseMethod(ScriptingMethod* method)
{
    if (method == nullptr)
        return;
    ReleaseScriptingMethodParameters(*method);
    VELTO_DELETE(method, kMemScriptManager);
}
