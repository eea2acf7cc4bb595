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
// Looks the client up afresh for each call and reports when there is none. Callers must handle
// null: setters and commands then do nothing, and getters return a default.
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
    // ToString(false) leaves the port out; scripts read that through MasterServer_get_port.
    return CreateScriptingStringFromStdString(client != nullptr ? client->GetMasterServerAddress().ToString(false)
                                                                : std::string("0.0.0.0"));
}

void MasterServer_set_ipAddress(ScriptingRaise&, MonoString* address)
{
    if (MasterServerInterface* client = Client())
    {
        // Starts from the current address and not from a blank one, so whatever FromString leaves
        // alone keeps its value when the copy is stored.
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
        // Keeps the low 16 bits, so 65616 becomes 80 and -1 becomes 65535; nothing is reported for
        // a port out of range.
        copy.port = static_cast<uint16_t>(port & 0xFFFF);
        client->SetMasterServerAddress(copy);
    }
}

// Returns nothing to the script. The hosts are read from the client's list with
// MasterServer_PollHostList.
void MasterServer_RequestHostList(ScriptingRaise&, MonoString* gameType)
{
    if (MasterServerInterface* client = Client())
        client->QueryHostList(ScriptingStringToStdString(gameType));
}

// HostData's fields in the engine's order, looked up once a poll; a missing
// one is reported and left unset.
enum HostField
{
    // These values index both kNames and fields in MasterServer_PollHostList, so a new field needs
    // its name at the same position there. kHostFieldCount must stay last, because it sizes both
    // arrays.
    kNat, kGameType, kGameName, kConnectedPlayers, kPlayerLimit, kIP, kPort, kPasswordProtected, kComment, kGUID,
    kHostFieldCount
};

// mono_field_set_value takes a pointer to the value for a number, but the object pointer itself
// for a string or array. That is why callers pass &port but pass a new string directly.
void SetHostField(MonoObject* host, MonoClassField* field, void* value)
{
    if (field != nullptr)
        mono_field_set_value(host, field, value);
}

// Builds a new HostData[] from the client's current list on each call. A missing HostData class
// gives null, whereas a missing client gives an empty array, so scripts can tell the two apart.
MonoArray* MasterServer_PollHostList(ScriptingRaise&)
{
    MonoManager* mono = GetMonoManagerPtr();
    MonoClass* hostClass = mono != nullptr ? mono->GetEngineClass("HostData", false) : nullptr;
    if (hostClass == nullptr)
        return nullptr;
    // The names must stay in HostField's order: kNames[kPort], for example, has to be "m_Port".
    static const char* const kNames[kHostFieldCount] = {"m_Nat",  "m_GameType", "m_GameName",          "m_ConnectedPlayers",
                                                        "m_PlayerLimit", "m_IP", "m_Port", "m_PasswordProtected",
                                                        "m_Comment", "m_GUID"};
    MonoClassField* fields[kHostFieldCount];
    for (int i = 0; i < kHostFieldCount; ++i)
    {
        fields[i] = mono_class_get_field_from_name(hostClass, kNames[i]);
        if (fields[i] == nullptr)
            ErrorString(std::string("MasterServer: HostData has no field ") + kNames[i]);
    }
    MasterServerInterface* client = Client();
    // Being static, the empty list outlives the reference bound to it, and without a client the
    // loop simply runs zero times.
    static const std::vector<HostEntry> kNone;
    const std::vector<HostEntry>& hosts = client != nullptr ? client->GetHostList() : kNone;
    MonoArray* array = CreateScriptingArray(hostClass, hosts.size());
    for (size_t i = 0; i < hosts.size(); ++i)
    {
        const HostEntry& entry = hosts[i];
        MonoObject* host = mono_object_new(mono_domain_get(), hostClass);
        // The host goes into the array before its fields are filled, so it is already reachable
        // from there while the strings below are allocated and may set off a collection.
        SetScriptingArrayElementObject(array, i, host);
        // mono_field_set_value copies as many bytes as the managed field is wide. The numbers are
        // therefore put into int32_t locals first, so that up to four bytes can be read whatever
        // the entry's own types are.
        int32_t useNat = entry.useNat, players = entry.connectedPlayers, limit = entry.playerLimit;
        int32_t port = entry.port, password = entry.passwordProtected ? 1 : 0;
        SetHostField(host, fields[kNat], &useNat);
        SetHostField(host, fields[kGameType], CreateScriptingStringFromStdString(entry.gameType));
        SetHostField(host, fields[kGameName], CreateScriptingStringFromStdString(entry.gameName));
        SetHostField(host, fields[kConnectedPlayers], &players);
        SetHostField(host, fields[kPlayerLimit], &limit);
        // A host can have several addresses, so this field gets a managed string array and not one
        // string.
        SetHostField(host, fields[kIP], CreateScriptingStringArray(entry.IP));
        SetHostField(host, fields[kPort], &port);
        SetHostField(host, fields[kPasswordProtected], &password);
        SetHostField(host, fields[kComment], CreateScriptingStringFromStdString(entry.comment));
        SetHostField(host, fields[kGUID], CreateScriptingStringFromStdString(entry.guid));
    }
    return array;
}

// The three texts are converted to engine strings before the call, so the client is not handed
// managed objects.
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
    // Without a client the script reads 10, and a rate set in that state is dropped by the setter.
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
    // The null test comes first, so a missing client reads as not dedicated.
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
// One name makes both halves: get_port is turned into the text
// "VeltoEngine.MasterServer::get_port" and the function MasterServer_get_port. A function must
// therefore carry exactly the managed member's name after the prefix.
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
