#pragma once
// The internal calls behind the managed networking classes, one registration
// per managed class, and what their files share: the one network manager
// (made at start-up, there until quit) and the managed player array.

#include "Runtime/Mono/runtime/MonoInternalCalls.h"

class NetworkManager;

void RegisterNetworkPlayerInternalCalls(InternalCallRegistrar registrar);
void RegisterNetworkViewIDInternalCalls(InternalCallRegistrar registrar);
void RegisterPingInternalCalls(InternalCallRegistrar registrar);
void RegisterNetworkViewInternalCalls(InternalCallRegistrar registrar);
void RegisterNetworkInternalCalls(InternalCallRegistrar registrar);
void RegisterBitStreamInternalCalls(InternalCallRegistrar registrar);
void RegisterMasterServerInternalCalls(InternalCallRegistrar registrar);
void RegisterNetworkMessageInfoInternalCalls(InternalCallRegistrar registrar);

namespace networkbindings
{
NetworkManager& Manager();
} // namespace networkbindings
