// The internal calls of VeltoEngine.Network: all static, all on the one
// network manager. Failures are the manager's reports and codes; nothing
// here raises.

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/network/addresses/LocalAddresses.h"
#include "Runtime/network/manager/NetworkManager.h"

#include <string>
#include <vector>

using networkbindings::Manager;

namespace
{
// The int is the manager's own result code and goes back to the script unchanged, as it does for
// the connect calls below.
int Network_InitializeServer(ScriptingRaise&, int connections, int listenPort, MonoBoolean useNat)
{
    return Manager().InitializeServer(connections, listenPort, useNat != 0);
}

// The form without a NAT argument passes false outright; it does not consult the setting that
// Network_get_useNat reads.
int Network_Internal_InitializeServerDeprecated(ScriptingRaise&, int connections, int listenPort)
{
    return Manager().InitializeServer(connections, listenPort, false);
}

MonoString* Network_get_incomingPassword(ScriptingRaise&)
{
    return CreateScriptingStringFromStdString(Manager().GetIncomingPassword());
}

void Network_set_incomingPassword(ScriptingRaise&, MonoString* password)
{
    Manager().SetIncomingPassword(ScriptingStringArgToStdString(password));
}

void Network_InitializeSecurity(ScriptingRaise&)
{
    Manager().InitializeSecurity();
}

int Network_get_logLevel(ScriptingRaise&)
{
    return Manager().GetDebugLevel();
}

void Network_set_logLevel(ScriptingRaise&, int level)
{
    Manager().SetDebugLevel(level);
}

// Both ports are plain ints here and are not narrowed to 16 bits as the address setters further
// down do, so the manager sees exactly what the script passed.
int Network_Internal_ConnectToSingleIP(ScriptingRaise&, MonoString* address, int remotePort, int localPort,
                                       MonoString* password)
{
    return Manager().Connect(ScriptingStringArgToStdString(address), remotePort, localPort,
                             ScriptingStringArgToStdString(password));
}

// Tries a list of addresses in one call, kept in the script's order. A null array counts as an
// empty list, and the manager is still called and decides the result.
int Network_Internal_ConnectToIPs(ScriptingRaise&, MonoArray* addresses, int remotePort, int localPort,
                                  MonoString* password)
{
    std::vector<std::string> list;
    const std::uintptr_t count = addresses != nullptr ? GetScriptingArraySize(addresses) : 0;
    list.reserve(count);
    // The elements come back as plain objects. The cast to MonoString relies on the managed side
    // passing a string[].
    for (std::uintptr_t i = 0; i < count; ++i)
        list.push_back(
            ScriptingStringArgToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(addresses, i))));
    return Manager().ConnectToIPs(list, remotePort, localPort, ScriptingStringArgToStdString(password));
}

void Network_Disconnect(ScriptingRaise&, int timeoutMs)
{
    // Scripts choose only the timeout, in milliseconds; the second argument is fixed at true for
    // them.
    Manager().DisconnectWithTimeout(timeoutMs, true);
}

void Network_CloseConnection(ScriptingRaise&, int player, MonoBoolean sendDisconnectionNotification)
{
    Manager().CloseConnection(player, sendDisconnectionNotification != 0);
}

// Gives null, not an empty array, when the common classes or the NetworkPlayer class are
// unavailable. With the class there and nobody connected, the array is empty.
MonoArray* Network_get_connections(ScriptingRaise&)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (classes == nullptr || classes->networkPlayer == nullptr)
        return nullptr;
    const std::vector<int> players = Manager().GetConnectedPlayers();
    // The ids are copied as raw ints, so the managed NetworkPlayer struct must be exactly one int
    // wide. A field added to it would break this copy.
    return CreateScriptingValueArray(classes->networkPlayer, players.data(), players.size(), sizeof(int));
}

int Network_Internal_GetPlayer(ScriptingRaise&)
{
    return Manager().GetPlayerID();
}

// The new ID is written through a pointer to the script's variable, so the managed caller has to
// supply storage for it.
void Network_Internal_AllocateViewID(ScriptingRaise&, NetworkViewID* viewID)
{
    *viewID = Manager().AllocateViewID();
}

// The one call here that names its ScriptingRaise, because turning the prefab into an engine
// object can raise. Position and rotation arrive as pointers to the script's structs and are read
// without a null test.
MonoObject* Network_INTERNAL_CALL_Instantiate(ScriptingRaise& raise, MonoObject* prefab, const Vector3f* position,
                                             const Quaternionf* rotation, int group)
{
    Object* object = ScriptingObjectToObjectOrThrow<Object>(prefab, raise);
    // After a raise control still comes back here, so the call must end before the object is
    // dereferenced.
    if (object == nullptr)
        return nullptr;
    // The manager returns an engine object; the script needs its managed wrapper.
    return ObjectToScriptingObject(Manager().Instantiate(*object, *position, *rotation, group));
}

// The object is named by its view ID and not by a wrapper, so no engine object has to be looked up
// here.
void Network_INTERNAL_CALL_Destroy(ScriptingRaise&, const NetworkViewID* viewID)
{
    Manager().NetworkDestroy(*viewID);
}

void Network_DestroyPlayerObjects(ScriptingRaise&, int player)
{
    Manager().DestroyPlayerObjects(player);
}

// Player, view ID and group mask go on unchanged. What a particular value selects is decided in
// the manager, not here.
void Network_INTERNAL_CALL_Internal_RemoveRPCs(ScriptingRaise&, int player, const NetworkViewID* viewID,
                                               uint32_t groupMask)
{
    Manager().RemoveRPCs(player, *viewID, groupMask);
}

MonoBoolean Network_get_isClient(ScriptingRaise&)
{
    return Manager().IsClient();
}

MonoBoolean Network_get_isServer(ScriptingRaise&)
{
    return Manager().IsServer();
}

int Network_get_peerType(ScriptingRaise&)
{
    return Manager().GetPeerType();
}

void Network_SetLevelPrefix(ScriptingRaise&, int prefix)
{
    Manager().SetLevelPrefix(prefix);
}

// Also registered as GetAveragePing, so a change here alters both script calls.
int Network_GetLastPing(ScriptingRaise&, int player)
{
    return Manager().GetLastPing(player);
}

float Network_get_sendRate(ScriptingRaise&)
{
    return Manager().GetSendRate();
}

void Network_set_sendRate(ScriptingRaise&, float rate)
{
    Manager().SetSendRate(rate);
}

MonoBoolean Network_get_isMessageQueueRunning(ScriptingRaise&)
{
    return Manager().GetMessageQueueRunning();
}

void Network_set_isMessageQueueRunning(ScriptingRaise&, MonoBoolean running)
{
    // Comparing with zero turns the managed bool into a plain C++ one, so any non-zero value
    // counts as true. The other setters here do the same.
    Manager().SetMessageQueueRunning(running != 0);
}

// Receiving is switched for one player and one group at a time; unlike sending, it has no form for
// everybody.
void Network_SetReceivingEnabled(ScriptingRaise&, int player, int group, MonoBoolean enabled)
{
    Manager().SetReceivingEnabled(player, group, enabled != 0);
}

// Uses the manager's overload without a player, so the switch covers the group as a whole.
void Network_Internal_SetSendingGlobal(ScriptingRaise&, int group, MonoBoolean enabled)
{
    Manager().SetSendingEnabled(group, enabled != 0);
}

// Uses the overload with a player. The argument count alone separates it from the global form, so
// leaving out the player would still compile but switch the group for everyone.
void Network_Internal_SetSendingSpecific(ScriptingRaise&, int player, int group, MonoBoolean enabled)
{
    Manager().SetSendingEnabled(player, group, enabled != 0);
}

// The time is handed over as a double through the script's variable and is not narrowed to float
// on the way.
void Network_Internal_GetTime(ScriptingRaise&, double* seconds)
{
    *seconds = Manager().GetTime();
}

int Network_get_minimumAllocatableViewIDs(ScriptingRaise&)
{
    return Manager().GetMinimumAllocatableViewIDs();
}

void Network_set_minimumAllocatableViewIDs(ScriptingRaise&, int count)
{
    Manager().SetMinimumAllocatableViewIDs(count);
}

int Network_get_maxConnections(ScriptingRaise&)
{
    return Manager().GetMaxConnections();
}

void Network_set_maxConnections(ScriptingRaise&, int count)
{
    Manager().SetMaxConnections(count);
}

// The one query here that does not go to the manager: it asks the local address helper, so it does
// not depend on a server or connection.
MonoBoolean Network_HavePublicAddress(ScriptingRaise&)
{
    return CheckForPublicAddress();
}

// The first argument selects the kind of test: false here, true in Network_TestConnectionNAT.
// forceTest is passed on as the script gave it.
int Network_TestConnection(ScriptingRaise&, MonoBoolean forceTest)
{
    return Manager().TestConnection(false, forceTest);
}

int Network_TestConnectionNAT(ScriptingRaise&, MonoBoolean forceTest)
{
    return Manager().TestConnection(true, forceTest);
}

// The address as set, never resolved here: "0.0.0.0" until one is.
MonoString* Network_get_connectionTesterIP(ScriptingRaise&)
{
    // The text leaves out the port, which has its own getter and setter below.
    return CreateScriptingStringFromStdString(Manager().GetConnectionTesterAddress().ToString(false));
}

void Network_set_connectionTesterIP(ScriptingRaise&, MonoString* address)
{
    // Reads the whole address, changes the copy and stores it back, so setting the IP does not
    // reset the parts that FromString leaves alone. A script may therefore set IP and port in
    // either order.
    TransportKit::SystemAddress copy = Manager().GetConnectionTesterAddress();
    copy.FromString(ScriptingStringToStdString(address).c_str());
    Manager().SetConnectionTesterAddress(copy);
}

int Network_get_connectionTesterPort(ScriptingRaise&)
{
    return Manager().GetConnectionTesterAddress().port;
}

void Network_set_connectionTesterPort(ScriptingRaise&, int port)
{
    TransportKit::SystemAddress copy = Manager().GetConnectionTesterAddress();
    // Only the low 16 bits survive, so 70000 is stored as 4464 and a later read returns that
    // number.
    copy.port = static_cast<uint16_t>(port & 0xFFFF);
    Manager().SetConnectionTesterAddress(copy);
}

// The proxy's settings, stored for the next server start or connect.
MonoString* Network_get_proxyIP(ScriptingRaise&)
{
    return CreateScriptingStringFromStdString(Manager().GetProxyAddress().ToString(false));
}

void Network_set_proxyIP(ScriptingRaise&, MonoString* address)
{
    // Works on a copy of the stored proxy address, as the tester's setter does, so a port set
    // earlier is the starting point and not zero.
    TransportKit::SystemAddress copy = Manager().GetProxyAddress();
    copy.FromString(ScriptingStringToStdString(address).c_str());
    Manager().SetProxyAddress(copy);
}

int Network_get_proxyPort(ScriptingRaise&)
{
    return Manager().GetProxyAddress().port;
}

void Network_set_proxyPort(ScriptingRaise&, int port)
{
    TransportKit::SystemAddress copy = Manager().GetProxyAddress();
    // Wraps in the same way as the tester's port: 65536 becomes 0.
    copy.port = static_cast<uint16_t>(port & 0xFFFF);
    Manager().SetProxyAddress(copy);
}

MonoBoolean Network_get_useProxy(ScriptingRaise&)
{
    return Manager().GetUseProxy();
}

// The switch is separate from the address: turning the proxy off here does not touch the stored
// IP, port or password.
void Network_set_useProxy(ScriptingRaise&, MonoBoolean enabled)
{
    Manager().SetUseProxy(enabled != 0);
}

MonoString* Network_get_proxyPassword(ScriptingRaise&)
{
    return CreateScriptingStringFromStdString(Manager().GetProxyPassword());
}

void Network_set_proxyPassword(ScriptingRaise&, MonoString* password)
{
    Manager().SetProxyPassword(ScriptingStringToStdString(password));
}

// Connects by the peer's GUID, so unlike the two address forms it takes no remote or local port.
int Network_Internal_ConnectToGuid(ScriptingRaise&, MonoString* guid, MonoString* password)
{
    return Manager().ConnectToGuid(ScriptingStringArgToStdString(guid), ScriptingStringArgToStdString(password));
}

MonoBoolean Network_get_useNat(ScriptingRaise&)
{
    return Manager().GetUseNat();
}

// Changes the stored setting only. Network_InitializeServer takes its own NAT argument, which is
// passed whatever is stored here.
void Network_set_useNat(ScriptingRaise&, MonoBoolean enabled)
{
    Manager().SetUseNat(enabled != 0);
}

// The facilitator's getters resolve an unset address first; its text has the port.
MonoString* Network_get_natFacilitatorIP(ScriptingRaise&)
{
    // With true the port is part of the text, unlike the tester's and proxy's IP getters, so a
    // script that wants the bare address has to cut it off.
    return CreateScriptingStringFromStdString(Manager().GetFacilitatorAddress(true).ToString(true));
}

void Network_set_natFacilitatorIP(ScriptingRaise&, MonoString* address)
{
    // Passing false takes the address as it stands. Resolving an unset one first would be wasted
    // work, as the script's text is about to replace it.
    TransportKit::SystemAddress copy = Manager().GetFacilitatorAddress(false);
    copy.FromString(ScriptingStringToStdString(address).c_str());
    Manager().SetFacilitatorAddress(copy);
}

int Network_get_natFacilitatorPort(ScriptingRaise&)
{
    // Passes true like the IP getter, so reading only the port can also cause an unset address to
    // be resolved.
    return Manager().GetFacilitatorAddress(true).port;
}

void Network_set_natFacilitatorPort(ScriptingRaise&, int port)
{
    // Again false, so setting a port does not resolve anything. If no address is set yet, the port
    // is stored with the unset one.
    TransportKit::SystemAddress copy = Manager().GetFacilitatorAddress(false);
    // Out-of-range ports wrap here too: -1 is stored as 65535.
    copy.port = static_cast<uint16_t>(port & 0xFFFF);
    Manager().SetFacilitatorAddress(copy);
}
} // namespace

void RegisterNetworkInternalCalls(InternalCallRegistrar registrar)
{
// Name and function are given separately, so one body can serve two managed names. InternalCall
// works from the function's own type, so changing a parameter list above also changes what the
// managed declaration has to pass.
#define VELTO_NETWORK_ICALL(member, body) registrar("VeltoEngine.Network::" member, InternalCall<&body>())
    VELTO_NETWORK_ICALL("InitializeServer", Network_InitializeServer);
    VELTO_NETWORK_ICALL("Internal_InitializeServerDeprecated", Network_Internal_InitializeServerDeprecated);
    VELTO_NETWORK_ICALL("get_incomingPassword", Network_get_incomingPassword);
    VELTO_NETWORK_ICALL("set_incomingPassword", Network_set_incomingPassword);
    VELTO_NETWORK_ICALL("InitializeSecurity", Network_InitializeSecurity);
    VELTO_NETWORK_ICALL("get_logLevel", Network_get_logLevel);
    VELTO_NETWORK_ICALL("set_logLevel", Network_set_logLevel);
    VELTO_NETWORK_ICALL("Internal_ConnectToSingleIP", Network_Internal_ConnectToSingleIP);
    VELTO_NETWORK_ICALL("Internal_ConnectToIPs", Network_Internal_ConnectToIPs);
    VELTO_NETWORK_ICALL("Disconnect", Network_Disconnect);
    VELTO_NETWORK_ICALL("CloseConnection", Network_CloseConnection);
    VELTO_NETWORK_ICALL("get_connections", Network_get_connections);
    VELTO_NETWORK_ICALL("Internal_GetPlayer", Network_Internal_GetPlayer);
    VELTO_NETWORK_ICALL("Internal_AllocateViewID", Network_Internal_AllocateViewID);
    // The INTERNAL_CALL_ entries are the ones whose bodies take structs by const pointer; their
    // managed declarations must pass those arguments by reference.
    VELTO_NETWORK_ICALL("INTERNAL_CALL_Instantiate", Network_INTERNAL_CALL_Instantiate);
    VELTO_NETWORK_ICALL("INTERNAL_CALL_Destroy", Network_INTERNAL_CALL_Destroy);
    VELTO_NETWORK_ICALL("DestroyPlayerObjects", Network_DestroyPlayerObjects);
    VELTO_NETWORK_ICALL("INTERNAL_CALL_Internal_RemoveRPCs", Network_INTERNAL_CALL_Internal_RemoveRPCs);
    VELTO_NETWORK_ICALL("get_isClient", Network_get_isClient);
    VELTO_NETWORK_ICALL("get_isServer", Network_get_isServer);
    VELTO_NETWORK_ICALL("get_peerType", Network_get_peerType);
    VELTO_NETWORK_ICALL("SetLevelPrefix", Network_SetLevelPrefix);
    // The average is the last round trip, as the last-ping query gives it.
    VELTO_NETWORK_ICALL("GetLastPing", Network_GetLastPing);
    VELTO_NETWORK_ICALL("GetAveragePing", Network_GetLastPing);
    VELTO_NETWORK_ICALL("get_sendRate", Network_get_sendRate);
    VELTO_NETWORK_ICALL("set_sendRate", Network_set_sendRate);
    VELTO_NETWORK_ICALL("get_isMessageQueueRunning", Network_get_isMessageQueueRunning);
    VELTO_NETWORK_ICALL("set_isMessageQueueRunning", Network_set_isMessageQueueRunning);
    VELTO_NETWORK_ICALL("SetReceivingEnabled", Network_SetReceivingEnabled);
    // The global and per-player switches need two managed names, since nothing in the registered
    // text tells their parameter lists apart.
    VELTO_NETWORK_ICALL("Internal_SetSendingGlobal", Network_Internal_SetSendingGlobal);
    VELTO_NETWORK_ICALL("Internal_SetSendingSpecific", Network_Internal_SetSendingSpecific);
    VELTO_NETWORK_ICALL("Internal_GetTime", Network_Internal_GetTime);
    VELTO_NETWORK_ICALL("get_minimumAllocatableViewIDs", Network_get_minimumAllocatableViewIDs);
    VELTO_NETWORK_ICALL("set_minimumAllocatableViewIDs", Network_set_minimumAllocatableViewIDs);
    VELTO_NETWORK_ICALL("get_maxConnections", Network_get_maxConnections);
    VELTO_NETWORK_ICALL("set_maxConnections", Network_set_maxConnections);
    VELTO_NETWORK_ICALL("TestConnection", Network_TestConnection);
    VELTO_NETWORK_ICALL("TestConnectionNAT", Network_TestConnectionNAT);
    VELTO_NETWORK_ICALL("get_connectionTesterIP", Network_get_connectionTesterIP);
    VELTO_NETWORK_ICALL("set_connectionTesterIP", Network_set_connectionTesterIP);
    VELTO_NETWORK_ICALL("get_connectionTesterPort", Network_get_connectionTesterPort);
    VELTO_NETWORK_ICALL("set_connectionTesterPort", Network_set_connectionTesterPort);
    VELTO_NETWORK_ICALL("HavePublicAddress", Network_HavePublicAddress);
    VELTO_NETWORK_ICALL("get_proxyIP", Network_get_proxyIP);
    VELTO_NETWORK_ICALL("set_proxyIP", Network_set_proxyIP);
    VELTO_NETWORK_ICALL("get_proxyPort", Network_get_proxyPort);
    VELTO_NETWORK_ICALL("set_proxyPort", Network_set_proxyPort);
    VELTO_NETWORK_ICALL("get_useProxy", Network_get_useProxy);
    VELTO_NETWORK_ICALL("set_useProxy", Network_set_useProxy);
    VELTO_NETWORK_ICALL("get_proxyPassword", Network_get_proxyPassword);
    VELTO_NETWORK_ICALL("set_proxyPassword", Network_set_proxyPassword);
    VELTO_NETWORK_ICALL("Internal_ConnectToGuid", Network_Internal_ConnectToGuid);
    VELTO_NETWORK_ICALL("get_useNat", Network_get_useNat);
    VELTO_NETWORK_ICALL("set_useNat", Network_set_useNat);
    VELTO_NETWORK_ICALL("get_natFacilitatorIP", Network_get_natFacilitatorIP);
    VELTO_NETWORK_ICALL("set_natFacilitatorIP", Network_set_natFacilitatorIP);
    VELTO_NETWORK_ICALL("get_natFacilitatorPort", Network_get_natFacilitatorPort);
    VELTO_NETWORK_ICALL("set_natFacilitatorPort", Network_set_natFacilitatorPort);
#undef VELTO_NETWORK_ICALL
}
