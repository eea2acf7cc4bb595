#include "Runtime/objects/model/ScriptingBridgeInterface.h"

#include <atomic>

namespace
{
ScriptingBridgeInterface g_DefaultBridge;
std::atomic<ScriptingBridgeInterface*> g_Bridge{nullptr};
} // namespace

ScriptingGCHandle ScriptingBridgeInterface::CreateGCHandlePinned(ScriptingObjectPtr)
{
    return 0;
}

void ScriptingBridgeInterface::FreeGCHandle(ScriptingGCHandle)
{
}

void ScriptingBridgeInterface::SetWrapperCachedPtr(ScriptingObjectPtr, Object*)
{
}

int ScriptingBridgeInterface::GetScriptExecutionOrder(Object&)
{
    return 0;
}

void* ScriptingBridgeInterface::GetCurrentDomain()
{
    return nullptr;
}

void ScriptingBridgeInterface::AttachThread(void*)
{
}

void ScriptingBridgeInterface::DetachThread()
{
}

bool ScriptingBridgeInterface::FindScriptSerializationHash(const std::string&, const std::string&,
                                                           const std::string&, UInt32&, std::string&)
{
    return false;
}

void ScriptingBridgeInterface::BindClonedBehaviour(Object&, Object&)
{
}

ScriptingObjectPtr ScriptingBridgeInterface::ObjectToScriptingObject(Object*)
{
    return nullptr;
}

bool ScriptingBridgeInterface::SendScriptMessage(GameObject&, const std::string&, const std::string&)
{
    return false;
}

void SetScriptingBridge(ScriptingBridgeInterface* bridge)
{
    g_Bridge.store(bridge, std::memory_order_release);
}

ScriptingBridgeInterface& GetScriptingBridge()
{
    ScriptingBridgeInterface* bridge = g_Bridge.load(std::memory_order_acquire);
    return bridge ? *bridge : g_DefaultBridge;
}

ScriptingGCHandle CreateScriptingGCHandlePinned(ScriptingObjectPtr managedObject)
{
    return GetScriptingBridge().CreateGCHandlePinned(managedObject);
}

void FreeScriptingGCHandle(ScriptingGCHandle handle)
{
    GetScriptingBridge().FreeGCHandle(handle);
}

void SetScriptingWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* native)
{
    GetScriptingBridge().SetWrapperCachedPtr(wrapper, native);
}
