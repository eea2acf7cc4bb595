// The scripting manager's registry of script assets.
#include "Runtime/Mono/runtime/MonoManager.h"

#include "Runtime/Mono/scripts/MonoScript.h"

namespace
{
/// Walks the registry in instance-ID order, erasing entries that no longer
/// resolve to a script (in memory, or loaded from its file); the first
/// script that matches ends the walk.
template <class Matches>
MonoScript* FindScript(std::set<PPtr<MonoScript>>& scripts, Matches matches)
{
    for (auto entry = scripts.begin(); entry != scripts.end();)
    {
        Object* object = DerefInstanceID(entry->GetInstanceID());
        if (object == nullptr || !object->IsDerivedFromClassID(ClassID(MonoScript)))
        {
            entry = scripts.erase(entry);
            continue;
        }
        MonoScript& script = static_cast<MonoScript&>(*object);
        if (matches(script))
            return &script;
        ++entry;
    }
    return nullptr;
}
} // namespace

MonoScript* MonoManager::FindRuntimeScript(const std::string& className)
{
    return FindScript(m_Scripts, [&](MonoScript& script) { return script.GetClassName() == className; });
}

MonoScript* MonoManager::FindRuntimeScript(const std::string& className, const std::string& nameSpace,
                                           const std::string& assemblyName)
{
    return FindScript(m_Scripts, [&](MonoScript& script) {
        return script.GetClassName() == className && script.GetNameSpace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

MonoScript* MonoManager::FindRuntimeScriptByClass(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindScript(m_Scripts, [&](MonoScript& script) { return script.GetClass() == klass; });
}

void MonoManager::RegisterRuntimeScript(MonoScript& script)
{
    m_Scripts.insert(PPtr<MonoScript>(&script));
}
