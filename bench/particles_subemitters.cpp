// Sub-emitters, processor time, three repetitions, medians: a frame in which
// 1,000 parent particles die and each bursts 10 into its death sub-emitter
// (the bursts recorded by the parent's step, played back after it with
// their catch-up, and the child's 10,000 new particles), against a frame in
// which the child emits the same 10,000 itself (goal: at most 2x). Both
// frames start from an empty child, set up outside the timing.

#include "Runtime/particles/RegisterParticles.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using particletest::MakeParticle;
using particletest::ParticleWorld;
using particletest::SystemObject;

namespace
{
constexpr int kParents = 1000;
constexpr int kBurst = 10;
constexpr float kDelta = 1.0f / 30.0f;

ParticleWorld* g_World = nullptr;

/// Emission of its own only by bursts the parent copies, world space, long lives.
void MakeChild(ParticleSystem& system)
{
    EmissionData& emission = system.GetEmissionModule().GetData();
    emission.rate.SetScalar(0.0f);
    emission.burstCount = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstParticleCount[0] = static_cast<UInt16>(kBurst);
    system.SetSimulationSpace(1);
    system.SetStartLifetime(10.0f);
    system.SetStartSpeed(1.0f);
    system.SetMaxParticles(kParents * kBurst);
}

struct Scene
{
    Scene()
    {
        MakeChild(*child.system);
        parent.system->GetEmissionModule().SetEnabled(false);
        parent.system->SetSimulationSpace(1);
        parent.system->SetMaxParticles(kParents);
        SubModule& sub = parent.system->GetSubModule();
        sub.SetEnabled(true);
        sub.SetReference(kSubEmitterDeath, 0, child.system);
        child.system->Play(false);
        parent.system->Play(false);
    }
    SystemObject parent;
    SystemObject child;
};

void BM_DeathBursts(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.child.system->Clear(false);
        for (int i = 0; i < kParents; ++i)
        {
            ParticleSystemParticle particle =
                MakeParticle(Vector3f(static_cast<float>(i % 40), static_cast<float>(i / 40), 0.0f), 0.001f, 1.0f);
            scene.parent.system->EmitParticle(particle);
        }
        state.ResumeTiming();
        g_World->Step();
    }
    if (scene.child.system->GetParticleCount() != kParents * kBurst)
        state.SkipWithError("the bursts did not all arrive");
    state.SetItemsProcessed(state.iterations() * kParents * kBurst);
}

void BM_DirectEmission(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.child.system->Clear(false);
        state.ResumeTiming();
        scene.child.system->Emit(kParents * kBurst);
        g_World->Step();
    }
    if (scene.child.system->GetParticleCount() != kParents * kBurst)
        state.SkipWithError("the emission did not all arrive");
    state.SetItemsProcessed(state.iterations() * kParents * kBurst);
}

BENCHMARK(BM_DeathBursts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectEmission)->Unit(benchmark::kMicrosecond);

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
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio particle_sub_emitters_1000_deaths_bursting_10_vs_emitting_10000: %.2f (goal: at most 2; "
                "%.1f us against %.1f us)\n",
                Ratio(reporter.Time("BM_DeathBursts"), reporter.Time("BM_DirectEmission")),
                reporter.Time("BM_DeathBursts"), reporter.Time("BM_DirectEmission"));
    CleanupParticles();
    return 0;
}
