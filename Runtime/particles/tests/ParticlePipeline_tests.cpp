// The frame's particle step: what a frame does and does not touch, how a
// long frame is split, the end of a non-looping system, the jobs (the same
// particles on workers as inline, inline when no group can be had, the end
// of the step decided by its flag alone), the closed-form steps and the
// prewarm.

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/particles/system/ParticleGravity.h"
#include "Runtime/particles/system/ParticleSystemManager.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

using particletest::ParticleWorld;
using particletest::SchedulerScope;
using particletest::SystemObject;

namespace
{
template <class T>
bool SameBytes(const dynamic_array<T>& a, const dynamic_array<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool SameParticles(const ParticleSystemParticles& a, const ParticleSystemParticles& b)
{
    return SameBytes(a.position, b.position) && SameBytes(a.velocity, b.velocity) &&
           SameBytes(a.rotation, b.rotation) && SameBytes(a.size, b.size) && SameBytes(a.color, b.color) &&
           SameBytes(a.randomSeed, b.randomSeed) && SameBytes(a.lifetime, b.lifetime);
}

/// Six differently set systems stepped for 30 frames; their particles.
std::vector<ParticleSystemParticles> RunSixSystems()
{
    ParticleWorld world;
    std::vector<std::unique_ptr<SystemObject>> objects;
    for (int i = 0; i < 6; ++i)
    {
        objects.push_back(std::make_unique<SystemObject>());
        ParticleSystem& system = *objects.back()->system;
        system.SetRandomSeed(100 + i);
        system.GetInitialModule().ResetSeed(system.GetReadOnlyState());
        system.GetShapeModule().ResetSeed(system.GetReadOnlyState());
        system.SetEmissionRate(50.0f + 40.0f * i);
        system.SetGravityModifier(0.5f * i);
        system.GetRotationModule().SetEnabled(i % 2 == 0);
        system.GetVelocityModule().SetEnabled(i % 3 == 0);
        system.Play();
    }
    world.Step(30, Vector3f(0.0f, -9.81f, 0.0f));
    std::vector<ParticleSystemParticles> result(6);
    for (int i = 0; i < 6; ++i)
    {
        const ParticleSystemParticles& own = objects[i]->system->GetParticles();
        result[i].array_resize(own.array_size());
        result[i].CopyFromArrayAt(own, 0, false, false);
    }
    return result;
}
} // namespace

TEST(ParticlePipeline, AFrameBelowATenThousandthOfASecondTouchesNothing)
{
    ParticleWorld world;
    SystemObject object;
    object.system->Play();
    world.Step(3);
    const int count = object.system->GetParticleCount();
    const float t = object.system->GetTime();
    world.SetDelta(0.00005f);
    world.Step(5);
    EXPECT_EQ(object.system->GetParticleCount(), count);
    EXPECT_FLOAT_EQ(object.system->GetTime(), t);
}

TEST(ParticlePipeline, SpeedZeroNeitherAgesNorEmitsNorMovesTheBounds)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    system.Play();
    world.Step(3);
    system.SetPlaybackSpeed(0.0f);
    const int count = system.GetParticleCount();
    system.GetState().minBounds = Vector3f(-123.0f, 0.0f, 0.0f);
    world.Step(5);
    EXPECT_EQ(system.GetParticleCount(), count);
    EXPECT_FLOAT_EQ(system.GetState().minBounds.x, -123.0f);
}

TEST(ParticlePipeline, LongFramesAreSplitIntoEqualSteps)
{
    ParticleWorld world;
    SystemObject object;
    const ParticleSystem& system = *object.system;
    EXPECT_FLOAT_EQ(system.GetTimeStep(0.1f, false), 0.025f) << "four steps of 0.025";
    EXPECT_FLOAT_EQ(system.GetTimeStep(0.02f, false), 0.02f);
    world.Time().SetFixedTimestep(0.01f);
    EXPECT_FLOAT_EQ(system.GetTimeStep(0.1f, true), 0.01f);
}

TEST(ParticlePipeline, AHugeStepGrowsPastTheSubStepCapAndWarnsOnce)
{
    ParticleWorld world;
    SystemObject object("fountain");
    ParticleSystem& system = *object.system;
    LogCapture capture;
    EXPECT_FLOAT_EQ(system.GetTimeStep(1e9f, true), 5e5f);
    // A few particles keep the 2,000 steps of each update quick.
    system.SetMaxParticles(4);
    system.Play();
    system.SetPlaybackSpeed(1e9f);
    world.Step(2);
    EXPECT_EQ(capture.Count("more than 2000 steps"), 1);
    EXPECT_EQ(capture.Count("fountain"), 1);
    // Simulate without restart takes the same cap.
    system.Simulate(1e9f, false);
    EXPECT_TRUE(system.IsPaused());
}

TEST(ParticlePipeline, ANonLoopingSystemStopsEmittingAtItsEndAndLeavesWithItsLastParticle)
{
    ParticleWorld world(0.05f);
    SystemObject object;
    ParticleSystem& system = *object.system;
    system.SetLoop(false);
    system.GetReadOnlyState().lengthInSec = 2.0f;
    system.SetStartLifetime(0.5f);
    system.Play();
    world.Step(42);
    EXPECT_FLOAT_EQ(system.GetTime(), 2.0f);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.IsPlaying()) << "its particles still live";
    world.Step(12);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.GetManagerIndex(), -1);
}

TEST(ParticlePipeline, EmissionStopsAtTheMaximum)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    system.SetEmissionRate(60000.0f);
    system.SetMaxParticles(1000);
    system.Play();
    for (int i = 0; i < 10; ++i)
    {
        world.Step();
        EXPECT_LE(system.GetParticleCount(), 1000);
    }
    EXPECT_EQ(system.GetParticleCount(), 1000);
}

TEST(ParticlePipeline, ClosedFormStepsRemakeTheParticlesOfTheirBatchesInsteadOfAddingToThem)
{
    struct Case
    {
        float rate;
        int maxParticles;
    };
    // All emitted particles alive, and an emission far past the maximum.
    const Case cases[] = {{100.0f, 1000}, {60000.0f, 1000}};
    ParticleWorld world;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        SystemObject object;
        ParticleSystem& system = *object.system;
        system.SetEmissionRate(c.rate);
        system.SetStartLifetime(5.0f);
        system.SetMaxParticles(c.maxParticles);
        system.RecomputeSupportsProcedural();
        system.Play();
        ASSERT_TRUE(system.SupportsProcedural());
        for (int step = 0; step < 3; ++step)
            ParticleSystem::SimulateStep(system, 0.1f, true, true, 0, Vector3f(0.0f, 0.0f, 0.0f));
        size_t emitted = 0;
        for (const ProceduralEmissionBatch& batch : system.GetState().proceduralBatches)
            emitted += static_cast<size_t>(batch.count);
        EXPECT_GT(emitted, 0u);
        EXPECT_EQ(static_cast<size_t>(system.GetParticleCount()), emitted) << "each batch's particles once";
        EXPECT_LE(system.GetParticleCount(), c.maxParticles);
    }
}

TEST(ParticlePipeline, BurstParticlesStartAtTheStepsEndContinuousOnesAreSpreadOverIt)
{
    ParticleWorld world(0.03f);
    SystemObject object;
    ParticleSystem& system = *object.system;
    EmissionData& emission = system.GetEmissionModule().GetData();
    emission.burstCount = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstParticleCount[0] = 4;
    system.SetEmissionRate(300.0f);
    system.SetStartLifetime(1.0f);
    system.Play();
    world.Step();
    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(particles.array_size(), 13u) << "9 continuous and 4 burst particles";
    std::vector<float> continuous;
    for (size_t i = 0; i < 9; ++i)
        continuous.push_back(particles.lifetime[i]);
    for (size_t i = 9; i < 13; ++i)
        EXPECT_FLOAT_EQ(particles.lifetime[i], 1.0f) << "a burst particle is not aged";
    for (size_t i = 1; i < continuous.size(); ++i)
        EXPECT_LT(continuous[i], continuous[i - 1]) << "each continuous particle is older than the one before";
}

TEST(ParticlePipeline, GravityIsTakenForTheStepAndScaledByTheModifier)
{
    ParticleWorld world(0.02f);
    SystemObject object;
    ParticleSystem& system = *object.system;
    system.SetStartSpeed(0.0f);
    system.SetGravityModifier(2.0f);
    system.Emit(1);
    world.Step(50, Vector3f(0.0f, -5.0f, 0.0f));
    ASSERT_EQ(system.GetParticleCount(), 1);
    EXPECT_NEAR(system.GetParticles().velocity[0].y, -10.0f, 1e-3f);
}

TEST(ParticlePipeline, AnInactiveSystemLeavesTheListWithoutSkippingTheOneTakingItsSlot)
{
    ParticleWorld world;
    SystemObject a("a"), b("b"), c("c");
    a.system->Play();
    b.system->Play();
    c.system->Play();
    // Listed while inactive (deactivation itself unlists it).
    a.gameObject->SetActive(false);
    ASSERT_EQ(a.system->GetManagerIndex(), -1);
    a.system->AddToManager();
    ASSERT_EQ(a.system->GetManagerIndex(), 2);
    // Move it to the front: the one after it must still be stepped.
    b.system->Pause();
    c.system->Pause();
    b.system->Play();
    c.system->Play();
    ASSERT_EQ(a.system->GetManagerIndex(), 0);
    world.Step();
    EXPECT_EQ(a.system->GetManagerIndex(), -1);
    EXPECT_GT(c.system->GetTime(), 0.0f) << "the last system moved into the freed slot and was stepped";
    EXPECT_GT(b.system->GetTime(), 0.0f);
}

TEST(ParticlePipeline, WorkersGiveTheSameParticlesAsTheMainThread)
{
    const std::vector<ParticleSystemParticles> inline_ = RunSixSystems();
    std::vector<ParticleSystemParticles> threaded;
    {
        SchedulerScope scheduler(3);
        threaded = RunSixSystems();
    }
    ASSERT_EQ(inline_.size(), threaded.size());
    for (size_t i = 0; i < inline_.size(); ++i)
    {
        EXPECT_GT(inline_[i].array_size(), 0u);
        EXPECT_TRUE(SameParticles(inline_[i], threaded[i])) << "system " << i;
    }
}

TEST(ParticlePipeline, WithoutAFreeJobGroupTheJobsRunInline)
{
    const std::vector<ParticleSystemParticles> expected = RunSixSystems();
    SchedulerScope scheduler(2);
    JobScheduler& jobs = GetJobScheduler();
    std::vector<JobGroupID> taken;
    for (int i = 0; i < jobs.GetGroupCount(); ++i)
        taken.push_back(jobs.OpenGroup(0));
    std::vector<ParticleSystemParticles> result;
    {
        LogCapture capture;
        result = RunSixSystems();
        EXPECT_GT(capture.Count("too many job groups"), 0);
    }
    for (JobGroupID group : taken)
        jobs.FinishGroup(group);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(SameParticles(expected[i], result[i])) << "system " << i;
}

TEST(ParticlePipeline, SyncJobsEndsTheStepEvenWhenTheDeltaChangedMeanwhile)
{
    SchedulerScope scheduler(2);
    ParticleWorld world;
    SystemObject object;
    object.system->Play();
    ParticleSystem::BeginUpdateAll(Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(GetParticleSystemManager().jobsInFlight);
    // A script changes the frame's delta between the start of the jobs and their end.
    world.SetDelta(0.0f);
    ParticleSystem::SyncJobs();
    EXPECT_FALSE(GetParticleSystemManager().jobsInFlight);
    EXPECT_GT(object.system->GetParticleCount(), 0);
    EXPECT_GT(object.renderer->GetLocalAABB().GetExtent().x, 0.0f) << "the step's end handed the bounds on";
    EXPECT_EQ(object.system->GetState().subEmitterCommands, nullptr) << "the step's scratch memory is freed";
    ParticleSystem::EndUpdateAll();
}

TEST(ParticlePipeline, APrewarmedLoopStartsWithAFullCycleOfParticles)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    system.GetReadOnlyState().prewarm = true;
    system.GetReadOnlyState().lengthInSec = 5.0f;
    system.SetStartLifetime(3.0f);
    system.SetEmissionRate(10.0f);
    system.Play();
    EXPECT_FLOAT_EQ(system.GetTime(), 0.0f);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_NEAR(system.GetParticleCount(), 30, 1);
    float youngest = 3.0f, oldest = 0.0f;
    const ParticleSystemParticles& particles = system.GetParticles();
    for (size_t i = 0; i < particles.array_size(); ++i)
    {
        const float age = particles.startLifetime[i] - particles.lifetime[i];
        youngest = std::min(youngest, age);
        oldest = std::max(oldest, age);
    }
    EXPECT_LT(youngest, 0.2f);
    EXPECT_GT(oldest, 2.8f);
}

TEST(ParticlePipeline, APrewarmTooLongForFloatsReportsAndEndsTheSystem)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    system.GetReadOnlyState().prewarm = true;
    MinMaxCurve& lifetime = system.GetInitialModule().GetLifeTimeCurve();
    lifetime.GetMaxCurve().Assign(nullptr, nullptr);
    lifetime.GetMaxCurve().AddKey(Keyframe(0.0f, 100.0f, 0.0f, 0.0f));
    lifetime.GetMaxCurve().AddKey(Keyframe(1.0f, 100.0f, 0.0f, 0.0f));
    lifetime.SetState(kMinMaxCurve);
    lifetime.SetScalar(100000.0f);
    LogCapture capture;
    system.Play();
    EXPECT_EQ(capture.Count("Precision issue while prewarming particle system"), 1);
    EXPECT_EQ(system.GetParticleCount(), 0);
    world.Step();
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_EQ(system.GetManagerIndex(), -1) << "it ends at the end of the frame";
}

namespace
{
class FixedGravityPhysics : public IPhysics
{
public:
    void SetRigidbodyState(Object&, const RigidbodyStateRecord&) override {}
    void GetRigidbodyState(Object&, RigidbodyStateRecord&) override {}
    Vector3f GetRigidbodyVelocity(Object&) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    Vector3f GetGravity() override { return Vector3f(0.0f, -3.5f, 1.0f); }
    void* CreateMeshFromStream(bool, const void*) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void SetCapsuleColliderHeight(Object&, float) override {}
    void* ConvertContactToCollision(const void*) override { return nullptr; }
    int GetColliderMaterial(Object&) override { return 0; }
    int GetMeshColliderMesh(Object&) override { return 0; }
    bool CookMesh(Object&, bool, const Matrix4x4f&, int, void*) override { return false; }
    void* CookAndCreateMesh(Object&, bool, const Matrix4x4f&, int) override { return nullptr; }
    void* CookMeshToStream(Object&, bool) override { return nullptr; }
    void ReleaseStream(void*) override {}
    void ReleaseHeightField(void*) override {}
    void* CreateHeightField(const void*) override { return nullptr; }
    bool ReloadHeightField(void*, const HeightFieldDescription&) override { return false; }
    bool ReplaceHeightFieldSamples(void*, int, int, int, int, const std::uint32_t*, int) override { return false; }
    void UpdateSkinnedCloth(Object&, const void*, const void*, const void*, int) override {}
};
} // namespace

TEST(ParticlePipeline, GravityIsThePhysicsModulesAndNoneWithoutOne)
{
    SetIPhysics(nullptr);
    EXPECT_EQ(QueryPhysicsGravity(), Vector3f(0.0f, 0.0f, 0.0f));
    FixedGravityPhysics physics;
    SetIPhysics(&physics);
    EXPECT_EQ(QueryPhysicsGravity(), Vector3f(0.0f, -3.5f, 1.0f));
    SetIPhysics(nullptr);
}

TEST(ParticlePipeline, AHugeSimulateKeepsTheParticlesThatOutliveItsGrownStepsAndStartsNoOthers)
{
    // 2.1e9 seconds are 2,000 grown steps of a million seconds each: a step
    // used to start the whole particle limit only to kill nearly all of it.
    struct Case
    {
        float rate;
        int limit;
        float lifetime;
        size_t alive;
    };
    const Case cases[] = {
        {10.0f, 1000, 5.0f, 51},    // the last five seconds' births
        {1000.0f, 1000, 0.2f, 201}, // a fifth of a second's
        {1000.0f, 50, 5.0f, 50},    // the limit
        {1000.0f, 100000, 5.0f, 5001},
    };
    for (const Case& c : cases)
    {
        ParticleWorld world;
        SystemObject object;
        ParticleSystem& system = *object.system;
        system.SetEmissionRate(c.rate);
        system.SetMaxParticles(c.limit);
        system.SetStartLifetime(c.lifetime);
        system.GetReadOnlyState().lengthInSec = 7.0f;
        system.Play();
        const std::clock_t before = std::clock();
        system.Simulate(2.147484e9f, false);
        const double milliseconds = 1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
        const ParticleSystemParticles& particles = system.GetParticles();
        ASSERT_EQ(particles.array_size(), c.alive) << c.rate << " a second, limit " << c.limit;
        for (size_t i = 0; i < particles.array_size(); ++i)
            ASSERT_TRUE(particles.lifetime[i] >= 0.0f && particles.lifetime[i] <= c.lifetime);
        EXPECT_LT(milliseconds, 100.0) << c.rate << " a second, limit " << c.limit;
    }
}
