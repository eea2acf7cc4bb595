/*
 * Fills and checks the argument block of one script call. The slots below m_Count are in use, and
 * a slot's kind tells whether its value or its handle counts; handles at or past m_Count are kept
 * empty, so whatever lowers the count must free them first.
 */
#include "Runtime/Mono/invocation/ScriptingArguments.h"

#include "Runtime/Mono/invocation/ScriptingMethod.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

void ScriptingArguments::Clear()
{
    for (int i = 0; i < m_Count; ++i)
        m_References[i].Reset();
    std::memset(m_Values, 0, sizeof(m_Values));
    std::memset(m_Pointers, 0, sizeof(m_Pointers));
    std::memset(m_Kinds, 0, sizeof(m_Kinds));
    m_Count = 0;
}

void ScriptingArguments::ReportFull()
{
    ErrorString(FormatString("A script call takes at most %d arguments; the argument is left out", kMaxArguments));
}

void ScriptingArguments::AddReference(Kind kind, MonoObject* reference)
{
    if (!HasRoom())
        return;
    m_References[m_Count].Reset(reference);
    m_Kinds[m_Count] = kind;
    ++m_Count;
}

void ScriptingArguments::AddString(const char* utf8)
{
    // Testing here as well as in AddReference avoids creating a managed string that would then be
    // refused.
    if (!HasRoom())
        return;
    AddReference(kString, reinterpret_cast<MonoObject*>(CreateScriptingString(utf8 ? utf8 : "")));
}

void ScriptingArguments::AddObject(MonoObject* object)
{
    AddReference(kObject, object);
}

void ScriptingArguments::AddArray(MonoArray* array)
{
    AddReference(kArray, reinterpret_cast<MonoObject*>(array));
}

void ScriptingArguments::AdjustArgumentCount(const ScriptingMethod& method)
{
    const int parameterCount = GetScriptingMethodRecordParameterCount(&method);
    if (parameterCount < m_Count)
    {
        // With three arguments and a method that takes one, handles 1 and 2 are freed and the
        // count becomes 1. Clear walks only up to m_Count, so it would no longer reach them.
        for (int i = parameterCount; i < m_Count; ++i)
            m_References[i].Reset();
        m_Count = parameterCount;
    }
}

bool ScriptingArguments::CheckArgumentTypes(const ScriptingMethod& method) const
{
    MonoMethodSignature* signature = method.method ? mono_method_signature(method.method) : nullptr;
    if (signature == nullptr || static_cast<int>(mono_signature_get_param_count(signature)) != m_Count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < m_Count; ++i)
    {
        // Fetched before the kind is tested, since each call advances the iterator; skipping it
        // for an int would pair the next object with the wrong parameter.
        MonoType* parameterType = mono_signature_get_params(signature, &iterator);
        if (m_Kinds[i] != kObject)
            continue;
        MonoObject* argument = m_References[i].Get();
        if (argument == nullptr)
            continue;
        MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
        if (!mono_class_is_subclass_of(mono_object_get_class(argument), parameterClass, false))
            return false;
    }
    return true;
}
