// Terrain rays: 10,000 scene ray casts onto a 257 x 257 height field in the
// physics kit against Bullet's own ray test on the same height-field shape
// (same samples, scaling and placement), called directly.

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/renderers/RendererClasses.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// 257 samples make 256 cells of 2 units, so the field is 512 units wide and up to 60 high.
constexpr int kSide = 257;
constexpr float kStep = 2.0f;
constexpr float kHeight = 60.0f;
constexpr int kRays = 10000;

// Packs each height into the low 16 bits, with bit 0x800000 set above it. The heights stay between
// 0.2 and 0.8 of 32766, so they never reach that bit: row 0 has 0.5 throughout, stored as 16383.
std::vector<NxU32> Words()
{
    std::vector<NxU32> words(size_t(kSide) * kSide);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
        {
            const float h = 0.5f + 0.3f * std::sin(float(r) * 0.05f) * std::cos(float(c) * 0.043f);
            words[size_t(r) * kSide + size_t(c)] = NxU32(h * 32766.0f) | 0x800000u;
        }
    return words;
}

/// Rays from above towards seeded points of the field, a quarter of them slanted.
std::vector<NxRay> Rays()
{
    std::vector<NxRay> rays;
    // The fixed seed gives both benchmarks the same list of rays.
    unsigned seed = 99;
    const auto next = [&]() {
        // Unsigned overflow wraps by definition, which this generator relies on. The upper 24 bits
        // divided by 2 to the power of 24 fit a float exactly and give a value from 0 up to but
        // not including 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    const float size = kStep * float(kSide - 1);
    for (int i = 0; i < kRays; ++i)
    {
        const NxVec3 target(next() * size, 0.0f, next() * size);
        NxVec3 direction = (i % 4 == 0) ? NxVec3(0.3f, -1.0f, 0.2f) : NxVec3(0.0f, -1.0f, 0.0f);
        // Unit length matters because the casts multiply the direction by a distance, or pass one
        // along with it.
        direction = direction * (1.0f / direction.magnitude());
        // Starting 100 units back along the ray puts a vertical ray at height 100 and a slanted
        // one at about 94, both above the highest ground.
        rays.push_back(NxRay{target - direction * 100.0f, direction});
    }
    return rays;
}

// Builds the field as one actor in the physics manager's scene, so main has to have the manager
// running first. Only the ray casts are timed.
void BM_KitSceneRays(benchmark::State& state)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    NxScene* scene = GetPhysicsScene();
    const std::vector<NxU32> words = Words();
    NxHeightFieldDesc desc;
    desc.nbRows = desc.nbColumns = kSide;
    desc.samples = words.data();
    NxHeightField* field = sdk->createHeightField(desc);
    NxHeightFieldShapeDesc shape;
    shape.heightField = field;
    // Brings a stored 16383 to 30 units, half of the full height.
    shape.heightScale = kHeight / 32766.0f;
    shape.rowScale = shape.columnScale = kStep;
    const NxShapeDesc* shapes[] = {&shape};
    NxActorDesc actorDesc;
    actorDesc.shapes = shapes;
    actorDesc.shapeCount = 1;
    NxActor* actor = scene->createActor(actorDesc);
    const std::vector<NxRay> rays = Rays();
    int hits = 0;
    for (auto _ : state)
        for (const NxRay& ray : rays)
        {
            NxRaycastHit hit;
            // Adds 1 for each ray that hits a shape within 500 units.
            hits += scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xFFFFFFFF, 500.0f) != nullptr;
        }
    benchmark::DoNotOptimize(hits);
    // The actor's shape refers to the height field, so the actor goes first.
    scene->releaseActor(*actor);
    sdk->releaseHeightField(*field);
}
BENCHMARK(BM_KitSceneRays)->Unit(benchmark::kMillisecond);

void BM_KitSceneRays_BulletRayTest(benchmark::State& state)
{
    const std::vector<NxU32> words = Words();
    // Bullet keeps a pointer to this array and doesn't copy it, so it has to outlive the shape.
    std::vector<short> heights(words.size());
    // Bullet reads heights with x running fastest, while the words have the row first. Swapping
    // the indices puts the rows along x, and the mask leaves just the height.
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            heights[size_t(c) * kSide + size_t(r)] = short(words[size_t(r) * kSide + size_t(c)] & 0xFFFFu);
    const float heightScale = kHeight / 32766.0f;
    btHeightfieldTerrainShape terrain(kSide, kSide, heights.data(), heightScale, 0.0f, 32766.0f * heightScale, 1, true);
    // Only x and z are scaled here, as heightScale already takes care of the heights.
    terrain.setLocalScaling(btVector3(kStep, 1.0f, kStep));
    btCollisionObject object;
    object.setCollisionShape(&terrain);
    const float half = 0.5f * kStep * float(kSide - 1);
    // Bullet centres a height field on its own origin, in height as well. Moving it by 256 across
    // and 30 up puts its corner at zero, where the kit's field lies.
    object.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), btVector3(half, 0.5f * kHeight, half)));
    const std::vector<NxRay> rays = Rays();
    int hits = 0;
    for (auto _ : state)
        for (const NxRay& ray : rays)
        {
            const btVector3 from(ray.orig.x, ray.orig.y, ray.orig.z);
            // The same reach of 500 units as the kit's cast.
            const btVector3 to = from + btVector3(ray.dir.x, ray.dir.y, ray.dir.z) * 500.0f;
            // The callback remembers the closest hit so far, so each ray needs a new one.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            // Tests this one object directly, without a collision world or its broad phase.
            btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                            btTransform(btMatrix3x3::getIdentity(), to), &object, &terrain,
                                            object.getWorldTransform(), callback);
            hits += callback.hasHit();
        }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_KitSceneRays_BulletRayTest)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    ManagerSlotTable::ResolveClassIDs();
    auto* manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(ClassID(PhysicsManager)));
    // The manager is put into its slot before it's woken, and both happen before the benchmarks
    // ask for the SDK and the scene.
    SetManagerInSlot(kPhysicsManagerSlot, manager);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double kit = reporter.Time("BM_KitSceneRays"), bullet = reporter.Time("BM_KitSceneRays_BulletRayTest");
    // The ratio is printed only if both benchmarks have a time, so filtering out either one leaves
    // the line out.
    if (kit > 0.0 && bullet > 0.0)
        PrintRatio("terrain_10000_scene_rays_vs_bullet_ray_test", kit, bullet, reporter.Unit("BM_KitSceneRays"),
                   "at most 1.3");
    // Clearing the slot first means it never points to a destroyed manager.
    SetManagerInSlot(kPhysicsManagerSlot, nullptr);
    DestroyObjectAndFree(manager);
    StopBenchEngine();
    return 0;
}
