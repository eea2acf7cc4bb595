// The internal calls of VeltoEngine.NetworkPlayer: what a player index
// answers, and this peer's own address, port and GUID.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/network/addresses/LocalAddresses.h"
#include "Runtime/network/manager/NetworkManager.h"

using networkbindings::Manager;

namespace
{
// The index goes to the manager unchecked, so what an index without a player answers is the
// manager's decision.
MonoString* NetworkPlayer_Internal_GetIPAddress(ScriptingRaise&, int index)
{
    return CreateScriptingStringFromStdString(Manager().GetIPAddress(index));
}

int NetworkPlayer_Internal_GetPort(ScriptingRaise&, int index)
{
    return Manager().GetPort(index);
}

MonoString* NetworkPlayer_Internal_GetExternalIP(ScriptingRaise&)
{
    return CreateScriptingStringFromStdString(Manager().GetExternalIP());
}

int NetworkPlayer_Internal_GetExternalPort(ScriptingRaise&)
{
    return Manager().GetExternalPort();
}

// The one call here that does not ask the manager: the unqualified name finds the free function of
// LocalAddresses.h, so the answer does not depend on a session kept by the manager.
MonoString* NetworkPlayer_Internal_GetLocalIP(ScriptingRaise&)
{
    return CreateScriptingStringFromStdString(GetLocalIP());
}

// Uses the GetPort overload without an index, which answers for this peer; Internal_GetPort passes
// an index to the other overload. GetGUID is split in the same way below.
int NetworkPlayer_Internal_GetLocalPort(ScriptingRaise&)
{
    return Manager().GetPort();
}

int NetworkPlayer_Internal_GetPlayerIndex(ScriptingRaise&)
{
    return Manager().GetPlayerID();
}

MonoString* NetworkPlayer_Internal_GetGUID(ScriptingRaise&, int index)
{
    return CreateScriptingStringFromStdString(Manager().GetGUID(index));
}

MonoString* NetworkPlayer_Internal_GetLocalGUID(ScriptingRaise&)
{
    return CreateScriptingStringFromStdString(Manager().GetGUID());
}
} // namespace

void RegisterNetworkPlayerInternalCalls(InternalCallRegistrar registrar)
{
// One token gives both names: Internal_GetPort registers
// "VeltoEngine.NetworkPlayer::Internal_GetPort" and binds NetworkPlayer_Internal_GetPort. Renaming
// a function here therefore also changes the name that managed code must declare.
#define VELTO_NETWORKPLAYER_ICALL(member) \
    registrar("VeltoEngine.NetworkPlayer::" #member, InternalCall<&NetworkPlayer_##member>())
    VELTO_NETWORKPLAYER_ICALL(Internal_GetIPAddress);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetPort);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetExternalIP);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetExternalPort);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetLocalIP);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetLocalPort);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetPlayerIndex);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetGUID);
    VELTO_NETWORKPLAYER_ICALL(Internal_GetLocalGUID);
#undef VELTO_NETWORKPLAYER_ICALL
}
