// The 2D physics seen from scripts: 1000 Rigidbody2D.velocity reads against
// 1000 reads of a managed Vector2 field and 1000 empty internal calls of the
// same signature; RaycastNonAlloc against b2World::RayCast with a bare
// callback (and the managed bytes a call allocates); one delivered
// OnCollisionStay2D (the record turned into a Collision2D, then the method
// invoked) against a bare invoke of the method with a prebuilt argument.

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/physics2d/Physics2DBindings.h"
#include "Runtime/bindings/physics2d/Physics2DScriptRecords.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/contacts/CollisionRecord2D.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <cstring>

namespace
{
// Reads made by one invoke, so the cost of entering managed code is spread over 1000 of them. The
// report in main also counts on this number.
constexpr int kReads = 1000;

// Compiled at start-up, so the class and method names here must match the strings used for lookup
// and registration below. The loops return their sums, which keeps the reads in use. NonAllocBytes
// casts once before its first heap reading, so first-call allocations stay out, and adds one byte
// if no cast hit anything.
const char* kSource = R"(
using System.Runtime.CompilerServices;
using VeltoEngine;
namespace VeltoBench
{
    public class Reads
    {
        public Vector2 field;

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void EmptyRead(Rigidbody2D body, out Vector2 value);

        public static float Velocity(Rigidbody2D body, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += body.velocity.x;
            return sum;
        }

        public static float Field(Reads reads, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += reads.field.x;
            return sum;
        }

        public static float Empty(Rigidbody2D body, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
            {
                Vector2 value;
                EmptyRead(body, out value);
                sum += value.x;
            }
            return sum;
        }

        static RaycastHit2D[] hits = new RaycastHit2D[4];

        public static int NonAlloc(int count)
        {
            Vector2 origin = new Vector2(-10f, 0f);
            int total = 0;
            for (int i = 0; i < count; ++i)
                total += Physics2D.RaycastNonAlloc(origin, Vector2.right, hits);
            return total;
        }

        // Apart from the timed loop: reading the heap's size walks every
        // block of the collector's heap, dearer than the casts themselves.
        public static long NonAllocBytes(int count)
        {
            NonAlloc(1);
            long before = System.GC.GetTotalMemory(false);
            int total = NonAlloc(count);
            return System.GC.GetTotalMemory(false) - before + (total == 0 ? 1 : 0);
        }

        public int stays;
        void OnCollisionStay2D(Collision2D collision) { stays += collision.contacts.Length; }
    }
}
)";

// The managed declaration has just the body and the out value; the leading ScriptingRaise is
// supplied by the InternalCall wrapper. The constant makes the script's sum equal its count.
void Reads_EmptyRead(ScriptingRaise&, MonoObject*, Vector2f* value)
{
    *value = Vector2f(1.0f, 0.0f);
}

// The string is namespace, class and method as declared in kSource; a rename there has to be
// repeated here.
void RegisterBenchCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoBench.Reads::EmptyRead", InternalCall<&Reads_EmptyRead>());
}

// Filled by main before the benchmarks run. The two managed objects are held by handles in main,
// so these raw pointers must not be used after those handles are reset.
MonoClass* g_Reads = nullptr;
MonoObject* g_Body = nullptr;
MonoObject* g_ReadsObject = nullptr;
Rigidbody2D* g_Rigidbody = nullptr;

// Times one of the static two-parameter loops in Reads. The method is looked up once by name and
// parameter count, outside the timing, and each pass invokes it for kReads reads.
void RunLoop(benchmark::State& state, const char* name, void* target)
{
    MonoMethod* method = mono_class_get_method_from_name(g_Reads, name, 2);
    int count = kReads;
    // Mono takes a reference argument as the object pointer itself but a value type by address,
    // hence target beside &count. The methods are static, so the invoke gets a null instance.
    void* arguments[] = {target, &count};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, nullptr, arguments, &exception));
        if (exception != nullptr)
        {
            // A throwing loop ends early and would report too short a time, so the run is marked
            // as failed and left at once.
            state.SkipWithError("the loop threw");
            return;
        }
    }
}

void BM_VelocityReads(benchmark::State& state)
{
    RunLoop(state, "Velocity", g_Body);
}
BENCHMARK(BM_VelocityReads);

// The target here is the Reads object, not the body, and the loop stays within managed code. It
// gives the floor for reading a Vector2.
void BM_FieldReads(benchmark::State& state)
{
    RunLoop(state, "Field", g_ReadsObject);
}
BENCHMARK(BM_FieldReads);

void BM_EmptyInternalCalls(benchmark::State& state)
{
    RunLoop(state, "Empty", g_Body);
}
BENCHMARK(BM_EmptyInternalCalls);

// One script-side RaycastNonAlloc through three boxes, per call.
void BM_RaycastNonAlloc(benchmark::State& state)
{
    MonoMethod* method = mono_class_get_method_from_name(g_Reads, "NonAlloc", 1);
    // Casts per invoke. BM_Box2DRayCast uses the same 100, so the times of one iteration can be
    // compared directly.
    int count = 100;
    void* arguments[] = {&count};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, nullptr, arguments, &exception));
    }
    // The allocation check runs once after the timed loop, passing the same count of 100.
    MonoObject* exception = nullptr;
    MonoObject* bytes = mono_runtime_invoke(mono_class_get_method_from_name(g_Reads, "NonAllocBytes", 1), nullptr,
                                            arguments, &exception);
    if (exception != nullptr)
    {
        state.SkipWithError("the casts threw");
        return;
    }
    // The long comes back boxed, so it is unboxed to a pointer and read as eight bytes. Divided by
    // 100 casts, 0 means nothing was allocated, while the extra byte for no hits would show as
    // 0.01.
    state.counters["managed_bytes_per_call"] =
        static_cast<double>(*static_cast<long long*>(mono_object_unbox(bytes))) / count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RaycastNonAlloc);

// The least a Box2D cast can do per fixture. Returning 1 leaves the ray at full length and lets it
// go on, so each fixture along it is counted; 0 would stop it at the first one reported.
class BareRay : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override
    {
        ++hits;
        return 1.0f;
    }
    int hits = 0;
};

void BM_Box2DRayCast(benchmark::State& state)
{
    const int count = 100;
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            BareRay ray;
            // Same start and direction as the script's cast, with an end point 100000 units away.
            // The callback object is new for each cast, so hits starts at zero.
            GetPhysics2DWorld()->RayCast(&ray, b2Vec2(-10.0f, 0.0f), b2Vec2(99990.0f, 0.0f));
            benchmark::DoNotOptimize(ray.hits);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Box2DRayCast);

// One record delivered: the Collision2D made for the method, then the call.
CollisionRecord2D g_Record;

// Delivers a record filled in by hand, without needing a real contact in the world. BM_BareInvoke
// builds its argument from the g_Record left here, so this benchmark has to be registered before
// it.
void BM_DeliveredCollisionStay(benchmark::State& state)
{
    Collider2D* collider = g_Rigidbody->GetGameObject().QueryComponent<Collider2D>();
    // The library may call this function several times while settling the iteration count;
    // clearing the record first makes each call start from the same state.
    g_Record = CollisionRecord2D{};
    g_Record.rigidbodyA = g_Rigidbody;
    g_Record.colliderA = collider;
    g_Record.rigidbodyB = g_Rigidbody;
    g_Record.colliderB = collider;
    g_Record.pointCount = 2;
    g_Record.state = kContactStaying;
    MonoMethod* method = mono_class_get_method_from_name(g_Reads, "OnCollisionStay2D", 1);
    for (auto _ : state)
    {
        const MessageData data = MessageData::FromPointer(kMessageParameterCollision2D, &g_Record);
        // Created inside the loop on purpose: the new managed object for each delivery is the cost
        // that BM_BareInvoke leaves out.
        void* arguments[] = {CreateCollision2D(data)};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, g_ReadsObject, arguments, &exception);
    }
}
BENCHMARK(BM_DeliveredCollisionStay);

void BM_BareInvoke(benchmark::State& state)
{
    const MessageData data = MessageData::FromPointer(kMessageParameterCollision2D, &g_Record);
    // The argument is made once, before timing. The handle keeps it from being collected while the
    // loop passes it again and again.
    ScriptingObjectHandle prebuilt(CreateCollision2D(data));
    MonoMethod* method = mono_class_get_method_from_name(g_Reads, "OnCollisionStay2D", 1);
    for (auto _ : state)
    {
        void* arguments[] = {prebuilt.Get()};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, g_ReadsObject, arguments, &exception);
    }
}
BENCHMARK(BM_BareInvoke);
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterPhysics2DClasses;
    if (!StartScriptingTestEngine(setup))
        return 1;
    // Both sets of internal calls are registered before the manager loads the assembly that
    // declares EmptyRead, and FindTestClass can find Reads only once that load is done.
    AddModuleInternalCallRegistration(&RegisterPhysics2DInternalCalls);
    AddModuleInternalCallRegistration(&RegisterBenchCalls);
    if (!CompileTestAssembly("BenchPhysics2D.dll", {{"Reads.cs", kSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchPhysics2D.dll"}));
    g_Reads = FindTestClass("VeltoBench", "Reads");
    if (g_Reads == nullptr)
        return 1;
    // The settings go into their slot before any body or collider is created.
    GameManager* settings = CreateGameManagerFromCode(ClassID(Physics2DSettings));
    SetManagerInSlot(kPhysics2DSettingsSlot, settings);

    GameObject* body = CreateGameObjectWithTransform("body");
    g_Rigidbody = static_cast<Rigidbody2D*>(
        GetComponentServices().AddComponentUnchecked(*body, ClassID(Rigidbody2D), nullptr, nullptr));
    GetComponentServices().AddComponentUnchecked(*body, ClassID(BoxCollider2D), nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        GameObject* wall = CreateGameObjectWithTransform("wall");
        // The walls stand at x = 5, 8 and 11 with y = 0, on the line of the rays that start at x =
        // -10.
        wall->GetTransformPtr()->SetPosition(Vector3f(5.0f + 3.0f * i, 0.0f, 0.0f));
        GetComponentServices().AddComponentUnchecked(*wall, ClassID(BoxCollider2D), nullptr, nullptr);
    }
    ScriptingObjectHandle bodyWrapper(ObjectToScriptingObject(g_Rigidbody));
    // Pinned because the raw pointer taken from it is kept in g_ReadsObject and used for the whole
    // run.
    ScriptingObjectHandle readsObject(mono_object_new(mono_domain_get(), g_Reads), ScriptingObjectHandle::kPinned);
    g_Body = bodyWrapper.Get();
    g_ReadsObject = readsObject.Get();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double velocity = reporter.Time("BM_VelocityReads");
    // Times are in nanoseconds per iteration, and one iteration is 1000 reads. Dividing by 1000
    // therefore gives microseconds per 1000 reads: 25000 ns prints as 25.0 us.
    std::printf("per 1000 reads: velocity %.1f us, managed Vector2 field %.1f us, empty internal call %.1f us\n",
                velocity / 1000.0, reporter.Time("BM_FieldReads") / 1000.0,
                reporter.Time("BM_EmptyInternalCalls") / 1000.0);
    std::printf("ratio velocity_reads_vs_empty_internal_calls: %.2f (goal 1.3)\n",
                Ratio(velocity, reporter.Time("BM_EmptyInternalCalls")));
    PrintRatio("raycast_nonalloc_vs_box2d_raycast",
               reporter.Time("BM_RaycastNonAlloc"), reporter.Time("BM_Box2DRayCast"),
               reporter.Unit("BM_RaycastNonAlloc"), "at most 2");
    PrintRatio("delivered_collision_stay_vs_bare_invoke",
               reporter.Time("BM_DeliveredCollisionStay"), reporter.Time("BM_BareInvoke"),
               reporter.Unit("BM_DeliveredCollisionStay"), "at most 3");

    benchmark::Shutdown();
    // The handles are released while the Mono runtime is still up. The game objects go next, then
    // the slot is emptied before the settings are freed so that it never holds a dangling pointer,
    // and the engine stops last.
    bodyWrapper.Reset();
    readsObject.Reset();
    DestroyAllBenchGameObjects();
    SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
    DestroyObjectAndFree(settings);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
