/*
 * Connects the object model to the managed wrappers and scripts through a single static bridge
 * object. Wrapper calls are forwarded to the free functions of the wrapper code, and hash lookups
 * go through the script manager. The same object is registered for the runtime's start and
 * compared by address to tell whether it is in use.
 */
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"

namespace
{
MonoScriptingBridge g_ScriptingBridge;
} // namespace

void MonoScriptingBridge::SetWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* native)
{
    StoreScriptingWrapperCachedPtr(static_cast<MonoObject*>(wrapper), native);
}

ScriptingObjectPtr MonoScriptingBridge::ObjectToScriptingObject(Object* object)
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::ObjectToScriptingObject(object);
}

// hash and fullName are written on success only, so a false result leaves the caller's values as
// they were.
bool MonoScriptingBridge::FindScriptSerializationHash(const std::string& className, const std::string& nameSpace,
                                                      const std::string& assemblyName, UInt32& hash,
                                                      std::string& fullName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return false;
    MonoScript* script = manager->FindRuntimeScript(className, nameSpace, assemblyName);
    if (script == nullptr)
        return false;
    hash = script->GetPropertiesHash();
    fullName = script->GetScriptFullClassName();
    return true;
}

void InstallMonoScriptingBridge()
{
    SetMonoRuntimeBridge(&g_ScriptingBridge);
    if (IsMonoRuntimeInitialized())
        SetScriptingBridge(&g_ScriptingBridge);
}

bool IsMonoScriptingBridgeInstalled()
{
    return &GetScriptingBridge() == &g_ScriptingBridge;
}
