#pragma once
// The scripting manager's method cache: per class and method name the record
// found the first time, a miss included, and per runtime method its record.
// The first lookup of a name in a class fixes what is remembered for it until
// Clear (every assembly reload). Main thread only.

#include "Runtime/Mono/invocation/ScriptingMethodFactory.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class MethodRegistry
{
public:
    /// The factory is not owned and outlives the registry.
    explicit MethodRegistry(IScriptingMethodFactory& factory);
    /// Releases every record (Clear).
    ~MethodRegistry();
    MethodRegistry(const MethodRegistry&) = delete;
    MethodRegistry& operator=(const MethodRegistry&) = delete;

    /// The method of that name passing filter, in the class or (unless filter
    /// has bit 8) its base classes; null when there is none or when a miss of
    /// that name in that class is remembered.
    ScriptingMethod* FindMethod(MonoClass* klass, const char* name, int filter);
    /// The record of a runtime method, made on first request; null when its
    /// signature cannot be loaded (also remembered).
    ScriptingMethod* GetMethodRecord(MonoMethod* method);
    /// The record of the override of method that the object's class uses.
    ScriptingMethod* GetVirtualMethodRecord(MonoObject* object, ScriptingMethod* method);
    /// Appends the records of the class's methods passing filter, in
    /// declaration order, then those of its base classes unless filter has bit 8.
    void CollectMethods(MonoClass* klass, int filter, std::vector<ScriptingMethod*>& out);
    /// Releases every record once through the factory and forgets everything.
    void Clear();

private:
    using MethodList = std::vector<ScriptingMethod*>;
    using NameMap = std::map<std::string, MethodList, std::less<>>;

    // The one record per runtime method: a record the factory made twice for
    // one method is released and the remembered one used.
    ScriptingMethod* Canonical(ScriptingMethod* record);

    IScriptingMethodFactory& m_Factory;
    std::map<MonoClass*, NameMap> m_MethodsByClass;
    std::map<MonoMethod*, ScriptingMethod*> m_RecordsByMethod;
};
