#include "Runtime/Mono/runtime/ScriptingClassCache.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
std::string MakeFullName(const char* nameSpace, const char* name)
{
    if (nameSpace == nullptr || *nameSpace == 0)
        return name;
    return std::string(nameSpace) + "." + name;
}
} // namespace

MonoClass* ScriptingClassCache::GetScriptingClass(const char* assemblyName, const char* nameSpace, const char* name)
{
    ClassKey key(assemblyName != nullptr ? assemblyName : "", MakeFullName(nameSpace, name));
    auto found = m_ClassesByName.find(key);
    if (found != m_ClassesByName.end())
        return found->second;
    // The assembly name does not narrow the provider's search.
    MonoClass* klass = m_Provider.GetClass(assemblyName, nameSpace, name);
    if (klass != nullptr)
        klass = m_Provider.ProvideClass(klass);
    m_ClassesByName.emplace(std::move(key), klass);
    if (klass != nullptr)
        m_ClassesByRuntimeClass.emplace(klass, klass);
    return klass;
}

MonoClass* ScriptingClassCache::GetScriptingClassOrReport(const char* assemblyName, const char* nameSpace,
                                                          const char* name)
{
    MonoClass* klass = GetScriptingClass(assemblyName, nameSpace, name);
    if (klass == nullptr)
        ErrorString(FormatString("Unable to find type [%s]%s.%s", assemblyName, nameSpace, name));
    return klass;
}

MonoClass* ScriptingClassCache::GetScriptingClassFromRuntimeClass(MonoClass* runtimeClass)
{
    if (runtimeClass == nullptr)
        return nullptr;
    auto found = m_ClassesByRuntimeClass.find(runtimeClass);
    if (found != m_ClassesByRuntimeClass.end())
        return found->second;
    MonoClass* klass = m_Provider.ProvideClass(runtimeClass);
    m_ClassesByRuntimeClass.emplace(runtimeClass, klass);
    return klass;
}

MonoClass* ScriptingClassCache::LookupClassMapByReflectionType(MonoReflectionType* type)
{
    if (type == nullptr)
        return nullptr;
    return GetScriptingClassFromRuntimeClass(mono_class_from_mono_type(mono_reflection_type_get_type(type)));
}

void ScriptingClassCache::Clear()
{
    for (const auto& entry : m_ClassesByRuntimeClass)
        m_Provider.ReleaseClass(entry.second);
    m_ClassesByName.clear();
    m_ClassesByRuntimeClass.clear();
}
