// A script's MasterServer.PollHostList of 1,000 hosts (the internal call
// filling a managed HostData array from the client's list), against filling
// the same array from the same hosts with bare runtime calls (the class and
// its fields looked up once, outside the timing).

#include "bench/BenchRatios.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/network/RegisterNetworkBindings.h"
#include "Runtime/network/RegisterNetwork.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/tests/HostRowFixture.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"

#include <string>
#include <vector>

namespace
{

// Times a script-facing host list call against the same array built by hand through Mono's
// embedding API. main feeds a made-up master server reply to the client, keeps the resulting hosts
// in g_Hosts and looks up the method, class and fields, all in globals that the benchmarks read.
// It checks these before any benchmark runs, so the timed loops use them without tests of their
// own.
constexpr int kHosts = 1000;
MonoMethod* g_Poll = nullptr;
MonoClass* g_HostClass = nullptr;
// Indexed by position: the order is that of the names array in main, and BM_BareRuntimeCalls
// relies on it.
MonoClassField* g_Fields[10] = {};
std::vector<HostEntry> g_Hosts;

void BM_PollHostList(benchmark::State& state)
{
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        // The two null arguments mean no instance and no parameters, as for a static method that
        // takes none. A managed exception comes back through the last argument.
        MonoObject* array = mono_runtime_invoke(g_Poll, nullptr, nullptr, &exception);
        // The exception is tested first, so the array's length is not read after a failed call.
        if (exception != nullptr || mono_array_length(reinterpret_cast<MonoArray*>(array)) != kHosts)
            state.SkipWithError("the poll did not give the hosts");
        benchmark::DoNotOptimize(array);
    }
}

void BM_BareRuntimeCalls(benchmark::State& state)
{
    MonoDomain* domain = mono_domain_get();
    MonoClass* stringClass = mono_get_string_class();
    for (auto _ : state)
    {
        // A new array on every pass, as a script gets from each poll. With two addresses a host
        // costs eight managed objects: the host, its address array and six strings.
        MonoArray* array = mono_array_new(domain, g_HostClass, g_Hosts.size());
        for (size_t i = 0; i < g_Hosts.size(); ++i)
        {
            const HostEntry& entry = g_Hosts[i];
            MonoObject* host = mono_object_new(domain, g_HostClass);
            // References go into managed arrays through mono_array_setref, which tells the garbage
            // collector of the store; a plain write would skip that.
            mono_array_setref(array, i, host);
            // Numbers are gathered here because mono_field_set_value takes a pointer to the value
            // for a value-type field, but the object itself for a reference field such as a string
            // or the address array.
            int32_t values[] = {entry.useNat, entry.connectedPlayers, entry.playerLimit, entry.port,
                                entry.passwordProtected ? 1 : 0};
            MonoArray* addresses = mono_array_new(domain, stringClass, entry.IP.size());
            for (size_t a = 0; a < entry.IP.size(); ++a)
                mono_array_setref(addresses, a, mono_string_new_len(domain, entry.IP[a].data(), entry.IP[a].size()));
            mono_field_set_value(host, g_Fields[0], &values[0]);
            mono_field_set_value(host, g_Fields[1], mono_string_new_len(domain, entry.gameType.data(), entry.gameType.size()));
            mono_field_set_value(host, g_Fields[2], mono_string_new_len(domain, entry.gameName.data(), entry.gameName.size()));
            mono_field_set_value(host, g_Fields[3], &values[1]);
            mono_field_set_value(host, g_Fields[4], &values[2]);
            mono_field_set_value(host, g_Fields[5], addresses);
            mono_field_set_value(host, g_Fields[6], &values[3]);
            mono_field_set_value(host, g_Fields[7], &values[4]);
            mono_field_set_value(host, g_Fields[8], mono_string_new_len(domain, entry.comment.data(), entry.comment.size()));
            mono_field_set_value(host, g_Fields[9], mono_string_new_len(domain, entry.guid.data(), entry.guid.size()));
        }
        benchmark::DoNotOptimize(array);
    }
}

BENCHMARK(BM_PollHostList);
BENCHMARK(BM_BareRuntimeCalls);

void RegisterNetworkAndItsBindings()
{
    InitializeNetwork();
    InitializeNetworkBindings();
}

} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    // Set before the engine starts, since the start is what receives the setup and with it this
    // callback.
    setup.registerClasses = &RegisterNetworkAndItsBindings;
    if (!StartScriptingTestEngine(setup))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({}));
    auto* client = static_cast<MasterServerInterface*>(CreateGameManagerFromCode(ClassID(MasterServerInterface)));
    // The benchmark passes no client to PollHostList, so the client has to be in its manager slot
    // before the first poll.
    SetManagerInSlot(kMasterServerInterfaceSlot, client);
    // The master server's reply, as the client receives it.
    TransportKit::DatabaseTable table;
    for (int i = 0; i < kHosts; ++i)
        table.rows.push_back(HostRow(PackHostAddresses({"10.0.0.2", "192.0.2.9"}), 25000 + i));
    // The reply is one message ID byte followed by the table's bytes.
    std::vector<uint8_t> reply = {TransportKit::ID_DATABASE_QUERY_REPLY};
    const std::vector<uint8_t> body = TransportKit::WriteDatabaseTable(table);
    reply.insert(reply.end(), body.begin(), body.end());
    TransportKit::Packet packet;
    // Taken after the insert, which may move the vector's storage. The packet merely points into
    // reply, so reply must stay alive and unchanged through ProcessPacket.
    packet.data = reply.data();
    packet.length = uint32_t(reply.size());
    client->ProcessPacket(packet);
    // The baseline reads from this vector, so both sides build their arrays from the same hosts.
    g_Hosts = client->GetHostList();
    MonoClass* masterServer = manager->GetEngineClass("MasterServer", false);
    g_HostClass = manager->GetEngineClass("HostData", false);
    g_Poll = masterServer != nullptr ? mono_class_get_method_from_name(masterServer, "PollHostList", 0) : nullptr;
    const char* names[] = {"m_Nat",  "m_GameType", "m_GameName", "m_ConnectedPlayers", "m_PlayerLimit",
                           "m_IP",   "m_Port",     "m_PasswordProtected", "m_Comment", "m_GUID"};
    // A missing HostData class leaves all ten fields null, so the search for a null field below
    // catches that case as well as a single field not found.
    for (int i = 0; i < 10; ++i)
        g_Fields[i] = g_HostClass != nullptr ? mono_class_get_field_from_name(g_HostClass, names[i]) : nullptr;
    if (g_Poll == nullptr || g_Hosts.size() != size_t(kHosts) ||
        std::find(std::begin(g_Fields), std::end(g_Fields), nullptr) != std::end(g_Fields))
    {
        std::fprintf(stderr, "the host list bench could not start\n");
        return 1;
    }

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("network_poll_host_list_vs_bare_runtime_calls", reporter.Time("BM_PollHostList"),
               reporter.Time("BM_BareRuntimeCalls"), reporter.Unit("BM_PollHostList"), "<= 1.5");
    benchmark::Shutdown();

    // The slot is emptied before the client is freed, so it does not point at a dead object. The
    // Mono manager goes next and the engine last.
    SetManagerInSlot(kMasterServerInterfaceSlot, nullptr);
    DestroyObjectAndFree(client);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
