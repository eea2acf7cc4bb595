/*
 * Hands the module list one function that registers the internal calls of eight managed networking
 * classes, and gives the bindings the one network manager by reference.
 */
#include "Runtime/bindings/network/RegisterNetworkBindings.h"

#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/network/manager/NetworkManager.h"

#include <cassert>

namespace
{
void RegisterNetworkBindingsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterNetworkPlayerInternalCalls(registrar);
    RegisterNetworkViewIDInternalCalls(registrar);
    RegisterPingInternalCalls(registrar);
    RegisterNetworkViewInternalCalls(registrar);
    RegisterNetworkInternalCalls(registrar);
    RegisterBitStreamInternalCalls(registrar);
    RegisterMasterServerInternalCalls(registrar);
    RegisterNetworkMessageInfoInternalCalls(registrar);
}
} // namespace

NetworkManager& networkbindings::Manager()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // With NDEBUG the assert is compiled out, so callers must not come here before start-up has
    // made the manager.
    assert(manager != nullptr && "the network manager is made at start-up");
    return *manager;
}

void InitializeNetworkBindings()
{
    AddModuleInternalCallRegistration(&RegisterNetworkBindingsInternalCalls);
}

void CleanupNetworkBindings()
{
}
