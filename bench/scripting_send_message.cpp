// Script messages by name: SendScriptMessageToGameObject to a game object
// with five scripts that all have the method, per receiver, against a bare
// mono_runtime_invoke of the same method on the same five script instances.

#include "bench/BenchRatios.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/messages/MonoComponentScripting.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/messages/ScriptMessages.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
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
const char* kReceiverSource = R"(
using System.Runtime.CompilerServices;
namespace VeltoBench
{
    public class Receiver : VeltoEngine.MonoBehaviour
    {
        int m_Count;

        [MethodImpl(MethodImplOptions.NoInlining)]
        void Ping() { ++m_Count; }
    }
}
)";

constexpr int kScriptsPerObject = 5;

GameObject* g_Target = nullptr;
std::vector<MonoBehaviour*> g_Receivers;
MonoMethod* g_Ping = nullptr;

void BM_BareRuntimeInvokePerReceiver(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (MonoBehaviour* receiver : g_Receivers)
        {
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(g_Ping, receiver->GetInstance(), nullptr, &exception));
        }
    }
    state.SetItemsProcessed(state.iterations() * kScriptsPerObject);
}
BENCHMARK(BM_BareRuntimeInvokePerReceiver);

void BM_SendMessagePerReceiver(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SendScriptMessageToGameObject(*g_Target, "Ping", nullptr));
    state.SetItemsProcessed(state.iterations() * kScriptsPerObject);
}
BENCHMARK(BM_SendMessagePerReceiver);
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
    if (g_Ping == nullptr)
        return 1;
    PlayerComponentServices services;
    SetComponentServices(&services);
    InstallMonoComponentScripting();
    g_Target = CreateGameObjectWithTransform("Target");
    for (int i = 0; i < kScriptsPerObject; ++i)
    {
        std::string error;
        auto* receiver = static_cast<MonoBehaviour*>(AddComponent(*g_Target, ClassID(MonoBehaviour), klass, &error));
        if (receiver == nullptr || !receiver->HasInstance())
        {
            std::fprintf(stderr, "the receiver was not added: %s\n", error.c_str());
            return 1;
        }
        g_Receivers.push_back(receiver);
    }

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.Time("BM_BareRuntimeInvokePerReceiver");
    const double send = reporter.Time("BM_SendMessagePerReceiver");
    if (bare > 0.0)
        std::printf("ratio send_message_vs_runtime_invoke: %.2f (%d scripts per object; %.1f ns per receiver)\n",
                    Ratio(send, bare), kScriptsPerObject, send / kScriptsPerObject);
    benchmark::Shutdown();

    g_Receivers.clear();
    ::DestroyObjectImmediately(g_Target, true);
    SetComponentScripting(nullptr);
    SetComponentServices(nullptr);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
