// One frame's script Update: the behaviour manager's Update over 1,000 game
// objects with a script each (the behaviour's checks, then the call of its
// empty Update), against 1,000 bare mono_runtime_invoke calls of the same
// method on the same script instances, and against 1,000 calls through the
// method's unmanaged thunk, the cheapest way into managed code there is.

#include "bench/BenchRatios.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/messages/MonoComponentScripting.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/BehaviourManager.h"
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
// Calls one empty C# method on the same 1,000 script instances in three ways and prints how a
// behaviour manager pass compares with the two direct ones. main installs the component services
// and scripting, adds the scripts, and runs one untimed pass before measuring. The direct
// benchmarks walk g_Behaviours and call through g_Update or g_Thunk, while the manager goes
// through its own registrations, whose number is checked first. Teardown destroys the objects
// while scripting and services are still installed, and only then removes those.
const char* kUpdaterSource = R"(
namespace VeltoBench
{
    public class Updater : VeltoEngine.MonoBehaviour
    {
        void Update() { }
    }
}
)";

constexpr int kObjectCount = 1000;

using UpdateThunk = void (*)(MonoObject* self, MonoException** exception);

std::vector<GameObject*> g_GameObjects;
// Filled in step with g_GameObjects. These pointers are for calling only; teardown goes through
// the game objects.
std::vector<MonoBehaviour*> g_Behaviours;
MonoMethod* g_Update = nullptr;
UpdateThunk g_Thunk = nullptr;

void BM_BehaviourManagerUpdate(benchmark::State& state)
{
    BehaviourManager& manager = GetBehaviourManager();
    for (auto _ : state)
        manager.Update();
    // Counts scripts, not passes: 10 iterations report 10,000 items, so the rate can be compared
    // across the three benchmarks.
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_BehaviourManagerUpdate);

void BM_BareRuntimeInvoke(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (MonoBehaviour* behaviour : g_Behaviours)
        {
            // With a place to put it, Mono hands a managed exception back here instead of treating
            // it as unhandled. It starts at null for every call.
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(g_Update, behaviour->GetInstance(), nullptr, &exception));
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_BareRuntimeInvoke);

void BM_UnmanagedThunk(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (MonoBehaviour* behaviour : g_Behaviours)
        {
            MonoException* exception = nullptr;
            // A thunk takes the instance first and the exception slot last, with the method's own
            // parameters between them; Update has none.
            g_Thunk(behaviour->GetInstance(), &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_UnmanagedThunk);
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine())
        return 1;
    if (!CompileTestAssembly("BenchUpdater.dll", {{"Updater.cs", kUpdaterSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchUpdater.dll"}));
    MonoClass* klass = FindTestClass("VeltoBench", "Updater");
    // A missing class also ends up as a null method, so the one check below covers both failures.
    g_Update = klass != nullptr ? mono_class_get_method_from_name(klass, "Update", 0) : nullptr;
    if (g_Update == nullptr)
        return 1;
    // The cast is not checked by the compiler: UpdateThunk must be changed by hand if Update ever
    // gains a parameter or a return value.
    g_Thunk = reinterpret_cast<UpdateThunk>(mono_method_get_unmanaged_thunk(g_Update));
    // Registered by address and living on main's stack, so the pointer is taken back with
    // SetComponentServices(nullptr) before main returns.
    PlayerComponentServices services;
    SetComponentServices(&services);
    InstallMonoComponentScripting();
    for (int i = 0; i < kObjectCount; ++i)
    {
        GameObject* gameObject = CreateGameObjectWithTransform("Updated");
        std::string error;
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(*gameObject, ClassID(MonoBehaviour), klass, &error));
        // A component without a managed instance is rejected too, because the direct benchmarks
        // pass GetInstance() as the object to call on.
        if (behaviour == nullptr || !behaviour->HasInstance())
        {
            std::fprintf(stderr, "the script was not added: %s\n", error.c_str());
            return 1;
        }
        g_GameObjects.push_back(gameObject);
        g_Behaviours.push_back(behaviour);
    }
    // The first pass takes the new behaviours in; every later one only calls them.
    GetBehaviourManager().Update();
    // The results are divided by kObjectCount, so the manager must really hold that many. With 500
    // registered, a pass of 10,000 ns would print as 10 ns per script instead of 20.
    if (GetBehaviourManager().GetRegisteredCount() != kObjectCount)
    {
        std::fprintf(stderr, "the behaviour manager holds %d scripts, not %d\n",
                     GetBehaviourManager().GetRegisteredCount(), kObjectCount);
        return 1;
    }

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double update = reporter.Time("BM_BehaviourManagerUpdate");
    const double invoke = reporter.Time("BM_BareRuntimeInvoke");
    const double thunk = reporter.Time("BM_UnmanagedThunk");
    // Both are divisors of a ratio below, so both must have run. A pass of 60,000 ns against
    // 100,000 ns of invokes gives 0.60, just on the goal.
    if (invoke > 0.0 && thunk > 0.0)
    {
        std::printf("per script, processor time: Update pass %.1f ns, bare invoke %.1f ns, unmanaged thunk %.1f ns\n",
                    update / kObjectCount, invoke / kObjectCount, thunk / kObjectCount);
        std::printf("ratio update_vs_runtime_invoke: %.2f (goal <= 0.60: one Update pass over %d scripts / %d bare "
                    "invokes)\n",
                    Ratio(update, invoke), kObjectCount, kObjectCount);
        std::printf("ratio update_vs_unmanaged_thunk: %.2f (informative: the pass / %d thunk calls)\n",
                    Ratio(update, thunk), kObjectCount);
    }
    benchmark::Shutdown();

    // Emptied before the objects go, so the list never holds pointers to destroyed behaviours.
    g_Behaviours.clear();
    for (GameObject* gameObject : g_GameObjects)
        ::DestroyObjectImmediately(gameObject, true);
    g_GameObjects.clear();
    SetComponentScripting(nullptr);
    SetComponentServices(nullptr);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
