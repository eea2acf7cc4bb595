// The sprite toolkit's sprites on the headless shell on OpenGL ES 3 on Mesa,
// the main thread's processor time from a refresh to its presented frame,
// three repetitions, medians. One scene holds 1,000 kit sprites of one
// collection and the same 1,000 quads (atlas cells, places, flips, material)
// as engine sprite renderers of the same atlas; each run shows the first
// 100 or 1,000 of one kind and hides the rest:
// - kit sprites against the sprite renderers (goal: at most 1.2x);
// - kit sprites against the minimal GLES program that writes the same quads
//   into one buffer and draws them with one glDrawElements (goal: at most
//   1.5x; it runs last, on the shell's context, since it leaves the device's
//   state behind);
// - beside them the device's draws of a presented frame, the managed bytes
//   of a steady refresh (goal: 0), and a refresh with no sprite shown, which
//   the raw program has no share of.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/textures/sprite/Sprite.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchRawSprites.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kAtlasSide = 256;
constexpr int kSteadyRefreshes = 60;

std::vector<MeshRenderer*> g_KitSprites;
std::vector<SpriteRenderer*> g_EngineSprites;
Camera* g_Camera = nullptr;

/// count sprites of one kind shown, none of the other.
void Show(bool kit, size_t count)
{
    EnableFirst(g_KitSprites, kit ? count : 0);
    EnableFirst(g_EngineSprites, kit ? 0 : count);
}

void BM_KitSprites(benchmark::State& state)
{
    Show(true, static_cast<size_t>(state.range(0)));
    RunRefreshesUntilPresent();
    RunMainThreadRefreshes(state);
}

void BM_EngineSprites(benchmark::State& state)
{
    Show(false, static_cast<size_t>(state.range(0)));
    RunRefreshesUntilPresent();
    RunMainThreadRefreshes(state);
}

/// The engine sprite renderers' quads, as the raw program draws them.
std::vector<RawSpriteQuad> RawQuadsOf(size_t count)
{
    std::vector<RawSpriteQuad> quads;
    for (size_t i = 0; i < count && i < g_EngineSprites.size(); ++i)
    {
        SpriteRenderer& renderer = *g_EngineSprites[i];
        const Sprite* sprite = renderer.GetSprite();
        const Rectf rect = sprite->GetRect();
        RawSpriteQuad quad{};
        renderer.GetGameObject().QueryComponent<Transform>()->GetLocalToWorldMatrix(quad.world);
        quad.halfWidth = rect.width / sprite->GetPixelsToUnits() / 2;
        quad.halfHeight = rect.height / sprite->GetPixelsToUnits() / 2;
        quad.u0 = rect.x / kAtlasSide;
        quad.v0 = rect.y / kAtlasSide;
        quad.u1 = (rect.x + rect.width) / kAtlasSide;
        quad.v1 = (rect.y + rect.height) / kAtlasSide;
        for (UInt8& channel : quad.tint)
            channel = 255;
        quads.push_back(quad);
    }
    return quads;
}

void BM_RawSprites(benchmark::State& state)
{
    Show(true, 0);
    RunRefreshesUntilPresent();
    RawQuadProgram::EnterRun();
    {
        RawSprites raw(kAtlasSide, RawQuadsOf(static_cast<size_t>(state.range(0))));
        const Matrix4x4f viewProjection = g_Camera->GetWorldToClipMatrix();
        raw.Frame(viewProjection);
        for (auto _ : state)
        {
            const double start = ThreadProcessorSeconds();
            raw.Frame(viewProjection);
            state.SetIterationTime(ThreadProcessorSeconds() - start);
        }
    }
    RawQuadProgram::LeaveRun();
}

/// The refresh with no sprite shown: the loop step, the camera's clear and the present.
void BM_NoSprites(benchmark::State& state)
{
    Show(true, 0);
    RunRefreshesUntilPresent();
    RunMainThreadRefreshes(state);
}

BENCHMARK(BM_NoSprites)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitSprites)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSprites)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSprites)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct Counts
{
    int draws;
    double managedBytes;
};

Counts CountsOf(bool kit, size_t count)
{
    Show(kit, count);
    const int draws = DrawsOfAPresentedFrame();
    return Counts{draws, ManagedBytesPerRefresh(kSteadyRefreshes)};
}
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-sprites2d-batching");
    setenv("VELTO_SCREEN", "480x320@2", 1);
    bool ok = StartBenchShell(VELTO_PIX2D_BATCHING_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        g_KitSprites = NumberedComponents<MeshRenderer>(ClassID(MeshRenderer), "s");
        g_EngineSprites = NumberedComponents<SpriteRenderer>(ClassID(SpriteRenderer), "r");
        std::vector<Object*> cameras;
        Object::FindObjectsOfClass(ClassID(Camera), &cameras, true);
        g_Camera = cameras.empty() ? nullptr : static_cast<Camera*>(cameras[0]);
        ok = g_Camera != nullptr && g_KitSprites.size() == 1000 && g_EngineSprites.size() == 1000;
        if (!ok)
            std::fprintf(stderr, "the scene has %zu kit sprites, %zu sprite renderers and %zu cameras\n",
                         g_KitSprites.size(), g_EngineSprites.size(), cameras.size());
    }
    if (ok)
    {
        std::vector<std::pair<Counts, Counts>> counts;
        for (size_t count : {100, 1000})
            counts.emplace_back(CountsOf(true, count), CountsOf(false, count));

        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double empty = reporter.WallTime("BM_NoSprites/manual_time");
        std::printf("a refresh with no sprite shown (the loop step, clear and present): %.1f us\n", empty);
        for (size_t i = 0; i < counts.size(); ++i)
        {
            const int count = i == 0 ? 100 : 1000;
            const std::string arg = "/" + std::to_string(count) + "/manual_time";
            const double kit = reporter.WallTime("BM_KitSprites" + arg);
            const double engine = reporter.WallTime("BM_EngineSprites" + arg);
            const double raw = reporter.WallTime("BM_RawSprites" + arg);
            const auto& [kitCounts, engineCounts] = counts[i];
            std::printf("ratio kit_sprites_%d_vs_sprite_renderers: %.2f (goal: at most 1.2; %.1f us against %.1f us "
                        "a refresh; draws %d against %d)\n",
                        count, Ratio(kit, engine), kit, engine, kitCounts.draws, engineCounts.draws);
            std::printf("ratio kit_sprites_%d_vs_raw_gl: %.2f (goal: at most 1.5; %.1f us against %.1f us; "
                        "draws %d against 1)\n",
                        count, Ratio(kit, raw), kit, raw, kitCounts.draws);
            std::printf("kit sprites %d: %.1f managed bytes a steady refresh (goal: 0); sprite renderers %.1f\n",
                        count, kitCounts.managedBytes, engineCounts.managedBytes);
        }
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
