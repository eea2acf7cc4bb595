// The server's send tick over views observing their Transforms, to clients
// on loopback in this process:
// - 1,000 still views (mode 1: each sent in full once, then nothing while it
//   stays) against reading their 1,000 poses, with the heap calls a tick
//   makes;
// - 100 and 1,000 moving views in modes 1 and 2 to one and four clients
//   against the kit sending packets of the same sizes to the same clients,
//   which is what a tick adds to the transport.
// - 100 moving views in modes 1 and 2 to one client through proxy_standin
//   (each state wrapped for the proxy with the client's address) against
//   the same tick to one client sent directly.
// Each client holds copies of its own of the views, as a client's scene
// does, and unpacks into them what arrived between ticks, outside the
// timing. (Sharing the server's views, whose owner is the server, a client
// took every state as one for a view it owns and refused it with a report,
// ten million a run.) The
// processor time is the whole process's, so the kit's threads, which send
// and receive while a tick runs, count on both sides; the proxy's own
// process counts on neither.

#include "bench/BenchEngine.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"

#include "Runtime/network/RegisterNetwork.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/tests/standins/StandinProcess.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kMostViews = 1000;
constexpr int kMostClients = 4;

NetworkManager* g_Server = nullptr;
std::vector<NetworkManager*> g_Clients;
bool g_ClientsProxied = false;
std::vector<GameObject*> g_Cubes;
std::vector<NetworkView*> g_Views;
/// Each client's copies of the views, by the client's place in g_Clients.
std::vector<NetworkView*> g_ClientViews[kMostClients];

void PumpClients()
{
    for (NetworkManager* client : g_Clients)
        client->NetworkUpdate();
}

bool PumpUntil(bool (*done)())
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        g_Server->NetworkUpdate();
        PumpClients();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// The first count views synchronised in the mode, the others off.
void UseViews(int count, int mode)
{
    for (int i = 0; i < kMostViews; ++i)
    {
        g_Views[i]->SetStateSynchronization(i < count ? mode : 0);
        for (size_t c = 0; c < g_Clients.size(); ++c)
        {
            NetworkView& copy = *g_ClientViews[c][i];
            copy.SetStateSynchronization(i < count ? mode : 0);
            g_Clients[c]->LinkSyncList(copy, false);
        }
    }
}

/// A view with the ID on a cube of its own, observing its Transform.
NetworkView& MakeView(int index)
{
    GameObject& cube = *CreateGameObjectWithTransform(("Cube " + std::to_string(index)).c_str());
    NetworkView& view = *AddBenchComponent<NetworkView>(cube);
    view.SetObserved(cube.GetTransformPtr());
    view.SetStateSynchronization(0);
    view.SetViewID(NetworkViewID::SceneID(static_cast<uint32_t>(index + 1)));
    return view;
}

/// The proxy the server also serves through, when the stand-in starts.
standin::StandinProcess* g_Proxy = nullptr;

/// Connects clients until there are count, or leaves the last ones; proxied
/// clients reach the server through the proxy, and a change of kind starts
/// them all anew.
bool UseClients(size_t count, bool proxied = false)
{
    if (proxied != g_ClientsProxied)
    {
        UseClients(0, g_ClientsProxied);
        g_ClientsProxied = proxied;
    }
    while (g_Clients.size() > count)
    {
        g_Clients.back()->DisconnectWithTimeout(100, true);
        for (NetworkView* view : g_ClientViews[g_Clients.size() - 1])
            g_Clients.back()->RemoveNetworkView(*view);
        DestroyObjectAndFree(g_Clients.back());
        g_Clients.pop_back();
    }
    while (g_Clients.size() < count)
    {
        auto* client = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
        client->SetUseProxy(proxied);
        client->SetProxyAddress(g_Server->GetProxyAddress());
        if (client->Connect("127.0.0.1", proxied ? g_Server->GetRelayPort() : g_Server->GetPort(), 0, "") != 0)
            return false;
        // The client finds its copies under the server's IDs.
        for (NetworkView* view : g_ClientViews[g_Clients.size()])
            client->AddNetworkView(*view);
        g_Clients.push_back(client);
    }
    static size_t s_Wanted;
    s_Wanted = count;
    return PumpUntil([] {
        if (static_cast<size_t>(g_Server->GetPlayerCount()) != s_Wanted)
            return false;
        for (NetworkManager* client : g_Clients)
            if (client->GetPlayerID() < 0)
                return false;
        return true;
    });
}

void MoveCubes(int count, int step)
{
    for (int i = 0; i < count; ++i)
        g_Cubes[i]->GetTransformPtr()->SetLocalPosition(Vector3f(0.01f * step, 0.5f * i, -0.25f * step));
}

void BM_ReadStillPoses(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (GameObject* cube : g_Cubes)
        {
            Transform& transform = *cube->GetTransformPtr();
            benchmark::DoNotOptimize(transform.GetLocalPosition());
            benchmark::DoNotOptimize(transform.GetLocalRotation());
            benchmark::DoNotOptimize(transform.GetLocalScale());
        }
    }
}
BENCHMARK(BM_ReadStillPoses);

long g_StillTickHeapCalls = -1;

void BM_StillTick(benchmark::State& state)
{
    UseClients(1);
    UseViews(kMostViews, 1);
    // The full states go out once; the ticks after them send nothing.
    g_Server->SendStateTick();
    PumpUntil([] { return true; });
    for (auto _ : state)
        g_Server->SendStateTick();
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    g_Server->SendStateTick();
    benchheap::g_Counting = false;
    g_StillTickHeapCalls = benchheap::g_HeapCalls;
}
BENCHMARK(BM_StillTick);

/// Ticks of the views (the first full) to the clients there are, each after
/// the cubes moved; the arguments lead with views and mode.
void RunMovingTicks(benchmark::State& state)
{
    const int views = static_cast<int>(state.range(0));
    UseViews(views, static_cast<int>(state.range(1)));
    g_Server->SendStateTick();
    int step = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        PumpClients();
        MoveCubes(views, ++step);
        state.ResumeTiming();
        g_Server->SendStateTick();
    }
    PumpClients();
}

/// Arguments: views, mode, clients.
void BM_MovingTick(benchmark::State& state)
{
    if (!UseClients(static_cast<size_t>(state.range(2))))
        state.SkipWithError("the clients did not join");
    RunMovingTicks(state);
}
BENCHMARK(BM_MovingTick)->Args({100, 1, 1})->Args({100, 2, 1})->Args({1000, 1, 1})->Args({1000, 2, 1})
    ->Args({100, 1, 4})->Args({100, 2, 4})->Args({1000, 1, 4})->Args({1000, 2, 4});

/// The kit alone: per view and client, one packet of a state's size (the
/// time stamp, the identifier, a 16-bit view ID and, for a delta, the ten
/// changed bits beside the ten floats), reliable and ordered in mode 1,
/// unreliable and sequenced in mode 2.
void BM_KitSends(benchmark::State& state)
{
    const int views = static_cast<int>(state.range(0));
    const bool delta = state.range(1) == 1;
    if (!UseClients(static_cast<size_t>(state.range(2))))
        state.SkipWithError("the clients did not join");
    UseViews(0, 0);
    // View 1's short scene form (0, 0, prefix 0, ID 1 as its low byte first), nothing changed.
    std::vector<unsigned char> bytes(1 + 8 + 1 + 2 + 40 + (delta ? 2 : 0), 0);
    bytes[0] = TransportKit::ID_TIMESTAMP;
    bytes[9] = 127;
    bytes[11] = 0x04;
    // Each client as the server sees it.
    std::vector<TransportKit::SystemAddress> targets;
    for (NetworkManager* client : g_Clients)
        targets.push_back(client->GetPeer().GetExternalID(client->GetServerAddress()));
    const auto reliability = delta ? TransportKit::RELIABLE_ORDERED : TransportKit::UNRELIABLE_SEQUENCED;
    for (auto _ : state)
    {
        state.PauseTiming();
        PumpClients();
        state.ResumeTiming();
        for (int i = 0; i < views; ++i)
        {
            TransportKit::BitStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
            for (const TransportKit::SystemAddress& target : targets)
                g_Server->GetPeer().Send(&stream, TransportKit::HIGH_PRIORITY, reliability, 0, target, false);
        }
    }
    PumpClients();
}
BENCHMARK(BM_KitSends)->Args({100, 1, 1})->Args({100, 2, 1})->Args({1000, 1, 1})->Args({1000, 2, 1})
    ->Args({100, 1, 4})->Args({100, 2, 4})->Args({1000, 1, 4})->Args({1000, 2, 4});

/// As BM_MovingTick, to one client through the proxy. Arguments: views, mode.
void BM_RelayedTick(benchmark::State& state)
{
    if (g_Server->GetRelayPort() == 0 || !UseClients(1, true))
        state.SkipWithError("no client joined through the proxy");
    RunMovingTicks(state);
    UseClients(0, true);
}
BENCHMARK(BM_RelayedTick)->Args({100, 1})->Args({100, 2});
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterNetworkClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    g_Server = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
    SetManagerInSlot(kNetworkManagerSlot, g_Server);
    // The server also serves through the proxy, when the stand-in starts.
    g_Proxy = new standin::StandinProcess({VELTO_PROXY_STANDIN, "--ports", "41234"});
    g_Server->SetUseProxy(g_Proxy->Port() != 0);
    g_Server->SetProxyAddress(TransportKit::SystemAddress(htonl(INADDR_LOOPBACK), g_Proxy->Port()));
    if (g_Server->InitializeServer(kMostClients, 0, false) != 0)
        return 1;
    if (g_Proxy->Port() != 0 && !PumpUntil([] { return g_Server->GetRelayPort() != 0; }))
        std::fprintf(stderr, "the proxy gave the server no relay port\n");
    // Only the benchmarks tick, not the pump.
    g_Server->SetSendRate(0.0f);
    for (int i = 0; i < kMostViews; ++i)
    {
        NetworkView& view = MakeView(i);
        view.GetGameObject().Activate();
        g_Cubes.push_back(&view.GetGameObject());
        g_Views.push_back(&view);
    }
    // The clients' copies stay inactive, out of the server's lists (the one
    // manager of the slot), and are owned by no one here: a client's view
    // of a scene object the server owns.
    for (std::vector<NetworkView*>& copies : g_ClientViews)
        for (int i = 0; i < kMostViews; ++i)
        {
            NetworkView& copy = MakeView(i);
            copy.ResetState();
            copies.push_back(&copy);
        }

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    PrintRatio("network_still_tick_vs_reading_poses", reporter.Time("BM_StillTick"),
               reporter.Time("BM_ReadStillPoses"), "ns", "<= 3, no heap call");
    std::printf("heap calls of a still tick of %d views: %ld\n", kMostViews, g_StillTickHeapCalls);
    for (const char* clients : {"1", "4"})
        for (const char* views : {"100", "1000"})
            for (const char* mode : {"1", "2"})
            {
                const std::string args = std::string(views) + "/" + mode + "/" + clients;
                PrintRatio(std::string("network_tick_") + views + "_views_mode_" + mode + "_to_" + clients +
                               "_clients_vs_kit_sends",
                           reporter.Time("BM_MovingTick/" + args), reporter.Time("BM_KitSends/" + args), "ns",
                           "<= 1.5");
            }
    for (const char* mode : {"1", "2"})
        PrintRatio(std::string("network_tick_100_views_mode_") + mode + "_to_a_proxied_client_vs_direct",
                   reporter.Time(std::string("BM_RelayedTick/100/") + mode),
                   reporter.Time(std::string("BM_MovingTick/100/") + mode + "/1"), "ns", "<= 1.2");
    benchmark::Shutdown();

    UseClients(0);
    g_Server->DisconnectWithTimeout(100, true);
    delete g_Proxy;
    SetManagerInSlot(kNetworkManagerSlot, nullptr);
    DestroyAllBenchGameObjects();
    DestroyObjectAndFree(g_Server);
    StopBenchEngine();
    return 0;
}
