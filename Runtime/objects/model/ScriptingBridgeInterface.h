#pragma once
// What the object model needs of the scripting runtime bridge. The default
// does nothing, which is what an engine without a scripting runtime needs.

#include "Runtime/objects/model/Object.h"

class ScriptingBridgeInterface
{
public:
    virtual ~ScriptingBridgeInterface() = default;

    /// A strong pinned handle for a managed object; 0 when none can be made.
    virtual ScriptingGCHandle CreateGCHandlePinned(ScriptingObjectPtr managedObject);
    virtual void FreeGCHandle(ScriptingGCHandle handle);
    /// Stores the native pointer (or null) in the wrapper's cached-pointer field.
    virtual void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* native);
    /// The execution order of a script behaviour's script (smaller awakes
    /// earlier); 0 when it has no script.
    virtual int GetScriptExecutionOrder(Object& behaviour);
};

/// Null puts back the default. Not owned.
void SetScriptingBridge(ScriptingBridgeInterface* bridge);
ScriptingBridgeInterface& GetScriptingBridge();

ScriptingGCHandle CreateScriptingGCHandlePinned(ScriptingObjectPtr managedObject);
void FreeScriptingGCHandle(ScriptingGCHandle handle);
void SetScriptingWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* native);
