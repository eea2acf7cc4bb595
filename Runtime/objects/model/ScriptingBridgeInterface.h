#pragma once
// What the object model needs of the scripting runtime bridge. The default
// does nothing, which is what an engine without a scripting runtime needs.

#include <string>

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/model/Object.h"

class GameObject;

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

    /// The runtime's current domain on this thread (null without a runtime).
    virtual void* GetCurrentDomain();
    /// Loading threads attach to the main thread's domain while they run.
    virtual void AttachThread(void* domain);
    virtual void DetachThread();

    /// The serialization hash and full name ("NameSpace.Class", or the class
    /// alone) of a known script; false when no script of that name is loaded.
    virtual bool FindScriptSerializationHash(const std::string& className, const std::string& nameSpace,
                                             const std::string& assemblyName, UInt32& hash, std::string& fullName);
    /// Binds a cloned script behaviour to its source's script before its data
    /// is copied, without awaking it. Nothing without a runtime.
    virtual void BindClonedBehaviour(Object& clone, Object& source);
    /// The object's managed wrapper (cached or new); null without a runtime.
    virtual ScriptingObjectPtr ObjectToScriptingObject(Object* object);
    /// Calls the method of that name, with the string as its one argument, on
    /// each script of the game object that has one; true when at least one
    /// script had it. False without a runtime.
    virtual bool SendScriptMessage(GameObject& gameObject, const std::string& methodName, const std::string& argument);
};

/// Null puts back the default. Not owned.
void SetScriptingBridge(ScriptingBridgeInterface* bridge);
ScriptingBridgeInterface& GetScriptingBridge();

ScriptingGCHandle CreateScriptingGCHandlePinned(ScriptingObjectPtr managedObject);
void FreeScriptingGCHandle(ScriptingGCHandle handle);
void SetScriptingWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* native);
