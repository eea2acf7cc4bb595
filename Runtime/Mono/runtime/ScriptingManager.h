#pragma once
// The scripting runtime's global manager, independent of the runtime's
// loading of assemblies (MonoManager): the script registry, the tables
// between engine class IDs and managed classes, the common scripting
// classes, the registry of script caches, and the method and class caches.
// It takes global manager slot 5 when it is made. Main thread only.

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/invocation/MethodRegistry.h"
#include "Runtime/Mono/runtime/ScriptingClassCache.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class MonoScript;
class MonoScriptCache;

class ScriptingManager : public GlobalGameManager, public IScriptingTypeProvider
{
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    /// Slot 21: rebuilds the tables between class IDs and managed classes.
    virtual void RebuildClassIDToClass();
    /// Slot 26: the managed start-up once the assemblies are loaded.
    virtual void RunManagedStartup() {}

    /// The managed class of a class ID (its nearest engine base's when it has
    /// none of its own); null for an ID outside the table.
    MonoClass* ClassIDToScriptingClass(int classID) const;
    /// The class ID of a managed class named like an engine class; -1 otherwise.
    int ScriptingClassToClassID(MonoClass* klass) const;
    /// Entries of the class-ID table (the largest registered class ID + 1).
    int GetClassIDTableSize() const { return static_cast<int>(m_ClassIDToClass.size()); }

    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    ScriptingClassCache& GetClassCache() { return m_ClassCache; }
    MethodRegistry& GetMethodRegistry() { return *m_MethodCache; }

    /// The method of that name in the class found through the class cache,
    /// with any signature; null without a message when either is missing.
    ScriptingMethod* GetScriptingMethod(const char* assemblyName, const char* nameSpace, const char* className,
                                        const char* methodName);
    /// The same, a miss reported as "Unable to find method %s in [%s]%s.%s".
    ScriptingMethod* GetScriptingMethodOrReport(const char* assemblyName, const char* nameSpace,
                                                const char* className, const char* methodName);

    // The registry of script caches, one per class key hash.

    /// Null when no cache is registered under the hash.
    MonoScriptCache* FindScriptCache(UInt32 keyHash) const;
    /// Registers the cache under its key hash unless one is registered already.
    void RegisterScriptCache(MonoScriptCache* cache);
    /// When only the registry still holds the cache registered under the
    /// hash, unregisters it and releases the registry's reference.
    void DropScriptCache(UInt32 keyHash);

    // IScriptingTypeProvider: what the runtime finds is handed out as is.
    MonoClass* ProvideClass(MonoClass* klass) override { return klass; }
    void ReleaseClass(MonoClass*) override {}

protected:
    /// Forgets the common classes, the methods and the classes found (reload).
    void ClearScriptingCaches();
    /// Empties the class-ID tables.
    void ClearClassIDTables();

    /// Every script asset known to the player, ordered by instance ID.
    std::set<PPtr<MonoScript>> m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassIDToClass;
    std::map<UInt32, MonoScriptCache*> m_ScriptCacheRegistry;
    /// Only classes whose name equals an engine class name; sorted by class.
    std::vector<std::pair<MonoClass*, int>> m_ClassToClassID;

private:
    /// Releases the registry's reference of every registered cache.
    void ReleaseScriptCacheRegistry();

    std::unique_ptr<ScriptingMethodFactory_Mono> m_MethodFactory;
    std::unique_ptr<MethodRegistry> m_MethodCache;
    ScriptingClassCache m_ClassCache;
};

/// The manager of slot 5, or null while there is none.
ScriptingManager* GetScriptingManagerPtr();
ScriptingManager& GetScriptingManager();
/// The manager's common classes, or null while there is no manager.
const CommonScriptingClasses* GetCommonScriptingClassesPtr();
/// The scripting manager's method registry; a registry of its own while no
/// manager exists (a program that runs scripts without one).
MethodRegistry& GetScriptingMethodRegistry();
