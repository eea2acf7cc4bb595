#pragma once
// The object model's bridge once managed wrappers and scripts exist: the
// runtime's bridge (handles, domains, threads) plus the wrapper of an object,
// the clearing of a destroyed object's wrapper and the lookup of script
// serialization hashes. Installed before the runtime starts.

#include "Runtime/Mono/runtime/MonoRuntimeBridge.h"

class MonoScriptingBridge : public MonoRuntimeBridge
{
public:
    void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* native) override;
    ScriptingObjectPtr ObjectToScriptingObject(Object* object) override;
    bool FindScriptSerializationHash(const std::string& className, const std::string& nameSpace,
                                     const std::string& assemblyName, UInt32& hash, std::string& fullName) override;
    // Script behaviours (MonoBehaviourBridge.cpp).
    int GetScriptExecutionOrder(Object& behaviour) override;
    void BindClonedBehaviour(Object& clone, Object& source) override;
    // Messages by name from native code (ScriptMessagesBridge.cpp).
    bool SendScriptMessage(GameObject& gameObject, const std::string& methodName, const std::string& argument) override;
};

/// Hands the bridge to the runtime's start (and to the object model when the
/// runtime runs already). Main thread, once or more.
void InstallMonoScriptingBridge();
/// True while the object model's bridge is this one.
bool IsMonoScriptingBridgeInstalled();
