#pragma once
// Class lookups by name, each answered once by the runtime and then from the
// cache until the next assembly reload (a miss is remembered too). The
// search itself belongs to a type provider, which the scripting manager is.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <map>
#include <string>
#include <utility>

/// Finds managed classes by name; the class cache asks it on a miss.
class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() = default;
    /// The class of that namespace and name; null when none is loaded.
    virtual MonoClass* GetClass(const char* assemblyName, const char* nameSpace, const char* name) = 0;
    /// The class handed out for a class the runtime found.
    virtual MonoClass* ProvideClass(MonoClass* klass) = 0;
    virtual void ReleaseClass(MonoClass* klass) = 0;
};

class ScriptingClassCache
{
public:
    explicit ScriptingClassCache(IScriptingTypeProvider& provider) : m_Provider(provider) {}
    ScriptingClassCache(const ScriptingClassCache&) = delete;
    ScriptingClassCache& operator=(const ScriptingClassCache&) = delete;

    /// Optional lookup; null without a message.
    MonoClass* GetScriptingClass(const char* assemblyName, const char* nameSpace, const char* name);
    /// Required lookup: a miss reports "Unable to find type [%s]%s.%s".
    MonoClass* GetScriptingClassOrReport(const char* assemblyName, const char* nameSpace, const char* name);
    MonoClass* GetScriptingClassFromRuntimeClass(MonoClass* runtimeClass);
    /// The class of a managed System.Type; null for null.
    MonoClass* LookupClassMapByReflectionType(MonoReflectionType* type);

    void Clear();

private:
    /// (assembly name, full name), ordered by assembly, then full name.
    using ClassKey = std::pair<std::string, std::string>;

    IScriptingTypeProvider& m_Provider;
    std::map<ClassKey, MonoClass*> m_ClassesByName;
    std::map<MonoClass*, MonoClass*> m_ClassesByRuntimeClass;
};
