/*
 * Looks managed methods up through the factory and remembers the answers in two maps:
 * m_RecordsByMethod holds one record per runtime method, and m_MethodsByClass lists those same
 * records under class and name. FindMethod fills both, passing what the factory returns through
 * Canonical so that one method keeps one pointer, while the other lookups go through
 * GetMethodRecord and touch only the first map. A record can therefore sit in several places at
 * once, which is why Clear gathers the distinct ones before releasing them.
 */
#include "Runtime/Mono/invocation/MethodRegistry.h"

#include <set>

MethodRegistry::MethodRegistry(IScriptingMethodFactory& factory) : m_Factory(factory)
{
}

MethodRegistry::~MethodRegistry()
{
    Clear();
}

ScriptingMethod* MethodRegistry::Canonical(ScriptingMethod* record)
{
    if (record == nullptr)
        return nullptr;
    // emplace leaves an existing entry alone, so entry may hold the record of an earlier request.
    auto [entry, inserted] = m_RecordsByMethod.emplace(record->method, record);
    if (inserted)
        return record;
    // GetMethodRecord stores null when CreateMethod gives none; a record the factory delivers
    // later takes that place.
    if (entry->second == nullptr)
    {
        entry->second = record;
        return record;
    }
    if (entry->second != record)
        m_Factory.ReleaseMethod(record);
    return entry->second;
}

ScriptingMethod* MethodRegistry::FindMethod(MonoClass* klass, const char* name, int filter)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;

    NameMap& names = m_MethodsByClass[klass];
    auto list = names.find(std::string_view(name));
    bool nothingRemembered = list == names.end() || list->second.empty();
    if (!nothingRemembered)
    {
        for (ScriptingMethod* record : list->second)
        {
            // A remembered miss answers every later lookup of the name.
            if (record == nullptr)
                return nullptr;
            if (ScriptingMethodPassesFilter(*record, filter))
                return record;
        }
    }

    // Every record the factory hands out is kept by runtime method, so Clear
    // frees it even when the name's list stays as it was.
    ScriptingMethod* result = Canonical(m_Factory.FindMethod(klass, name, filter));
    // Recursing lets each class on the way that had nothing under the name store its own answer:
    // when Derived asks and Base supplies the method, both lists end up with the same pointer.
    if (result == nullptr && (filter & kScriptingMethodDontSearchBaseClasses) == 0)
    {
        if (MonoClass* parent = mono_class_get_parent(klass))
            result = FindMethod(parent, name, filter);
    }

    // A list whose record merely failed the filter is kept, so such a lookup asks the factory
    // again each time.
    if (nothingRemembered)
    {
        // The recursion may have added names to this class's map: look again.
        NameMap& namesNow = m_MethodsByClass[klass];
        namesNow[std::string(name)] = MethodList{result};
    }
    return result;
}

ScriptingMethod* MethodRegistry::GetMethodRecord(MonoMethod* method)
{
    if (method == nullptr)
        return nullptr;
    auto found = m_RecordsByMethod.find(method);
    if (found != m_RecordsByMethod.end())
        return found->second;
    ScriptingMethod* record = m_Factory.CreateMethod(method);
    m_RecordsByMethod.emplace(method, record);
    return record;
}

ScriptingMethod* MethodRegistry::GetVirtualMethodRecord(MonoObject* object, ScriptingMethod* method)
{
    if (object == nullptr || method == nullptr)
        return nullptr;
    return GetMethodRecord(mono_object_get_virtual_method(object, method->method));
}

void MethodRegistry::CollectMethods(MonoClass* klass, int filter, std::vector<ScriptingMethod*>& out)
{
    // An override and the method it overrides are different runtime methods, so out can receive
    // both, the derived one first.
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        // A null iterator starts an enumeration, so each class needs a fresh one.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            ScriptingMethod* record = GetMethodRecord(method);
            if (record != nullptr && ScriptingMethodPassesFilter(*record, filter))
                out.push_back(record);
        }
        if (filter & kScriptingMethodDontSearchBaseClasses)
            break;
    }
}

void MethodRegistry::Clear()
{
    // A record found through Derived and Base is in two lists and in m_RecordsByMethod; the set
    // reduces that to one release.
    std::set<ScriptingMethod*> records;
    for (auto& [klass, names] : m_MethodsByClass)
    {
        for (auto& [name, list] : names)
            records.insert(list.begin(), list.end());
    }
    for (auto& [method, record] : m_RecordsByMethod)
        records.insert(record);
    records.erase(nullptr);
    for (ScriptingMethod* record : records)
        m_Factory.ReleaseMethod(record);
    m_MethodsByClass.clear();
    m_RecordsByMethod.clear();
}
