// The 3D physics seen from scripts and from the engine: 1000
// rigidbody.velocity reads against 1000 empty internal calls of the same
// signature (and the empty call behind a property of the engine's shape);
// Physics.Raycast(..., out hit) over 1000 boxes from a script, and the
// engine's own Raycast, against btCollisionWorld::rayTest of the same rays
// over the same boxes built with Bullet alone (and the managed bytes a
// script's cast allocates); an OnCollisionStay delivered (its Collision made
// from a contact record, then the call) against the bare call.

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/physics/PhysicsBindings.h"
#include "Runtime/bindings/physics/PhysicsScriptRecords.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/contacts/ContactRecord.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/queries/RaycastHit.h"
#include "Runtime/renderers/RendererClasses.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// Benchmarks pass this as the script loop's count, so one call into a script method covers 1000
// reads and the cost of entering it is spread over all of them.
constexpr int kReads = 1000;
constexpr int kRays = 1000;
constexpr float kReach = 100.0f;
// Every layer bit except bit 2 is set, which gives 0xFFFFFFFB.
constexpr int kDefaultRaycastLayers = ~(1 << 2);

// Main compiles this text, and the benchmarks find its methods by name and parameter count, so a
// rename here needs the same rename there. The loops sum or count what they read, so each result
// is used. Casts stops at the last whole group of six floats; a shorter tail is ignored. CastBytes
// runs Casts once before measuring, so what only a first pass allocates stays out of the
// difference, and it adds one byte when nothing was hit, which keeps the second pass's result in
// use.
const char* kSource = R"(
using System.Runtime.CompilerServices;
using VeltoEngine;
namespace VeltoBench
{
    public class Reads
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void EmptyRead(out Vector3 value);

        public static float Velocity(Rigidbody body, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += body.velocity.x;
            return sum;
        }

        // The shape of the engine's property around the empty call.
        public Vector3 emptyProperty { get { Vector3 value = new Vector3(); EmptyRead(out value); return value; } }

        public static float EmptyProperty(Reads reads, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += reads.emptyProperty.x;
            return sum;
        }

        public static float Empty(Reads reads, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
            {
                Vector3 value;
                reads.EmptyRead(out value);
                sum += value.x;
            }
            return sum;
        }

        public int stays;
        void OnCollisionStay(Collision collision) { stays += collision.contacts.Length; }

        // rays holds origin and direction, six floats a ray.
        public static int Casts(float[] rays, float reach)
        {
            int hits = 0;
            RaycastHit hit;
            for (int i = 0; i + 6 <= rays.Length; i += 6)
            {
                Vector3 origin = new Vector3(rays[i], rays[i + 1], rays[i + 2]);
                Vector3 direction = new Vector3(rays[i + 3], rays[i + 4], rays[i + 5]);
                if (Physics.Raycast(origin, direction, out hit, reach, Physics.DefaultRaycastLayers))
                    ++hits;
            }
            return hits;
        }

        public static long CastBytes(float[] rays, float reach)
        {
            Casts(rays, reach);
            long before = System.GC.GetTotalMemory(false);
            int hits = Casts(rays, reach);
            return System.GC.GetTotalMemory(false) - before + (hits == 0 ? 1 : 0);
        }
    }
}
)";

// The out parameter arrives as a pointer to the caller's Vector3. Writing a constant keeps the
// work near nothing, so the time left is that of the call itself; a loop of 1000 reads sums to
// 1000.
void Reads_EmptyRead(ScriptingRaise&, MonoObject*, Vector3f* value)
{
    *value = Vector3f(1.0f, 0.0f, 0.0f);
}

void RegisterBenchCalls(InternalCallRegistrar registrar)
{
    // Mono binds an extern method by this text, so it must match the namespace, class and method
    // name in kSource exactly.
    registrar("VeltoBench.Reads::EmptyRead", InternalCall<&Reads_EmptyRead>());
}

void RegisterClasses()
{
    RegisterRendererClasses();
    RegisterPhysicsClasses();
}

// 1000 unit boxes in a 10 x 10 x 10 grid, 3 apart, around the origin.
Vector3f BoxPosition(int i)
{
    // The decimal digits of i are the grid coordinates: units for x, tens for y, hundreds for z.
    // Box 234 has digits 4, 3, 2 and stands at (-1.5, -4.5, -7.5). Centres run from -13.5 to 13.5
    // on each axis.
    return Vector3f(-13.5f + (i % 10) * 3.0f, -13.5f + (i / 10 % 10) * 3.0f, -13.5f + (i / 100) * 3.0f);
}

// Rays from a sphere of radius 40 toward points inside the grid, from a
// fixed generator: about half reach a box.
struct RaySet
{
    // Parallel arrays: directions[i] belongs to origins[i] and has unit length, so a reach of 100
    // means 100 world units in every cast.
    std::vector<Vector3f> origins, directions;
};

// The fixed seed makes the same rays on every run, and all three ray benchmarks read this one set,
// so their times and hit counts can be compared.
RaySet MakeRays()
{
    RaySet rays;
    unsigned state = 49;
    auto next = [&state]() {
        // Unsigned overflow wraps, which is the generator's modulus. The top 24 bits divided by
        // 2^24 fit a float exactly, so the result is in [0, 1) and never rounds up to 1. From 49
        // the first state is 1095465948, the shifted value 4279163 and the result about 0.2551.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < kRays; ++i)
    {
        // A uniform height z and a uniform angle spread the origins evenly over the sphere. Since
        // z stays in [-1, 1), the root below never gets a negative number.
        const float z = 2.0f * next() - 1.0f, angle = 6.2831853f * next();
        const float r = std::sqrt(1.0f - z * z);
        const Vector3f origin(40.0f * r * std::cos(angle), 40.0f * r * std::sin(angle), 40.0f * z);
        // Drawn into named variables because declarators are evaluated left to right, while the
        // order of constructor arguments is unspecified and could change the rays between
        // compilers. Targets lie within 15 of the centre on each axis, so at most about 26 from
        // it: no direction has zero length, and the distance to a target is at most about 66, well
        // inside kReach.
        const float x = 30.0f * next() - 15.0f, y = 30.0f * next() - 15.0f, w = 30.0f * next() - 15.0f;
        const Vector3f target(x, y, w);
        rays.origins.push_back(origin);
        rays.directions.push_back(Normalize(target - origin));
    }
    return rays;
}

// Main fills these before the benchmarks run. The managed pointers are borrowed: handles in main
// hold the objects until the last benchmark is done.
RaySet g_Rays;
MonoClass* g_Reads = nullptr;
MonoObject* g_Body = nullptr;
MonoObject* g_ReadsObject = nullptr;
MonoArray* g_RayArray = nullptr;

// The target must suit the named method's first parameter: the Rigidbody's wrapper for Velocity, a
// Reads object for the other two.
void RunReads(benchmark::State& state, const char* name, void* target)
{
    int count = kReads;
    // Mono's convention for arguments: a reference type is passed as the object pointer itself, a
    // value type as the address of its value.
    void* arguments[] = {target, &count};
    RunManagedLoop(state, mono_class_get_method_from_name(g_Reads, name, 2), arguments, kReads);
}

void BM_VelocityReads(benchmark::State& state)
{
    RunReads(state, "Velocity", g_Body);
}
BENCHMARK(BM_VelocityReads);

void BM_EmptyInternalCalls(benchmark::State& state)
{
    RunReads(state, "Empty", g_ReadsObject);
}
BENCHMARK(BM_EmptyInternalCalls);

/// The empty call behind a managed property as the engine's: how much of a read is the script side's.
void BM_EmptyPropertyReads(benchmark::State& state)
{
    RunReads(state, "EmptyProperty", g_ReadsObject);
}
BENCHMARK(BM_EmptyPropertyReads);

// The 1000 rays cast by a script, per iteration.
void BM_ScriptRaycasts(benchmark::State& state)
{
    MonoMethod* casts = mono_class_get_method_from_name(g_Reads, "Casts", 2);
    MonoMethod* bytes = mono_class_get_method_from_name(g_Reads, "CastBytes", 2);
    float reach = kReach;
    // The array goes in as the object and the float by address; the same two arguments serve both
    // methods.
    void* arguments[] = {g_RayArray, &reach};
    int hits = 0;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(casts, nullptr, arguments, &exception);
        if (exception != nullptr)
        {
            // A benchmark loop must be left once SkipWithError is called, hence the return; no
            // counters are set then.
            state.SkipWithError("the casts threw");
            return;
        }
        // An int returned through mono_runtime_invoke comes back boxed.
        hits = *static_cast<int*>(mono_object_unbox(result));
    }
    // Runs after the timed loop, so it adds nothing to the time. The script takes the difference
    // itself, around its own casts, so the boxing of this call's result is not counted. If it
    // throws, the counter is left out.
    MonoObject* exception = nullptr;
    MonoObject* allocated = mono_runtime_invoke(bytes, nullptr, arguments, &exception);
    state.counters["hits"] = hits;
    if (exception == nullptr)
        state.counters["managed_bytes_per_cast"] =
            static_cast<double>(*static_cast<long long*>(mono_object_unbox(allocated))) / kRays;
}
BENCHMARK(BM_ScriptRaycasts)->Unit(benchmark::kMicrosecond);

void BM_EngineRaycasts(benchmark::State& state)
{
    const PhysicsManager& manager = *GetPhysicsManagerPtr();
    int hits = 0;
    for (auto _ : state)
    {
        // Reset each iteration, so the counter shows the hits of one pass over the rays and not a
        // total that grows with the iteration count.
        hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            RaycastHit hit;
            if (manager.Raycast(Ray(g_Rays.origins[i], g_Rays.directions[i]), kReach, hit, kDefaultRaycastLayers))
                ++hits;
        }
        // Makes the count observable, so the compiler cannot drop the casts as unused work.
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_EngineRaycasts)->Unit(benchmark::kMicrosecond);

// The same boxes as plain collision objects of a world made with Bullet alone.
class BulletBoxes
{
public:
    BulletBoxes() : m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Configuration)
    {
        // Bullet keeps a box's outer size when its margin changes, so this stays a 1 x 1 x 1 box.
        // All 1000 objects share the one shape.
        m_Box.setMargin(0.0f);
        for (int i = 0; i < 1000; ++i)
        {
            const Vector3f p = BoxPosition(i);
            auto object = std::make_unique<btCollisionObject>();
            // Shape and position come before addCollisionObject, which computes the object's
            // bounds from them for the broadphase.
            object->setCollisionShape(&m_Box);
            object->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
            m_World.addCollisionObject(object.get());
            // The vector owns the object through a pointer, so its address, already known to the
            // world, stays the same when the vector grows.
            m_Objects.push_back(std::move(object));
        }
        m_World.updateAabbs();
    }
    ~BulletBoxes()
    {
        // Members are destroyed in reverse order, so m_Objects goes before m_World, whose
        // destructor visits the objects still registered. Removing them first leaves it none to
        // visit.
        for (auto& object : m_Objects)
            m_World.removeCollisionObject(object.get());
    }
    btCollisionWorld& World() { return m_World; }

private:
    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btCollisionWorld m_World;
    btBoxShape m_Box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> m_Objects;
};

void BM_BulletRayTest(benchmark::State& state)
{
    BulletBoxes boxes;
    int hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            const Vector3f& o = g_Rays.origins[i];
            // Bullet takes a segment, not a direction and length; with a unit direction this end
            // point gives the same reach as the engine's cast.
            const Vector3f end = o + g_Rays.directions[i] * kReach;
            const btVector3 from(o.x, o.y, o.z), to(end.x, end.y, end.z);
            // A fresh callback for each ray: it remembers the closest hit fraction so far, and a
            // reused one would discard farther hits of the next ray.
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            boxes.World().rayTest(from, to, result);
            if (result.hasHit())
                ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMicrosecond);

// One record of two points delivered: the Collision made for the method,
// then the call, against calling the method with a Collision made before.
ContactRecord g_Record;

void BM_DeliveredCollisionStay(benchmark::State& state)
{
    MonoMethod* method = mono_class_get_method_from_name(g_Reads, "OnCollisionStay", 1);
    for (auto _ : state)
    {
        const MessageData data = MessageData::FromPointer(kMessageParameterCollision, &g_Record);
        // Inside the loop on purpose: making the Collision is part of the cost measured here.
        void* arguments[] = {CreateCollision(data)};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, g_ReadsObject, arguments, &exception);
    }
}
BENCHMARK(BM_DeliveredCollisionStay);

void BM_BareInvoke(benchmark::State& state)
{
    const MessageData data = MessageData::FromPointer(kMessageParameterCollision, &g_Record);
    // The handle keeps the one Collision alive across the loop, where no managed code refers to it
    // between calls.
    ScriptingObjectHandle prebuilt(CreateCollision(data));
    MonoMethod* method = mono_class_get_method_from_name(g_Reads, "OnCollisionStay", 1);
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
    setup.registerClasses = &RegisterClasses;
    if (!StartScriptingTestEngine(setup))
        return 1;
    // Both registrations come before any script runs, since an extern method must be known to Mono
    // by its first call.
    AddModuleInternalCallRegistration(&RegisterPhysicsInternalCalls);
    AddModuleInternalCallRegistration(&RegisterBenchCalls);
    // Compiled before the manager below is created, which loads the assembly by this same file
    // name.
    if (!CompileTestAssembly("BenchPhysics.dll", {{"Reads.cs", kSource}}))
        return 1;
    MonoManager* scripts = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchPhysics.dll"}));
    g_Reads = FindTestClass("VeltoBench", "Reads");
    if (g_Reads == nullptr)
        return 1;
    GameManager* manager = CreateGameManagerFromCode(ClassID(PhysicsManager));
    SetManagerInSlot(kPhysicsManagerSlot, manager);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);

    // A body off to the side for the reads, and the grid of boxes for the casts.
    GameObject* body = CreateGameObjectWithTransform("body");
    // At a height of 100 this body and the touched boxes below stay out of the rays' way: none of
    // the rays climbs beyond about 75 within its reach, so these extra colliders do not change the
    // hits compared with the Bullet world, which lacks them.
    body->GetTransformPtr()->SetPosition(Vector3f(0.0f, 100.0f, 0.0f));
    Rigidbody* rigidbody = AddBenchComponent<Rigidbody>(*body);
    for (int i = 0; i < 1000; ++i)
    {
        GameObject* box = CreateGameObjectWithTransform("box");
        box->GetTransformPtr()->SetPosition(BoxPosition(i));
        AddBenchComponent<BoxCollider>(*box);
    }
    g_Rays = MakeRays();
    // Pinned, because g_RayArray holds the raw address for the whole run. Ray i takes elements 6i
    // to 6i + 5, the layout Casts reads: the y of ray 2's direction is element 16.
    ScriptingObjectHandle rayArray(
        reinterpret_cast<MonoObject*>(mono_array_new(mono_domain_get(), mono_get_single_class(), 6 * kRays)),
        ScriptingObjectHandle::kPinned);
    g_RayArray = reinterpret_cast<MonoArray*>(rayArray.Get());
    for (int i = 0; i < kRays; ++i)
    {
        const Vector3f& o = g_Rays.origins[i];
        const Vector3f& d = g_Rays.directions[i];
        const float values[6] = {o.x, o.y, o.z, d.x, d.y, d.z};
        for (int k = 0; k < 6; ++k)
            mono_array_set(g_RayArray, float, 6 * i + k, values[k]);
    }
    // After the loop this is the second box's collider, at x = 53, and it becomes the other side
    // of the record.
    BoxCollider* touched = nullptr;
    for (int i = 0; i < 2; ++i)
    {
        GameObject* box = CreateGameObjectWithTransform("touched");
        box->GetTransformPtr()->SetPosition(Vector3f(50.0f + 3.0f * i, 100.0f, 0.0f));
        touched = AddBenchComponent<BoxCollider>(*box);
    }
    AddBenchComponent<BoxCollider>(*body);
    // The record is filled by hand, so delivery can be timed without simulating a contact; the two
    // colliders are in fact far apart. Its points are at y = 100 and y = 99.
    g_Record.events = 8;
    g_Record.bodyA = rigidbody;
    g_Record.colliderA = body->QueryComponent<BoxCollider>();
    g_Record.colliderB = touched;
    for (int i = 0; i < 2; ++i)
        g_Record.points.push_back(ContactPointRecord{Vector3f(0.5f, 100.0f - i, 0.0f), Vector3f(1.0f, 0.0f, 0.0f),
                                                     g_Record.colliderA, touched});
    ScriptingObjectHandle bodyWrapper(ObjectToScriptingObject(rigidbody));
    // mono_object_new runs no constructor; the zeroed fields are all that Reads needs.
    ScriptingObjectHandle readsObject(mono_object_new(mono_domain_get(), g_Reads), ScriptingObjectHandle::kPinned);
    g_Body = bodyWrapper.Get();
    g_ReadsObject = readsObject.Get();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    // The reporter keeps the results, which the lines below look up by benchmark name, so a
    // renamed benchmark must be renamed there too.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // These three benchmarks keep the default unit, nanoseconds, so the 1000.0 converts to
    // microseconds; it is not kReads.
    std::printf("per 1000 reads: velocity %.1f us, empty internal call %.1f us, the same behind a property %.1f us\n",
                reporter.Time("BM_VelocityReads") / 1000.0, reporter.Time("BM_EmptyInternalCalls") / 1000.0,
                reporter.Time("BM_EmptyPropertyReads") / 1000.0);
    PrintRatio("velocity_reads_vs_empty_internal_calls",
               reporter.Time("BM_VelocityReads"), reporter.Time("BM_EmptyInternalCalls"),
               reporter.Unit("BM_VelocityReads"), "at most 1.3");
    // Ratio gets bare numbers, so both benchmarks must keep the same unit, here microseconds, and
    // cast the same number of rays per iteration.
    std::printf("ratio script_raycast_vs_bullet_ray_test: %.2f (goal 2, 1000 boxes)\n",
                Ratio(reporter.Time("BM_ScriptRaycasts"), reporter.Time("BM_BulletRayTest")));
    std::printf("ratio engine_raycast_vs_bullet_ray_test: %.2f (goal 1.2, 1000 boxes)\n",
                Ratio(reporter.Time("BM_EngineRaycasts"), reporter.Time("BM_BulletRayTest")));

    PrintRatio("delivered_collision_stay_vs_bare_invoke",
               reporter.Time("BM_DeliveredCollisionStay"), reporter.Time("BM_BareInvoke"),
               reporter.Unit("BM_DeliveredCollisionStay"), "at most 3");

    benchmark::Shutdown();
    // Released by hand because the handles' destructors would run only at the end of main, after
    // the scripting engine has stopped.
    bodyWrapper.Reset();
    readsObject.Reset();
    rayArray.Reset();
    // The objects go while the physics manager is still in its slot; the slot is then cleared
    // before the manager is freed, so no lookup can return a dead pointer.
    DestroyAllBenchGameObjects();
    SetManagerInSlot(kPhysicsManagerSlot, nullptr);
    DestroyObjectAndFree(manager);
    DestroyObjectAndFree(scripts);
    StopScriptingTestEngine();
    return 0;
}
