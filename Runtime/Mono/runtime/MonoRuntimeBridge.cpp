#include "Runtime/Mono/runtime/MonoRuntimeBridge.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"

namespace
{
MonoRuntimeBridge g_PlainBridge;
MonoRuntimeBridge* g_Bridge = &g_PlainBridge;
} // namespace

ScriptingGCHandle MonoRuntimeBridge::CreateGCHandlePinned(ScriptingObjectPtr managedObject)
{
    if (managedObject == nullptr)
        return 0;
    return mono_gchandle_new(static_cast<MonoObject*>(managedObject), true);
}

void MonoRuntimeBridge::FreeGCHandle(ScriptingGCHandle handle)
{
    if (handle != 0)
        mono_gchandle_free(handle);
}

void* MonoRuntimeBridge::GetCurrentDomain()
{
    return mono_domain_get();
}

void MonoRuntimeBridge::AttachThread(void* domain)
{
    AttachCurrentThreadToScripting(static_cast<MonoDomain*>(domain));
}

void MonoRuntimeBridge::DetachThread()
{
    DetachCurrentThreadFromScripting();
}

MonoRuntimeBridge& GetMonoRuntimeBridge()
{
    return *g_Bridge;
}

void SetMonoRuntimeBridge(MonoRuntimeBridge* bridge)
{
    g_Bridge = bridge != nullptr ? bridge : &g_PlainBridge;
}
