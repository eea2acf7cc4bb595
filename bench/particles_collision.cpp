// Particle collision, processor time, three repetitions, medians, each row
// against a baseline of the same run:
// - planes: 10,000 particles moving inside a box of six collision planes,
//   a frame through the frame's pipeline, against a bare loop over arrays
//   of the same layout doing the same ageing, integration, bounds, plane
//   tests and bounce (goal: at most 1.5x);
// - world: the same particles colliding with the world (the box's six
//   planes answered by a raycast double), quality 1 with a budget of 256
//   rays a frame (the rest from the voxel cache) against quality 0 (every
//   particle cast every frame), with the rays each casts a frame (goal: at
//   most 0.2x the time).

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/RegisterParticles.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <random>
#include <vector>

using particletest::MakeParticle;
using particletest::ParticleWorld;
using particletest::PlaneRaycaster;
using particletest::QualityScope;
using particletest::SystemObject;

namespace
{
constexpr int kParticles = 10000;
constexpr float kDelta = 1.0f / 60.0f;
constexpr float kHalfBox = 5.0f;
// At 1 the factor (1 - kBounce) in BarePlanes::Step is zero, so a bounce keeps the full speed
// along the wall's normal; 0.5 would keep half of it.
constexpr float kBounce = 1.0f;
constexpr float kRadius = 0.01f;

// Points at a local of main, as g_Raycaster does. It must be set before a BoxScene is built,
// because that constructor steps the world.
ParticleWorld* g_World = nullptr;
// The order matters: BoxScene hands the walls over by index and BarePlanes copies them front to
// back, so both rows hold the planes in the same sequence.
std::vector<GameObject*> g_Walls;
PlaneRaycaster* g_Raycaster = nullptr;

/// The box's walls: each transform's up axis points inwards.
void MakeWalls()
{
    // The sine and cosine of 45 degrees, which make a quaternion for a 90 degree turn. The wall at
    // x = -5 turns by -90 degrees about z, which takes the up axis (0, 1, 0) to (1, 0, 0), into
    // the box.
    const float quarter = 0.70710677f;
    const struct
    {
        Vector3f position;
        Quaternionf rotation;
    } walls[6] = {
        {Vector3f(0, -kHalfBox, 0), Quaternionf(0, 0, 0, 1)},
        {Vector3f(0, kHalfBox, 0), Quaternionf(1, 0, 0, 0)},
        {Vector3f(-kHalfBox, 0, 0), Quaternionf(0, 0, -quarter, quarter)},
        {Vector3f(kHalfBox, 0, 0), Quaternionf(0, 0, quarter, quarter)},
        {Vector3f(0, 0, -kHalfBox), Quaternionf(quarter, 0, 0, quarter)},
        {Vector3f(0, 0, kHalfBox), Quaternionf(-quarter, 0, 0, quarter)},
    };
    for (const auto& wall : walls)
    {
        GameObject* object = CreateGameObjectWithTransform("wall");
        object->GetTransformPtr()->SetPositionAndRotation(wall.position, wall.rotation);
        g_Walls.push_back(object);
    }
}

Plane WallPlane(GameObject& wall)
{
    Vector3f position;
    Quaternionf rotation;
    wall.GetTransformPtr()->GetPositionAndRotation(position, rotation);
    const Vector3f normal = RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f));
    // Puts the plane through the wall's position with positive distances on the inner side. For
    // the floor the normal is (0, 1, 0) and the position (0, -5, 0), so the stored distance is 5
    // and a point at y = -4.99 lies 0.01 above it.
    Plane plane(normal, -Dot(normal, position));
    plane.Normalize();
    return plane;
}

/// Start positions inside the box and speeds of a few units a second.
void StartValues(std::vector<Vector3f>& positions, std::vector<Vector3f>& velocities)
{
    // The fixed seed gives the engine rows and the bare loop the same start values, so they meet
    // the walls under the same conditions.
    std::mt19937 random(9);
    // The margin of 0.5 is far wider than kRadius, so no particle starts in contact with a wall.
    // At 4 units a second along an axis a particle moves about 0.07 in one frame.
    std::uniform_real_distribution<float> inside(-kHalfBox + 0.5f, kHalfBox - 0.5f), speed(-4.0f, 4.0f);
    positions.resize(kParticles);
    velocities.resize(kParticles);
    for (int i = 0; i < kParticles; ++i)
    {
        positions[static_cast<size_t>(i)] = Vector3f(inside(random), inside(random), inside(random));
        velocities[static_cast<size_t>(i)] = Vector3f(speed(random), speed(random), speed(random));
    }
}

/// A system of 10,000 lasting particles in the box, colliding by type.
struct BoxScene
{
    BoxScene(int type, int quality)
    {
        ParticleSystem& system = *object.system;
        // Emission is off so that the particles are exactly the ones emitted below; the count
        // check in BM_EnginePlanes depends on it.
        system.SetEnableEmission(false);
        system.SetMaxParticles(kParticles);
        system.SetSimulationSpace(1);
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.SetType(type);
        collision.SetBounce(kBounce);
        collision.SetDampen(0.0f);
        collision.SetParticleRadius(kRadius);
        collision.SetQuality(quality);
        collision.SetVoxelSize(0.5f);
        // Set for both collision types. MakeWalls must have run, since the index into g_Walls is
        // not checked.
        for (int i = 0; i < 6; ++i)
            collision.SetPlane(i, g_Walls[static_cast<size_t>(i)]->GetTransformPtr());
        std::vector<Vector3f> positions, velocities;
        StartValues(positions, velocities);
        system.Play(false);
        for (int i = 0; i < kParticles; ++i)
        {
            // A lifetime of 100,000 seconds is six million frames of 1/60 second, so none of the
            // particles dies of age during a run. BarePlanes starts with the same value.
            ParticleSystemParticle particle = MakeParticle(positions[static_cast<size_t>(i)], 100000.0f, 100000.0f,
                                                           0.1f, velocities[static_cast<size_t>(i)]);
            system.EmitParticle(particle);
        }
        // The first frame after emission runs here, outside the timed loops and before the callers
        // read the ray counter.
        g_World->Step();
    }
    SystemObject object;
};

void BM_EnginePlanes(benchmark::State& state)
{
    BoxScene scene(kCollisionTypePlanes, 0);
    for (auto _ : state)
        g_World->Step();
    // With fewer particles the frames would be cheaper and the ratio too good, so a changed count
    // turns the row into an error.
    if (scene.object.system->GetParticleCount() != kParticles)
        state.SkipWithError("particles were lost");
    state.SetItemsProcessed(state.iterations() * kParticles);
}

/// The same frame over arrays of the engine's layout, planes first to last.
struct BarePlanes
{
    BarePlanes() : animatedVelocity(kParticles), lifetime(kParticles, 100000.0f), startLifetime(kParticles, 100000.0f)
    {
        StartValues(position, velocity);
        for (GameObject* wall : g_Walls)
            planes.push_back(WallPlane(*wall));
    }

    // Ages, moves, measures and collides in separate passes. The bounds are taken before the
    // bounce, so they can reach slightly past a wall. There must be at least one particle, since
    // position[0] is read unconditionally.
    void Step(float dt)
    {
        const size_t count = position.size();
        for (size_t i = 0; i < count; ++i)
            lifetime[i] -= dt;
        for (size_t i = 0; i < count; ++i)
            position[i] += (velocity[i] + animatedVelocity[i]) * dt;
        Vector3f low = position[0], high = position[0];
        for (size_t i = 0; i < count; ++i)
        {
            low = Min(low, position[i]);
            high = Max(high, position[i]);
        }
        bounds[0] = low;
        bounds[1] = high;
        for (size_t i = 0; i < count; ++i)
        {
            // The first plane in contact wins and the search stops. In a corner a particle bounces
            // off one wall in this step and can meet the other in a later one.
            const Plane* hitPlane = nullptr;
            for (const Plane& plane : planes)
            {
                if (plane.GetDistanceToPoint(position[i]) <= kRadius)
                {
                    hitPlane = &plane;
                    break;
                }
            }
            if (hitPlane == nullptr)
                continue;
            const Vector3f& n = hitPlane->normal;
            const Vector3f v = velocity[i] + animatedVelocity[i];
            const float distance = hitPlane->distance + Dot(n, position[i]);
            const float towards = Dot(n, v);
            // Motion parallel to the plane has no crossing time, and the division below would be
            // by zero.
            if (towards == 0.0f)
                continue;
            // Goes back along the velocity to where the centre was kRadius from the plane. On the
            // floor, with y = -5.02 and a vertical speed of -3, distance is -0.02, the time is
            // -0.01 s and hit.y is -4.99. The overshoot of -0.03 is then mirrored to +0.03, so the
            // particle ends at y = -4.96 with speed +3.
            const Vector3f hit = position[i] + v * (-(distance - kRadius) / towards);
            Vector3f offset = position[i] - hit;
            offset = offset - n * (2.0f * Dot(offset, n));
            position[i] = hit + offset - n * ((1.0f - kBounce) * Dot(n, offset));
            Vector3f u = v - n * (2.0f * Dot(v, n));
            u = u - n * ((1.0f - kBounce) * Dot(n, u));
            // The collision used the sum of both velocities, so the animated part is taken out
            // again; otherwise the next step would add it twice.
            velocity[i] = u - animatedVelocity[i];
        }
    }

    std::vector<Vector3f> position, velocity, animatedVelocity;
    std::vector<float> lifetime, startLifetime;
    std::vector<Plane> planes;
    Vector3f bounds[2];
};

void BM_BarePlanes(benchmark::State& state)
{
    BarePlanes particles;
    for (auto _ : state)
    {
        particles.Step(kDelta);
        benchmark::DoNotOptimize(particles.bounds);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_WorldCollision(benchmark::State& state)
{
    const int quality = static_cast<int>(state.range(0));
    BoxScene scene(kCollisionTypeWorld, quality);
    // Read after the scene is built, so that the rays of the constructor's own step are not
    // counted.
    const long long before = g_Raycaster->m_SegmentsCast;
    for (auto _ : state)
        g_World->Step();
    state.counters["rays_per_frame"] =
        static_cast<double>(g_Raycaster->m_SegmentsCast - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kParticles);
}

BENCHMARK(BM_EnginePlanes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePlanes)->Unit(benchmark::kMicrosecond);
// The argument is the quality and becomes part of the row's name, such as BM_WorldCollision/1,
// which main uses to look up the time.
BENCHMARK(BM_WorldCollision)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void RegisterClasses()
{
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeParticles();
}
} // namespace

int main(int argc, char** argv)
{
    BenchCameraEngine engine(&RegisterClasses);
    if (!engine.IsReady())
        return 1;
    ParticleWorld world(kDelta);
    g_World = &world;
    // A named local, so it lasts until main returns and covers the ray count as well as the timed
    // rows.
    QualityScope quality(256);
    PlaneRaycaster raycaster;
    raycaster.m_RecordBatches = false;
    g_Raycaster = &raycaster;
    MakeWalls();
    // Built from the same WallPlane results as the bare loop, so rays and plane tests meet the
    // same box.
    for (GameObject* wall : g_Walls)
        raycaster.m_Surfaces.push_back({WallPlane(*wall), wall->GetTransformPtr()->GetInstanceID(),
                                        wall->GetTransformPtr()->GetInstanceID()});

    // The rays each quality casts in one frame, counted outside the timing.
    double rays[2] = {0.0, 0.0};
    // Averages ten frames for each quality, after the frame the BoxScene constructor has already
    // run. The index is the quality, so rays[1] belongs to the row ending in /1.
    for (int q = 0; q < 2; ++q)
    {
        BoxScene scene(kCollisionTypeWorld, q);
        const long long before = raycaster.m_SegmentsCast;
        world.Step(10);
        rays[q] = static_cast<double>(raycaster.m_SegmentsCast - before) / 10.0;
    }

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("ratio particle_planes_10000_six_planes_vs_bare_loop: %.2f (goal: at most 1.5; %.1f us a frame)\n",
                Ratio(reporter.Time("BM_EnginePlanes"), reporter.Time("BM_BarePlanes")),
                reporter.Time("BM_EnginePlanes"));
    std::printf("ratio particle_world_collision_10000_quality1_budget256_vs_quality0: %.3f (goal: at most 0.2; "
                "%.1f us and %.0f rays a frame against %.1f us and %.0f rays)\n",
                Ratio(reporter.Time("BM_WorldCollision/1"), reporter.Time("BM_WorldCollision/0")),
                reporter.Time("BM_WorldCollision/1"), rays[1], reporter.Time("BM_WorldCollision/0"), rays[0]);

    // The walls are plain pointers with no owner to free them, so they go here, while the engine
    // object is still alive.
    for (GameObject* wall : g_Walls)
        renderertest::DestroyGameObjectWithComponents(wall);
    CleanupParticles();
    return 0;
}
