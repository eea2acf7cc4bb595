#include "Runtime/Mono/invocation/ScriptingMethod.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <atomic>

int GetScriptingMethodRecordParameterCount(const ScriptingMethod* method)
{
    return method != nullptr ? method->parameterCount : 0;
}

ScriptingParameter ReadScriptingParameter(MonoType* type)
{
    ScriptingParameter parameter;
    if (type == nullptr)
        return parameter;
    parameter.type = type;
    parameter.klass = mono_class_from_mono_type(type);
    parameter.typeCode = mono_type_get_type(type);
    parameter.isValueType = parameter.klass != nullptr && mono_class_is_valuetype(parameter.klass) != 0;
    return parameter;
}

const ScriptingParameter* GetScriptingMethodParameters(const ScriptingMethod& method)
{
    std::atomic_ref<ScriptingParameter*> made(method.parameters);
    if (ScriptingParameter* parameters = made.load(std::memory_order_acquire))
        return parameters;
    MonoMethodSignature* signature = method.method != nullptr ? mono_method_signature(method.method) : nullptr;
    if (signature == nullptr || method.parameterCount <= 0)
        return nullptr;
    auto* parameters = static_cast<ScriptingParameter*>(
        VELTO_MALLOC(kMemScriptManager, sizeof(ScriptingParameter) * size_t(method.parameterCount)));
    if (parameters == nullptr)
        return nullptr;
    void* iterator = nullptr;
    for (int i = 0; i < method.parameterCount; ++i)
        parameters[i] = ReadScriptingParameter(mono_signature_get_params(signature, &iterator));
    // Two threads asking at once: the first one's list stays, the other's goes.
    ScriptingParameter* expected = nullptr;
    if (made.compare_exchange_strong(expected, parameters, std::memory_order_acq_rel))
        return parameters;
    VELTO_FREE(kMemScriptManager, parameters);
    return expected;
}

void ReleaseScriptingMethodParameters(ScriptingMethod& method)
{
    if (method.parameters == nullptr)
        return;
    VELTO_FREE(kMemScriptManager, method.parameters);
    method.parameters = nullptr;
}

bool ScriptingMethodPassesFilter(const ScriptingMethod& method, int filter)
{
    if ((filter & kScriptingMethodInstanceOnly) && !method.isInstance)
        return false;
    if ((filter & kScriptingMethodStaticOnly) && method.isInstance)
        return false;
    if ((filter & kScriptingMethodNoParameters) && method.parameterCount != 0)
        return false;
    return true;
}
