// Script messages by name: SendScriptMessageToGameObject to a game object
// with five scripts that all have the method, per receiver, against a bare
// mono_runtime_invoke of the same method on the same five script instances;
// and what a script pays: GameObject.SendMessage in a managed loop, with and
// without an argument, against the same loop calling the five methods.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/messages/MonoComponentScripting.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/messages/ScriptMessages.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/PlayerComponentServices.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Ping and Add are private, so the direct loops go through public CallPing and CallAdd; a direct
// call is therefore two managed calls, neither of them inlined. Setup must run before any loop,
// because it fills the static target and the receiver array. The array is fetched once, so the
// direct loops do not pay for finding components.
const char* kReceiverSource = R"(
using System.Runtime.CompilerServices;
namespace VeltoBench
{
    public class Receiver : VeltoEngine.MonoBehaviour
    {
        int m_Count;

        [MethodImpl(MethodImplOptions.NoInlining)]
        void Ping() { ++m_Count; }

        [MethodImpl(MethodImplOptions.NoInlining)]
        void Add(int value) { m_Count += value; }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public void CallPing() { Ping(); }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public void CallAdd(int value) { Add(value); }
    }

    public static class SendLoops
    {
        static VeltoEngine.GameObject target;
        static Receiver[] receivers;

        public static void Setup(VeltoEngine.GameObject on)
        {
            target = on;
            receivers = on.GetComponents<Receiver>();
        }

        public static int Send(int count)
        {
            for (int i = 0; i < count; ++i)
                target.SendMessage("Ping", VeltoEngine.SendMessageOptions.RequireReceiver);
            return count;
        }

        /// The argument boxed once per message, as a script's call boxes it.
        public static int SendValue(int count)
        {
            for (int i = 0; i < count; ++i)
                target.SendMessage("Add", i, VeltoEngine.SendMessageOptions.RequireReceiver);
            return count;
        }

        /// The same receivers called by a script that knows them.
        public static int Direct(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                for (int r = 0; r < receivers.Length; ++r)
                    receivers[r].CallPing();
            }
            return count;
        }

        public static int DirectValue(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                for (int r = 0; r < receivers.Length; ++r)
                    receivers[r].CallAdd(i);
            }
            return count;
        }
    }
}
)";

// This sets how many scripts main adds and also divides the results, so the per-receiver figures
// stay right when it changes.
constexpr int kScriptsPerObject = 5;
// One run of a managed loop sends 1,000 messages to five scripts, which makes 5,000 method calls.
constexpr int kMessagesPerLoop = 1000;

GameObject* g_Target = nullptr;
// These point at components of the target object, so they must not be used once that object is
// destroyed.
std::vector<MonoBehaviour*> g_Receivers;
MonoMethod* g_Ping = nullptr;
MonoClass* g_Loops = nullptr;

void BM_BareRuntimeInvokePerReceiver(benchmark::State& state)
{
    for (auto _ : state)
    {
        // One pass calls all five instances, the same work as one message to the object. The two
        // benchmarks can thus be compared pass for pass.
        for (MonoBehaviour* receiver : g_Receivers)
        {
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(g_Ping, receiver->GetInstance(), nullptr, &exception));
        }
    }
    // Items are receivers, not passes: 1,000 passes count as 5,000 items.
    state.SetItemsProcessed(state.iterations() * kScriptsPerObject);
}
BENCHMARK(BM_BareRuntimeInvokePerReceiver);

void BM_SendMessagePerReceiver(benchmark::State& state)
{
    // The null is the message argument, as Ping takes none.
    for (auto _ : state)
        benchmark::DoNotOptimize(SendScriptMessageToGameObject(*g_Target, "Ping", nullptr));
    state.SetItemsProcessed(state.iterations() * kScriptsPerObject);
}
BENCHMARK(BM_SendMessagePerReceiver);

void RunSendLoop(benchmark::State& state, const char* name)
{
    // The loop is looked up by name before timing starts, so the lookup is not part of the result.
    MonoMethod* loop = mono_class_get_method_from_name(g_Loops, name, 1);
    // A name that matches no method of one parameter ends this benchmark with an error instead of
    // passing null on to the invoke.
    if (loop == nullptr)
    {
        state.SkipWithError("no loop");
        return;
    }
    int count = kMessagesPerLoop;
    void* arguments[] = {&count};
    // The cast comes before the multiplication, so the product is computed in 64 bits.
    RunManagedLoop(state, loop, arguments, static_cast<int64_t>(kMessagesPerLoop) * kScriptsPerObject);
}

void BM_ScriptSendMessage(benchmark::State& state) { RunSendLoop(state, "Send"); }
BENCHMARK(BM_ScriptSendMessage);
// The suffix Value in this name and in BM_ScriptDirectCallsValue is what main appends to find the
// pair with an argument.
void BM_ScriptSendMessageValue(benchmark::State& state) { RunSendLoop(state, "SendValue"); }
BENCHMARK(BM_ScriptSendMessageValue);
void BM_ScriptDirectCalls(benchmark::State& state) { RunSendLoop(state, "Direct"); }
BENCHMARK(BM_ScriptDirectCalls);
void BM_ScriptDirectCallsValue(benchmark::State& state) { RunSendLoop(state, "DirectValue"); }
BENCHMARK(BM_ScriptDirectCallsValue);
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine())
        return 1;
    if (!CompileTestAssembly("BenchReceiver.dll", {{"Receiver.cs", kReceiverSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchReceiver.dll"}));
    MonoClass* klass = FindTestClass("VeltoBench", "Receiver");
    g_Ping = klass != nullptr ? mono_class_get_method_from_name(klass, "Ping", 0) : nullptr;
    g_Loops = FindTestClass("VeltoBench", "SendLoops");
    if (g_Ping == nullptr || g_Loops == nullptr)
        return 1;
    // The engine is given the address of this local, so it must be unset again before main
    // returns. Both it and the script support are in place before the first component is added.
    PlayerComponentServices services;
    SetComponentServices(&services);
    InstallMonoComponentScripting();
    g_Target = CreateGameObjectWithTransform("Target");
    for (int i = 0; i < kScriptsPerObject; ++i)
    {
        std::string error;
        auto* receiver = static_cast<MonoBehaviour*>(AddComponent(*g_Target, ClassID(MonoBehaviour), klass, &error));
        // A component may come back without its managed instance, and the bare invokes need that
        // instance, so both are checked.
        if (receiver == nullptr || !receiver->HasInstance())
        {
            std::fprintf(stderr, "the receiver was not added: %s\n", error.c_str());
            return 1;
        }
        g_Receivers.push_back(receiver);
    }

    // An object argument is passed as the object pointer itself, unlike the loops' int, which goes
    // by address.
    void* setup[] = {ObjectToScriptingObject(g_Target)};
    MonoObject* exception = nullptr;
    // Setup is static, hence the null target. If it throws, the loops have no receivers to work on
    // and main stops.
    mono_runtime_invoke(mono_class_get_method_from_name(g_Loops, "Setup", 1), nullptr, setup, &exception);
    if (exception != nullptr)
        return 1;

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.Time("BM_BareRuntimeInvokePerReceiver");
    const double send = reporter.Time("BM_SendMessagePerReceiver");
    // Both times cover five receivers, so they divide directly; only the printed time is split,
    // 1,000 ns becoming 200.0 ns per receiver.
    if (bare > 0.0)
        std::printf("ratio send_message_vs_runtime_invoke: %.2f (%d scripts per object; %.1f ns per receiver)\n",
                    Ratio(send, bare), kScriptsPerObject, send / kScriptsPerObject);
    // A loop time of 500,000 ns over these 5,000 calls gives 100.0 ns per receiver.
    const double perMessage = kMessagesPerLoop * kScriptsPerObject;
    // The empty form reads the loops without an argument and the other those with one; the same
    // string decides whether the printed name gets its _value part.
    for (const char* form : {"", "Value"})
    {
        const double script = reporter.Time(std::string("BM_ScriptSendMessage") + form);
        const double direct = reporter.Time(std::string("BM_ScriptDirectCalls") + form);
        if (direct > 0.0)
            std::printf("ratio script_send_message%s_vs_direct_calls: %.2f (%.1f ns against %.1f ns per receiver)\n",
                        *form != 0 ? "_value" : "", Ratio(script, direct), script / perMessage, direct / perMessage);
    }
    benchmark::Shutdown();

    // The pointers are dropped before the object that holds the components is destroyed.
    g_Receivers.clear();
    ::DestroyObjectImmediately(g_Target, true);
    // The hooks are removed only after the game object is gone, and before the local services they
    // refer to go out of scope.
    SetComponentScripting(nullptr);
    SetComponentServices(nullptr);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
