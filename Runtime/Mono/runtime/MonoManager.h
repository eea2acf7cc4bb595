#pragma once
// The scripting manager over the Mono runtime: it loads the build's managed
// assemblies from "Managed" (the engine module "VeltoEngine.dll" at index 0,
// index 1 never in the player, the script assemblies from index 2), answers
// class lookups over them, and keeps the per-class-ID vtables that wrapper
// creation reads. It loads when it awakes after the main data file is read.
// All assemblies go into the root domain and stay loaded: a second load in
// one run is reported (and still done). Main thread only.

#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>
#include <vector>

class MonoManager : public ScriptingManager
{
    REGISTER_DERIVED_CLASS(MonoManager, ScriptingManager)
    DECLARE_OBJECT_SERIALIZE()

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;

    /// Loads and binds the assemblies when the runtime is running.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// Indices of m_AssemblyNames with a fixed meaning.
    static constexpr int kEngineAssembly = 0;
    static constexpr int kEditorAssembly = 1;
    static constexpr int kFirstScriptAssembly = 2;
    static constexpr const char* kEngineAssemblyName = "VeltoEngine.dll";
    /// The folder of the assemblies, relative to the engine's current directory.
    static constexpr const char* kManagedFolder = "Managed";

    enum AssemblyLoadResult
    {
        kAssembliesLoaded = 0,
        kScriptAssemblyFailed = 1,
        kEngineAssemblyFailed = 2,
    };
    /// Bit i selects assembly i.
    using AssemblyMask = std::vector<bool>;
    struct ReloadRecord
    {
        /// The script behaviours alive at the reload, ascending.
        std::vector<int> behaviourInstanceIDs;
        /// Seconds since start-up when the reload began.
        double startTime = 0.0;
    };

    /// The engine module, then every script assembly whose file exists.
    AssemblyLoadResult LoadAndBindScripts();
    /// What the last LoadAndBindScripts gave; kAssembliesLoaded before any.
    AssemblyLoadResult GetAssemblyLoadResult() const { return m_AssemblyLoadResult; }
    /// Forgets everything found in the assemblies and loads the engine module
    /// again; kAssembliesLoaded or kEngineAssemblyFailed.
    AssemblyLoadResult ReloadAssembly(ReloadRecord& record);
    /// Loads the masked assemblies, rebuilds the tables and runs the managed
    /// start-up; kAssembliesLoaded or kScriptAssemblyFailed.
    AssemblyLoadResult RefreshScripts(ReloadRecord& record, const AssemblyMask& mask);

    /// The class of that name in namespace "VeltoEngine" of the engine
    /// module; a required miss is reported.
    MonoClass* GetEngineClass(const char* name, bool optional);
    /// The core library first, then every loaded assembly in index order;
    /// the assembly name does not narrow the search. No message.
    MonoClass* GetClass(const char* assemblyName, const char* nameSpace, const char* name) override;
    /// The class in the named assembly: one of m_AssemblyNames, or else any
    /// assembly of that name the runtime has loaded.
    MonoClass* GetClassFromAssembly(const char* assemblyName, const char* nameSpace, const char* name);
    /// The index of a loaded image; -1 when it is none of the manager's.
    int GetImageIndex(MonoImage* image) const;
    MonoImage* GetScriptImage(int index) const;
    /// Image 0; null when the engine module is not loaded.
    MonoImage* GetEngineImage() const { return GetScriptImage(kEngineAssembly); }

    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }

    void RebuildClassIDToClass() override;
    void RunManagedStartup() override;

    // The script registry (scripts and their classes, Part of MonoScript).

    /// The first live script whose class name equals; null when none.
    MonoScript* FindRuntimeScript(const std::string& className);
    MonoScript* FindRuntimeScript(const std::string& className, const std::string& nameSpace,
                                  const std::string& assemblyName);
    MonoScript* FindRuntimeScriptByClass(MonoClass* klass);
    void RegisterRuntimeScript(MonoScript& script);

private:
    /// Loads the assemblies the mask selects; kScriptAssemblyFailed when any failed.
    AssemblyLoadResult LoadAssemblies(const AssemblyMask& mask);
    /// Reads, opens and loads assembly i into m_ScriptImages[i]; false on failure.
    bool LoadAssembly(int index);
    /// The mask of the engine module and every script assembly whose file exists.
    AssemblyMask MakeFullAssemblyMask() const;
    /// The engine module's own start: its handler of exceptions nothing
    /// caught, and the runtime console written into the engine's console.
    void StartEngineModule();

    std::vector<MonoImage*> m_ScriptImages;
    AssemblyLoadResult m_AssemblyLoadResult = kAssembliesLoaded;
    std::vector<std::string> m_AssemblyNames;
    std::vector<MonoVTable*> m_ClassIDToVTable;
};

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    }
}

/// The method of that name (any parameter count) in the first of the
/// namespaces "VeltoEngine", "VeltoEditor", "VeltoEditorInternal" that has
/// the class; null when either is missing or there is no manager.
MonoMethod* FindClassInEngineNamespaces(const char* className, const char* methodName);

/// The manager of slot 5, or null while there is none.
MonoManager* GetMonoManagerPtr();
MonoManager& GetMonoManager();

/// The vtable of each class ID's managed class, indexed by class ID, as
/// wrapper creation reads it; null while the tables are not built.
MonoVTable* const* GetScriptingClassIDToVTable();
/// Entries of that table.
int GetScriptingClassIDToVTableSize();

void RegisterClass_MonoManager();
