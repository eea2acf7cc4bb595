#pragma once
// The object model's view of the running runtime (ScriptingBridgeInterface):
// GC handles for wrappers, the current domain and the attaching of loading
// threads. The wrapper and script members keep the interface's defaults
// here; the bridge's object wrappers and scripts provide them by deriving
// from this class and handing their bridge to SetMonoRuntimeBridge before
// the runtime starts.

#include "Runtime/objects/model/ScriptingBridgeInterface.h"

class MonoRuntimeBridge : public ScriptingBridgeInterface
{
public:
    ScriptingGCHandle CreateGCHandlePinned(ScriptingObjectPtr managedObject) override;
    void FreeGCHandle(ScriptingGCHandle handle) override;
    void* GetCurrentDomain() override;
    void AttachThread(void* domain) override;
    void DetachThread() override;
};

/// The bridge the runtime's start installs.
MonoRuntimeBridge& GetMonoRuntimeBridge();
/// Replaces the installed bridge (null puts back the plain one). Not owned.
void SetMonoRuntimeBridge(MonoRuntimeBridge* bridge);
