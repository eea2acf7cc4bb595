// The internal calls of VeltoEngine.MasterServer: all static, all on the
// master server's client in its slot. A project whose managers leave it out
// gets a report and default answers instead.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"

namespace
{
MasterServerInterface* Client()
{
    MasterServerInterface* client = GetMasterServerInterfacePtr();
    if (client == nullptr)
        ErrorString("MasterServer: the project's managers hold no MasterServerInterface");
    return client;
}

MonoString* MasterServer_get_ipAddress(ScriptingRaise&)
{
    MasterServerInterface* client = Client();
    return CreateScriptingStringFromStdString(client != nullptr ? client->GetMasterServerAddress().ToString(false)
                                                                : std::string("0.0.0.0"));
}

void MasterServer_set_ipAddress(ScriptingRaise&, MonoString* address)
{
    if (MasterServerInterface* client = Client())
    {
        TransportKit::SystemAddress copy = client->GetMasterServerAddress();
        copy.FromString(ScriptingStringToStdString(address).c_str());
        client->SetMasterServerAddress(copy);
    }
}

int MasterServer_get_port(ScriptingRaise&)
{
    MasterServerInterface* client = Client();
    return client != nullptr ? client->GetMasterServerAddress().port : kDefaultMasterServerPort;
}

void MasterServer_set_port(ScriptingRaise&, int port)
{
    if (MasterServerInterface* client = Client())
    {
        TransportKit::SystemAddress copy = client->GetMasterServerAddress();
        copy.port = static_cast<uint16_t>(port & 0xFFFF);
        client->SetMasterServerAddress(copy);
    }
}

void MasterServer_RequestHostList(ScriptingRaise&, MonoString* gameType)
{
    if (MasterServerInterface* client = Client())
        client->QueryHostList(ScriptingStringToStdString(gameType));
}

// Fills one field of a HostData by name: the managed class keeps them in the
// engine's order, and a missing one is reported.
void SetHostField(MonoObject* host, const char* name, void* value)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(host), name);
    if (field == nullptr)
    {
        ErrorString(std::string("MasterServer: HostData has no field ") + name);
        return;
    }
    mono_field_set_value(host, field, value);
}

MonoArray* MasterServer_PollHostList(ScriptingRaise&)
{
    MonoManager* mono = GetMonoManagerPtr();
    MonoClass* hostClass = mono != nullptr ? mono->GetEngineClass("HostData", false) : nullptr;
    if (hostClass == nullptr)
        return nullptr;
    MasterServerInterface* client = Client();
    const std::vector<HostEntry> hosts = client != nullptr ? client->GetHostList() : std::vector<HostEntry>();
    MonoArray* array = CreateScriptingArray(hostClass, hosts.size());
    for (size_t i = 0; i < hosts.size(); ++i)
    {
        const HostEntry& entry = hosts[i];
        MonoObject* host = mono_object_new(mono_domain_get(), hostClass);
        SetScriptingArrayElementObject(array, i, host);
        int32_t useNat = entry.useNat, players = entry.connectedPlayers, limit = entry.playerLimit;
        int32_t port = entry.port, password = entry.passwordProtected ? 1 : 0;
        SetHostField(host, "m_Nat", &useNat);
        SetHostField(host, "m_GameType", CreateScriptingStringFromStdString(entry.gameType));
        SetHostField(host, "m_GameName", CreateScriptingStringFromStdString(entry.gameName));
        SetHostField(host, "m_ConnectedPlayers", &players);
        SetHostField(host, "m_PlayerLimit", &limit);
        SetHostField(host, "m_IP", CreateScriptingStringArray(entry.IP));
        SetHostField(host, "m_Port", &port);
        SetHostField(host, "m_PasswordProtected", &password);
        SetHostField(host, "m_Comment", CreateScriptingStringFromStdString(entry.comment));
        SetHostField(host, "m_GUID", CreateScriptingStringFromStdString(entry.guid));
    }
    return array;
}

void MasterServer_RegisterHost(ScriptingRaise&, MonoString* gameType, MonoString* gameName, MonoString* comment)
{
    if (MasterServerInterface* client = Client())
        client->RegisterHost(ScriptingStringToStdString(gameType), ScriptingStringToStdString(gameName),
                             ScriptingStringToStdString(comment));
}

void MasterServer_UnregisterHost(ScriptingRaise&)
{
    if (MasterServerInterface* client = Client())
        client->UnregisterHost();
}

void MasterServer_ClearHostList(ScriptingRaise&)
{
    if (MasterServerInterface* client = Client())
        client->ClearHostList();
}

int MasterServer_get_updateRate(ScriptingRaise&)
{
    MasterServerInterface* client = Client();
    return client != nullptr ? client->GetUpdateRate() : 10;
}

void MasterServer_set_updateRate(ScriptingRaise&, int seconds)
{
    if (MasterServerInterface* client = Client())
        client->SetUpdateRate(seconds);
}

MonoBoolean MasterServer_get_dedicatedServer(ScriptingRaise&)
{
    MasterServerInterface* client = Client();
    return client != nullptr && client->GetDedicatedServer();
}

void MasterServer_set_dedicatedServer(ScriptingRaise&, MonoBoolean dedicated)
{
    if (MasterServerInterface* client = Client())
        client->SetDedicatedServer(dedicated);
}
} // namespace

void RegisterMasterServerInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_MASTERSERVER_ICALL(member) \
    registrar("VeltoEngine.MasterServer::" #member, InternalCall<&MasterServer_##member>())
    VELTO_MASTERSERVER_ICALL(get_ipAddress);
    VELTO_MASTERSERVER_ICALL(set_ipAddress);
    VELTO_MASTERSERVER_ICALL(get_port);
    VELTO_MASTERSERVER_ICALL(set_port);
    VELTO_MASTERSERVER_ICALL(RequestHostList);
    VELTO_MASTERSERVER_ICALL(PollHostList);
    VELTO_MASTERSERVER_ICALL(RegisterHost);
    VELTO_MASTERSERVER_ICALL(UnregisterHost);
    VELTO_MASTERSERVER_ICALL(ClearHostList);
    VELTO_MASTERSERVER_ICALL(get_updateRate);
    VELTO_MASTERSERVER_ICALL(set_updateRate);
    VELTO_MASTERSERVER_ICALL(get_dedicatedServer);
    VELTO_MASTERSERVER_ICALL(set_dedicatedServer);
#undef VELTO_MASTERSERVER_ICALL
}
