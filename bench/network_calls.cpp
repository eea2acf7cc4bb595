// A script call the server receives, from the kit's packet to the method's
// return: the name looked up, the view found by its ID, the sender's groups
// checked, the (int, float, Vector3) arguments read and the script's [RPC]
// method invoked; against a bare mono_runtime_invoke of the same method with
// the same arguments. The call comes from a client on loopback in this
// process, so its sender is a player.
// A script's networkView.RPC of the same call to the others (the client,
// which holds a copy of the view and runs it there, outside the timing),
// against the script calling the method directly; both loops in managed
// code, a call at a time.
// Beside each, the transport called directly by hand-written code: the kit
// handing the same packet to a handler that reads the three arguments and
// invokes the method, and the kit sending the same call, packed at every
// call, to the client; what the engine's glue adds over them. The heap calls of one
// received call and of one networkView.RPC are printed too.

#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/messages/MonoComponentScripting.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/network/RegisterNetworkBindings.h"
#include "Runtime/network/RegisterNetwork.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/rpc/ScriptRPC.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/PlayerComponentServices.h"

#include "Host/TransportKit/include/TransportKit/StringCompressor.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* kReceiverSource = R"(
using System.Runtime.CompilerServices;
using VeltoEngine;
namespace VeltoBench
{
    public class Receiver : MonoBehaviour
    {
        public int total;

        [RPC]
        [MethodImpl(MethodImplOptions.NoInlining)]
        void Hit(int number, float real, Vector3 place) { total += number; }

        public void Send(int count)
        {
            Vector3 place = new Vector3(1f, -2f, 0.5f);
            for (int i = 0; i < count; ++i)
                networkView.RPC("Hit", RPCMode.Others, 7, 2.5f, place);
        }

        public void Direct(int count)
        {
            Vector3 place = new Vector3(1f, -2f, 0.5f);
            for (int i = 0; i < count; ++i)
                Hit(7, 2.5f, place);
        }
    }
}
)";

NetworkManager* g_Server = nullptr;
NetworkManager* g_Client = nullptr;
MonoBehaviour* g_Receiver = nullptr;
MonoBehaviour* g_ClientReceiver = nullptr;
MonoMethod* g_Hit = nullptr;
MonoMethod* g_Send = nullptr;
MonoMethod* g_Direct = nullptr;
constexpr int kCallsPerRun = 100;
std::vector<unsigned char> g_Packet;
TransportKit::SystemAddress g_Sender;

bool PumpUntilJoined()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        g_Server->NetworkUpdate();
        g_Client->NetworkUpdate();
        if (g_Server->GetPlayerCount() == 1 && g_Client->GetPlayerID() == 1)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// The kit's call packet: 11, the name, no time, the payload's bit count and
/// bits; the payload: the view ID, mode 0 (to the server), the arguments.
std::vector<unsigned char> CallPacket(const NetworkViewID& viewID, const char* name = "Hit")
{
    TransportKit::BitStream payload;
    WriteRPCHeader(payload, viewID, 0);
    payload.Write(int32_t(7));
    payload.Write(2.5f);
    for (float value : {1.0f, -2.0f, 0.5f})
        payload.Write(value);
    TransportKit::BitStream packet;
    packet.Write(uint8_t(11));
    TransportKit::StringCompressor::Instance()->EncodeString(name, 256, &packet);
    packet.Write(false);
    packet.Write(payload.GetNumberOfBitsUsed());
    packet.WriteBits(payload.GetData(), payload.GetNumberOfBitsUsed(), false);
    return std::vector<unsigned char>(packet.GetData(), packet.GetData() + packet.GetNumberOfBytesUsed());
}

int Total(MonoBehaviour* receiver = g_Receiver)
{
    MonoObject* instance = receiver->GetInstance();
    int total = 0;
    mono_field_get_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "total"), &total);
    return total;
}

void BM_BareRuntimeInvoke(benchmark::State& state)
{
    int number = 7;
    float real = 2.5f;
    float place[3] = {1.0f, -2.0f, 0.5f};
    MonoObject* instance = g_Receiver->GetInstance();
    for (auto _ : state)
    {
        void* arguments[3] = {&number, &real, place};
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(g_Hit, instance, arguments, &exception));
    }
}
BENCHMARK(BM_BareRuntimeInvoke);

void BM_ReceivedCall(benchmark::State& state)
{
    const int before = Total();
    for (auto _ : state)
    {
        const std::string error =
            g_Server->GetPeer().HandleRPCPacket(g_Packet.data(), static_cast<uint32_t>(g_Packet.size()), g_Sender);
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    if (Total() - before != 7 * static_cast<int>(state.iterations()))
        state.SkipWithError("the script did not run once a call");
}
BENCHMARK(BM_ReceivedCall);

/// The hand-written receiver: the arguments read in their order and the method invoked.
void HitByHand(TransportKit::RPCParameters* parameters)
{
    TransportKit::BitStream stream;
    stream.WriteBits(parameters->input, parameters->numberOfBitsOfData, false);
    NetworkViewID viewID;
    unsigned char mode = 0;
    int32_t number = 0;
    float values[4] = {};
    if (!viewID.Read(stream) || !stream.ReadBits(&mode, 3, true) || !stream.Read(number))
        return;
    for (float& value : values)
        stream.Read(value);
    void* arguments[3] = {&number, &values[0], &values[1]};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(g_Hit, g_Receiver->GetInstance(), arguments, &exception);
}

std::vector<unsigned char> g_PacketByHand;

void BM_KitCallByHand(benchmark::State& state)
{
    const int before = Total();
    for (auto _ : state)
        g_Server->GetPeer().HandleRPCPacket(g_PacketByHand.data(), static_cast<uint32_t>(g_PacketByHand.size()),
                                            g_Sender);
    if (Total() - before != 7 * static_cast<int>(state.iterations()))
        state.SkipWithError("the hand-written receiver did not run once a call");
}
BENCHMARK(BM_KitCallByHand);

void RunManaged(MonoMethod* method)
{
    int count = kCallsPerRun;
    void* arguments[1] = {&count};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, g_Receiver->GetInstance(), arguments, &exception);
}

void BM_DirectManagedCalls(benchmark::State& state)
{
    for (auto _ : state)
        RunManaged(g_Direct);
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_DirectManagedCalls);

/// The client takes a run's calls in, outside the timing, so that no queue grows.
void TakeInOneRun(benchmark::State& state)
{
    state.PauseTiming();
    const int wanted = Total(g_ClientReceiver) + 7 * kCallsPerRun;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Total(g_ClientReceiver) < wanted && std::chrono::steady_clock::now() < end)
        g_Client->NetworkUpdate();
    state.ResumeTiming();
}

void CheckEveryCallRan(benchmark::State& state, int before)
{
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
    if (Total(g_ClientReceiver) - before != 7 * kCallsPerRun * static_cast<int>(state.iterations()))
        state.SkipWithError("the client's copy did not run once a call");
}

void BM_ViewRPCs(benchmark::State& state)
{
    const int before = Total(g_ClientReceiver);
    for (auto _ : state)
    {
        RunManaged(g_Send);
        TakeInOneRun(state);
    }
    CheckEveryCallRan(state, before);
}
BENCHMARK(BM_ViewRPCs);

/// The kit sending the call networkView.RPC sends to the client's address on
/// the server, a call at a time, its payload packed by hand into a kept
/// stream at every call, as a hand-written sender of changing arguments
/// must (packed once outside the loop, the baseline did less than the RPC).
TransportKit::BitStream g_PayloadByHand;
NetworkViewID g_ViewID;
/// The client as the server sees it.
TransportKit::SystemAddress g_ClientAddress;

void PackCallByHand(int32_t number, float real, const float* place)
{
    g_PayloadByHand.Reset();
    WriteRPCHeader(g_PayloadByHand, g_ViewID, 1);
    g_PayloadByHand.Write(number);
    g_PayloadByHand.Write(real);
    for (int k = 0; k < 3; ++k)
        g_PayloadByHand.Write(place[k]);
}

void SendCallByHand()
{
    const float place[3] = {1.0f, -2.0f, 0.5f};
    PackCallByHand(7, 2.5f, place);
    const TransportKit::Time time = TransportKit::GetTime();
    g_Server->GetPeer().RPC("Hit", &g_PayloadByHand, TransportKit::HIGH_PRIORITY, TransportKit::RELIABLE_ORDERED, 0,
                            g_ClientAddress, false, &time);
}

void BM_KitCallsSent(benchmark::State& state)
{
    const int before = Total(g_ClientReceiver);
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerRun; ++i)
            SendCallByHand();
        TakeInOneRun(state);
    }
    CheckEveryCallRan(state, before);
}
BENCHMARK(BM_KitCallsSent);

/// Whether the counted heap call is this thread's.
thread_local bool t_Measured = false;
long g_MeasuredThreadCalls = 0;

/// The C heap calls of what runs, on the thread that runs it: a send
/// flushes at once, so the kit's threads (the client's among them, in this
/// process) take the datagram in while the count is on.
template <class Run>
long HeapCallsOf(Run run)
{
    g_MeasuredThreadCalls = 0;
    t_Measured = true;
    heapcalls::g_OnCountedCall = [](void*) { g_MeasuredThreadCalls += t_Measured; };
    benchheap::g_Counting = true;
    run();
    benchheap::g_Counting = false;
    heapcalls::g_OnCountedCall = nullptr;
    t_Measured = false;
    return g_MeasuredThreadCalls;
}
} // namespace

void RegisterNetworkAndItsBindings()
{
    InitializeNetwork();
    InitializeNetworkBindings();
}

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterNetworkAndItsBindings;
    if (!StartScriptingTestEngine(setup))
        return 1;
    if (!CompileTestAssembly("BenchReceiver.dll", {{"Receiver.cs", kReceiverSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchReceiver.dll"}));
    MonoClass* klass = FindTestClass("VeltoBench", "Receiver");
    g_Hit = klass != nullptr ? mono_class_get_method_from_name(klass, "Hit", 3) : nullptr;
    g_Send = klass != nullptr ? mono_class_get_method_from_name(klass, "Send", 1) : nullptr;
    g_Direct = klass != nullptr ? mono_class_get_method_from_name(klass, "Direct", 1) : nullptr;
    if (g_Hit == nullptr || g_Send == nullptr || g_Direct == nullptr)
        return 1;
    PlayerComponentServices services;
    SetComponentServices(&services);
    InstallMonoComponentScripting();

    // The server first: caching the script's class gives its peer the call's name.
    g_Server = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
    SetManagerInSlot(kNetworkManagerSlot, g_Server);
    if (g_Server->InitializeServer(1, 0, false) != 0)
        return 1;
    GameObject* target = CreateGameObjectWithTransform("Target");
    std::string error;
    AddComponent(*target, ClassID(NetworkView), nullptr, &error);
    g_Receiver = static_cast<MonoBehaviour*>(AddComponent(*target, ClassID(MonoBehaviour), klass, &error));
    if (g_Receiver == nullptr || !g_Receiver->HasInstance())
    {
        std::fprintf(stderr, "the receiver was not added: %s\n", error.c_str());
        return 1;
    }
    // Calls alone: the views send no state.
    NetworkView* view = target->QueryComponent<NetworkView>();
    view->SetStateSynchronization(kNetworkStateSyncOff);
    target->Activate();
    view->SetViewID(NetworkViewID::AllocatedID(5));
    g_Client = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
    if (g_Client->Connect("127.0.0.1", g_Server->GetPort(), 0, "") != 0 || !PumpUntilJoined())
        return 1;
    g_Sender = g_Client->GetPeer().GetExternalID(g_Client->GetServerAddress());
    // The client's copy of the view: made while the client is the manager its views join.
    SetManagerInSlot(kNetworkManagerSlot, g_Client);
    GameObject* copy = CreateGameObjectWithTransform("Copy");
    AddComponent(*copy, ClassID(NetworkView), nullptr, &error);
    g_ClientReceiver = static_cast<MonoBehaviour*>(AddComponent(*copy, ClassID(MonoBehaviour), klass, &error));
    copy->QueryComponent<NetworkView>()->SetStateSynchronization(kNetworkStateSyncOff);
    copy->Activate();
    copy->QueryComponent<NetworkView>()->SetViewID(NetworkViewID::AllocatedID(5));
    SetManagerInSlot(kNetworkManagerSlot, g_Server);
    if (g_ClientReceiver == nullptr || !g_ClientReceiver->HasInstance())
        return 1;
    g_Packet = CallPacket(view->GetViewID());
    g_Server->GetPeer().RegisterAsRemoteProcedureCall("HitByHand", &HitByHand);
    g_PacketByHand = CallPacket(view->GetViewID(), "HitByHand");
    g_ViewID = view->GetViewID();
    g_ClientAddress = g_Sender;

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("network_received_call_vs_runtime_invoke", reporter.Time("BM_ReceivedCall"),
               reporter.Time("BM_BareRuntimeInvoke"), "ns", "<= 2.5");
    PrintRatio("network_received_call_vs_kit_and_invoke_by_hand", reporter.Time("BM_ReceivedCall"),
               reporter.Time("BM_KitCallByHand"), "ns", "what the engine adds");
    PrintRatio("network_view_rpc_vs_direct_managed_call", reporter.Time("BM_ViewRPCs"),
               reporter.Time("BM_DirectManagedCalls"), "ns per 100 calls", "<= 4");
    PrintRatio("network_view_rpc_vs_kit_sends_by_hand", reporter.Time("BM_ViewRPCs"),
               reporter.Time("BM_KitCallsSent"), "ns per 100 calls", "what the engine adds");
    std::printf("heap calls of a received call: %ld; of the kit and the invoke by hand: %ld\n",
                HeapCallsOf([] {
                    g_Server->GetPeer().HandleRPCPacket(g_Packet.data(), static_cast<uint32_t>(g_Packet.size()),
                                                        g_Sender);
                }),
                HeapCallsOf([] {
                    g_Server->GetPeer().HandleRPCPacket(g_PacketByHand.data(),
                                                        static_cast<uint32_t>(g_PacketByHand.size()), g_Sender);
                }));
    std::printf("heap calls of a networkView.RPC: %ld; of the kit's send by hand: %ld\n", HeapCallsOf([] {
                    int one = 1;
                    void* arguments[1] = {&one};
                    MonoObject* exception = nullptr;
                    mono_runtime_invoke(g_Send, g_Receiver->GetInstance(), arguments, &exception);
                }),
                HeapCallsOf(SendCallByHand));
    benchmark::Shutdown();

    SetManagerInSlot(kNetworkManagerSlot, g_Client);
    ::DestroyObjectImmediately(copy, true);
    SetManagerInSlot(kNetworkManagerSlot, g_Server);
    g_Client->DisconnectWithTimeout(100, true);
    DestroyObjectAndFree(g_Client);
    ::DestroyObjectImmediately(target, true);
    g_Server->DisconnectWithTimeout(100, true);
    SetManagerInSlot(kNetworkManagerSlot, nullptr);
    DestroyObjectAndFree(g_Server);
    SetComponentScripting(nullptr);
    SetComponentServices(nullptr);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
