#pragma once
// A script asset: it names one managed class by assembly, namespace and class
// name, and binds to the shared cache of that class each time it loads, so a
// script read before the assemblies were ready finds its class once they are.
// Its text asset part (the source) is not serialized with it.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <string>

class MonoScriptCache;

class MonoScript : public TextAsset
{
    REGISTER_DERIVED_CLASS(MonoScript, TextAsset)
    DECLARE_OBJECT_SERIALIZE()

    MonoScript(MemoryLabel label, ObjectCreationMode mode);
    /// Drops the cache reference.
    ~MonoScript() override;

    /// The text asset's awake, then the class bound again unless the threaded
    /// awake did it already.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Binds the class when run on the main thread; on a loading thread the
    /// binding waits for AwakeAfterLoad, since the scripting manager's tables
    /// are the main thread's.
    void AwakeAfterLoadThreaded() override;
    /// A scan stops at a script: its class is not an asset dependency.
    bool IsDependencyScanStop() const override { return true; }
    std::string GetScriptClassName() const override { return m_ClassName; }

    /// Sets the text and the names (properties hash 0), then registers the
    /// script with the scripting manager.
    void Init(const std::string& text, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    /// Init for a managed class: no text, its names, its image name + ".dll".
    void InitFromClass(MonoClass* klass);

    /// The bound cache's class; null without a cache or for a missing class.
    MonoClass* GetClass() const;
    /// The bound cache's script type; -1 without a cache.
    int GetScriptType() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    /// "Namespace.Class", or the class name alone in the global namespace.
    std::string GetScriptFullClassName() const;

    /// Binds the cache of klass (null: the missing class's), releasing the old one.
    void Rebuild(MonoClass* klass);
    /// Finds the class through the scripting manager by the three names, then Rebuild.
    void RebuildFromAwake();

    const std::string& GetClassName() const { return m_ClassName; }
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    /// Stored and transferred, not interpreted here.
    UInt32 GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(UInt32 hash) { m_PropertiesHash = hash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    void ReleaseScriptCache();

    int m_ExecutionOrder;
    UInt32 m_PropertiesHash;
    MonoScriptCache* m_ScriptCache;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript;
};

/// The meta flags of the script's names and numbers in its type tree.
constexpr TransferMetaFlags kMonoScriptFieldFlags = 0x10;

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The text asset's own fields are not part of a script's form.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kMonoScriptFieldFlags);
        transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kMonoScriptFieldFlags);
        transfer.Transfer(m_ClassName, "m_ClassName", kMonoScriptFieldFlags);
        transfer.Align();
        transfer.Transfer(m_Namespace, "m_Namespace", kMonoScriptFieldFlags);
        transfer.Align();
        transfer.Transfer(m_AssemblyName, "m_AssemblyName", kMonoScriptFieldFlags);
        transfer.Align();
        transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kHideInEditorMask);
    }
}

/// A script asset for a managed class that has none (a component added by
/// managed class): a run-time object, reset, initialised from the class and
/// awoken as made from code.
MonoScript* CreateMonoScriptForClass(MonoClass* klass);

void RegisterClass_MonoScript();
