/*
 * Connects the networking module to the rest of the runtime. Start-up registers its classes, hands
 * the transport library an allocator, and installs the RPC name callback and the player loop's two
 * hooks. The loop then reaches the managers only through those hooks, and cleanup takes the
 * callback and hooks out again.
 */
#include "Runtime/network/RegisterNetwork.h"

#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Host/TransportKit/include/TransportKit/KitTypes.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/rpc/ScriptRPC.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

namespace
{

// Every global manager's pump and quit hook, in slot order: the network
// manager and, beside it, the master server's client.
void UpdateNetworkManagers()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        // A slot may hold no manager, so each pointer is tested before use.
        if (GameManager* manager = GetManagerPtrFromSlot(slot))
            manager->NetworkUpdate();
    }
}

void DisconnectNetworkManagers()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (GameManager* manager = GetManagerPtrFromSlot(slot))
            manager->Disconnect();
    }
}

// ENet's memory, under the Network label.
void* AllocateForENet(size_t size)
{
    return VELTO_MALLOC(kMemNetwork, size);
}

void ReleaseForENet(void* block)
{
    // Must name the same label as the allocation above, since the two work as a pair.
    VELTO_FREE(kMemNetwork, block);
}

} // namespace

void RegisterNetworkClasses()
{
    // Set ahead of the classes, so the library has its allocator before any of them can use it.
    TransportKit::SetKitAllocator({&AllocateForENet, &ReleaseForENet});
    AddModuleNativeClass(ClassID(NetworkView), &RegisterClass_NetworkView, &NetworkView::RegisterClassInfo);
    AddModuleNativeClass(ClassID(NetworkManager), &RegisterClass_NetworkManager, &NetworkManager::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MasterServerInterface), &RegisterClass_MasterServerInterface,
                         &MasterServerInterface::RegisterClassInfo);
}

void InitializeNetwork()
{
    RegisterNetworkClasses();
    // Before any script class is cached: the names of its RPC methods.
    SetScriptRPCRegistration(&RegisterScriptRPCName);
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.updateNetwork = &UpdateNetworkManagers;
    hooks.disconnectNetwork = &DisconnectNetworkManagers;
}

// Clears what InitializeNetwork installed for callbacks, so nothing calls into the module
// afterwards. The class registrations and the transport allocator stay in place.
void CleanupNetwork()
{
    SetScriptRPCRegistration(nullptr);
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.updateNetwork = nullptr;
    hooks.disconnectNetwork = nullptr;
}
