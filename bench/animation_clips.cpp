// Curve evaluation and legacy sampling against bare loops doing the same
// Hermite arithmetic on plain arrays, measured in the same run: 1,000 float
// curves at forward and at shuffled times; a legacy component blending 200
// position curves from 10 states (the optimised path) and from 40 (the
// general path) into a 200-transform hierarchy; and the rebind of that
// hierarchy after a clip change, timed and its heap calls counted.

#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/core/math/AnimationCurve.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"

#include "bench/BenchEngine.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// 600 frames at 60 per second cover 10 s, which is also the length of the float curves. The
// two-second clips of the legacy part wrap about five times in the same frames.
constexpr int kFrames = 600;
constexpr float kRate = 60.0f;
// A quarter is exact in binary, so key times such as 39 * 0.25 = 9.75 carry no rounding error.
constexpr float kKeyStep = 0.25f;
constexpr int kFloatCurves = 1000;
constexpr int kChains = 20;
constexpr int kChainLength = 10;
constexpr int kBones = kChains * kChainLength;
constexpr float kClipLength = 2.0f;

/// Keys every quarter second over length with random values and slopes.
template <class T, class Make>
std::vector<TypedKeyframe<T>> MakeKeys(float length, std::mt19937& engine, Make make)
{
    std::vector<TypedKeyframe<T>> keys;
    // The 1e-4 keeps the key at the very end when length comes out a hair short of a multiple of
    // the step: 10 s gives k = 0 to 40, so 41 keys, and 2 s gives 9. The three make calls run in
    // an unspecified order, so another compiler may deal value and slopes differently; both sides
    // of a comparison still share one set of keys.
    for (int k = 0; k * kKeyStep <= length + 1e-4f; ++k)
        keys.emplace_back(k * kKeyStep, make(engine), make(engine), make(engine));
    return keys;
}

float RandomFloat(std::mt19937& engine)
{
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(engine);
}

Vector3f RandomVector(std::mt19937& engine)
{
    return Vector3f(RandomFloat(engine), RandomFloat(engine), RandomFloat(engine));
}

/// The cubic Hermite segment between two keys, the way a bare loop would.
template <class T>
T Hermite(const TypedKeyframe<T>& a, const TypedKeyframe<T>& b, float time)
{
    // The two keys need different times, since the span divides. Slopes are per second while s
    // runs from 0 to 1, hence the factor span on them. Halfway between keys at 0 and 0.25, s is
    // 0.5: each value weighs 0.5, the out slope 0.03125 and the in slope -0.03125.
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    return a.value * (2 * s3 - 3 * s2 + 1) + a.outSlope * (span * (s3 - 2 * s2 + s)) + b.value * (3 * s2 - 2 * s3) +
           b.inSlope * (span * (s3 - s2));
}

/// A bare curve: its keys and the segment found last, searched from there.
template <class T>
struct BareCurve
{
    std::vector<TypedKeyframe<T>> keys;
    // Index of the left key of the segment found last. It stays below keys.size() - 1 once a
    // search has run, so hint + 1 is a valid key.
    size_t hint = 0;

    // Needs at least one key. Times at or outside the ends return the end value and leave hint
    // alone; with a single key one of those two tests catches the time, so the search is not
    // reached.
    T Evaluate(float time)
    {
        if (time <= keys.front().time)
            return keys.front().value;
        if (time >= keys.back().time)
            return keys.back().value;
        // The search only walks forward, so a time before the current segment starts again at the
        // first key. Shuffled times take this branch often and then walk up to 39 segments.
        if (time < keys[hint].time)
            hint = 0;
        // This stops without a bounds check because time is already known to lie before the last
        // key. From hint 0, time 0.6 passes the keys at 0.25 and 0.5 and stops at hint 2, the
        // segment from 0.5 to 0.75.
        while (time >= keys[hint + 1].time)
            ++hint;
        return Hermite(keys[hint], keys[hint + 1], time);
    }
};

// ---- 1,000 float curves

struct FloatCurves
{
    std::vector<AnimationCurve> curves;
    std::vector<BareCurve<float>> bare;
    // The same 600 times are held in two orders, so the forward and shuffled runs do the same
    // evaluations and differ only in how far each search has to move.
    std::vector<float> forward;
    std::vector<float> shuffled;

    FloatCurves()
    {
        std::mt19937 engine(1);
        const float length = kFrames / kRate;
        for (int i = 0; i < kFloatCurves; ++i)
        {
            BareCurve<float> curve{MakeKeys<float>(length, engine, RandomFloat)};
            AnimationCurve engineCurve;
            // Assign has to read the keys here, before the move below empties curve. Entry i of
            // curves and entry i of bare then hold the same keys.
            engineCurve.Assign(curve.keys.data(), curve.keys.data() + curve.keys.size());
            curves.push_back(engineCurve);
            bare.push_back(std::move(curve));
        }
        for (int f = 0; f < kFrames; ++f)
            forward.push_back(static_cast<float>(f) / kRate);
        shuffled = forward;
        std::shuffle(shuffled.begin(), shuffled.end(), engine);
    }
};

FloatCurves& Floats()
{
    // Built on the first call, which comes from a benchmark body and so after main has started the
    // engine. The benchmarks fetch their times from it before entering the timed loop, which keeps
    // the construction out of the measurement.
    static FloatCurves fixture;
    return fixture;
}

// One iteration is 600 times by 1,000 curves, or 600,000 evaluations. The curves are the inner
// loop, so each curve meets the times in the given order while consecutive calls go to different
// curves.
void EvaluateCurves(benchmark::State& state, const std::vector<float>& times)
{
    FloatCurves& fixture = Floats();
    for (auto _ : state)
        for (float time : times)
            for (const AnimationCurve& curve : fixture.curves)
                benchmark::DoNotOptimize(curve.Evaluate(time));
}

// The curves are not const here because Evaluate moves hint, which also survives from one
// iteration to the next. After a forward pass it stands at 39; time 0 returns early, and the next
// time, 1/60, sends it back to 0.
void EvaluateBareCurves(benchmark::State& state, const std::vector<float>& times)
{
    FloatCurves& fixture = Floats();
    for (auto _ : state)
        for (float time : times)
            for (BareCurve<float>& curve : fixture.bare)
                benchmark::DoNotOptimize(curve.Evaluate(time));
}

void BM_CurveEvaluateForward(benchmark::State& state)
{
    EvaluateCurves(state, Floats().forward);
}
void BM_CurveEvaluateForward_BareLoop(benchmark::State& state)
{
    EvaluateBareCurves(state, Floats().forward);
}
void BM_CurveEvaluateShuffled(benchmark::State& state)
{
    EvaluateCurves(state, Floats().shuffled);
}
void BM_CurveEvaluateShuffled_BareLoop(benchmark::State& state)
{
    EvaluateBareCurves(state, Floats().shuffled);
}
BENCHMARK(BM_CurveEvaluateForward);
BENCHMARK(BM_CurveEvaluateForward_BareLoop);
BENCHMARK(BM_CurveEvaluateShuffled);
BENCHMARK(BM_CurveEvaluateShuffled_BareLoop);

// ---- the legacy component

class BenchClock : public GameClockInterface
{
public:
    // The time is constant, so nothing that reads this clock sees time pass between samples; Pose
    // sets the state times itself.
    double GetCurTime() const override { return 0.0; }
};

/// Twenty chains of ten bones under a root with an Animation, and clips
/// that each move every bone along its own position curve.
struct Figure
{
    GameObject* root = nullptr;
    Animation* animation = nullptr;
    // Ordered chain by chain, so link 1 of chain 3 is bone 31. The paths and the inner vectors of
    // bare use the same index.
    std::vector<Transform*> bones;
    std::vector<AnimationClip*> clips;
    /// [clip][bone], the same keys as the clips'.
    std::vector<std::vector<BareCurve<Vector3f>>> bare;

    explicit Figure(int clipCount)
    {
        root = &animationtest::MakeObject("Root", {ClassID(Animation)});
        animation = static_cast<Animation*>(root->FindComponentDerivedFrom(ClassID(Animation)));
        std::vector<std::string> paths;
        for (int chain = 0; chain < kChains; ++chain)
        {
            Transform* parent = root->GetTransformPtr();
            std::string path;
            for (int link = 0; link < kChainLength; ++link)
            {
                const std::string name = "c" + std::to_string(chain) + "_" + std::to_string(link);
                // The path is relative to the root and leaves its name out: link 1 of chain 3 is
                // "c3_0/c3_1". Link 0 gets no leading slash.
                path += (path.empty() ? "" : "/") + name;
                parent = animationtest::MakeObject(name.c_str(), {}, parent).GetTransformPtr();
                bones.push_back(parent);
                paths.push_back(path);
            }
        }
        // Seeding by the clip count gives two figures of the same size the same curves, so the
        // 10-state benchmark and its bare loop blend the same data though each builds its own
        // figure.
        std::mt19937 engine(static_cast<unsigned>(clipCount));
        Animation::Clips list;
        for (int c = 0; c < clipCount; ++c)
        {
            AnimationClip* clip = ProduceObject<AnimationClip>();
            clip->SetName(("clip" + std::to_string(c)).c_str());
            bare.emplace_back();
            for (int b = 0; b < kBones; ++b)
            {
                BareCurve<Vector3f> curve{MakeKeys<Vector3f>(kClipLength, engine, RandomVector)};
                Vector3Curve record;
                record.path = paths[static_cast<size_t>(b)];
                // The record takes its keys before curve is moved into bare, where the bare loop
                // reads them.
                record.curve.Assign(curve.keys.data(), curve.keys.data() + curve.keys.size());
                clip->GetPositionCurves().push_back(record);
                bare.back().push_back(std::move(curve));
            }
            // Called once all 200 curves are in, so the clip is not marked modified again for each
            // curve.
            clip->ClipWasModified();
            clips.push_back(clip);
            list.push_back(clip);
        }
        animation->SetClips(list);
        // Equal weights that add up to 1, such as 0.1 for 10 clips and 0.025 for 40. PoseBare
        // derives the same weight from bare.size().
        const float weight = 1.0f / static_cast<float>(clipCount);
        for (AnimationState* state : animation->GetStates())
        {
            state->SetEnabled(true);
            state->SetWeight(weight);
        }
        // A first sample outside any timed loop does the initial binding, and gives
        // UsedGeneralPathLastSample a sample to report on.
        Pose(0);
    }
    // The hierarchy goes first, so the Animation is gone before the clips it was given are freed.
    ~Figure()
    {
        animationtest::DestroyHierarchy(*root);
        for (AnimationClip* clip : clips)
            DestroyObjectAndFree(clip);
    }
    // Shifts each state by 10 ms so that the states do not all sample the same time, then wraps
    // into the clip. Frame 150 and state 5 give 2.55 s, less one whole clip of 2 s, so 0.55 s. The
    // cast truncates towards zero, so this holds for frames from 0 upwards.
    static float StateTime(int frame, size_t state)
    {
        const float time = static_cast<float>(frame) / kRate + 0.01f * static_cast<float>(state);
        return time - kClipLength * static_cast<float>(static_cast<int>(time / kClipLength));
    }
    void Pose(int frame)
    {
        const Animation::States& states = animation->GetStates();
        for (size_t s = 0; s < states.size(); ++s)
            states[s]->SetTime(StateTime(frame, s));
        animation->Sample();
    }
    void PoseBare(int frame)
    {
        const float weight = 1.0f / static_cast<float>(bare.size());
        // The states are the inner loop so that a bone's position is written once, with its
        // finished sum. The writes go to the same kind of transforms as in the engine's run, so
        // both sides pay for them.
        for (size_t b = 0; b < bones.size(); ++b)
        {
            Vector3f sum(0, 0, 0);
            for (size_t s = 0; s < bare.size(); ++s)
                sum += bare[s][b].Evaluate(StateTime(frame, s)) * weight;
            bones[b]->SetLocalPosition(sum);
        }
    }
};

void SampleLegacy(benchmark::State& state, int clipCount)
{
    Figure figure(clipCount);
    // Guards the meaning of the numbers: if the clip count no longer selects the intended path,
    // the benchmark reports an error and its timed loop runs no iterations.
    if (figure.animation->UsedGeneralPathLastSample() != (clipCount > Animation::kMaxActiveStates))
        state.SkipWithError("the sample took the other path");
    int frame = 0;
    for (auto _ : state)
        figure.Pose(++frame % kFrames);
}

void BM_LegacySample10States(benchmark::State& state)
{
    SampleLegacy(state, 10);
}
void BM_LegacySample10States_BareLoop(benchmark::State& state)
{
    Figure figure(10);
    int frame = 0;
    for (auto _ : state)
        figure.PoseBare(++frame % kFrames);
}
void BM_LegacySample40States(benchmark::State& state)
{
    SampleLegacy(state, 40);
}
BENCHMARK(BM_LegacySample10States);
BENCHMARK(BM_LegacySample10States_BareLoop);
BENCHMARK(BM_LegacySample40States);

// A clip change makes every state rebind: the 200 paths are looked up and
// the bound curves of the 20 clips merged again at the next sample.
void BM_LegacyRebind20Clips(benchmark::State& state)
{
    Figure figure(20);
    int frame = 0;
    for (auto _ : state)
    {
        // One clip is marked per iteration, in turn: clip 0 before frame 1, clip 1 before frame 2,
        // and clip 0 again after 20.
        figure.clips[static_cast<size_t>(frame % 20)]->ClipWasModified();
        figure.Pose(++frame % kFrames);
    }
}
void BM_LegacySample20Clips(benchmark::State& state)
{
    Figure figure(20);
    int frame = 0;
    for (auto _ : state)
        figure.Pose(++frame % kFrames);
}
// This and the next benchmark use one unit because main subtracts their times and prints the
// difference as microseconds.
BENCHMARK(BM_LegacyRebind20Clips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LegacySample20Clips)->Unit(benchmark::kMicrosecond);

/// Heap use of 100 rebinds: C heap calls, and the live-block change of the
/// Animation label and of every label.
void ReportRebindHeapCalls()
{
    Figure figure(20);
    // One rebind before counting starts, so that storage set up by the first one does not show in
    // the figures.
    figure.clips[0]->ClipWasModified();
    figure.Pose(1);
    BaseAllocator* animationLabel = GetMemoryManager().GetAllocator(kMemAnimation);
    const int animationBefore = animationLabel->GetAllocationCount();
    const int before = benchheap::LiveBlocks();
    // Counting is switched on last, after the allocator lookup and the block counts, and off again
    // before printing, so the calls counted come from the loop alone.
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    constexpr int kRebinds = 100;
    for (int frame = 2; frame < 2 + kRebinds; ++frame)
    {
        figure.clips[static_cast<size_t>(frame % 20)]->ClipWasModified();
        figure.Pose(frame);
    }
    benchheap::g_Counting = false;
    const long calls = benchheap::g_HeapCalls.load();
    std::printf("ratio legacy_rebind_200_transforms_20_clips_heap_calls: %.1f (reported; C heap calls per rebind, "
                "live blocks after %d rebinds: Animation %+d, all labels %+d)\n",
                static_cast<double>(calls) / kRebinds, kRebinds, animationLabel->GetAllocationCount() - animationBefore,
                benchheap::LiveBlocks() - before);
}
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterAnimationTestClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    ManagerSlotTable::ResolveClassIDs();
    BenchClock clock;
    // The clock lives on main's stack, so it is unset again before main returns.
    SetGameClock(&clock);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    struct Row
    {
        const char* name;
        const char* runtime;
        const char* baseline;
        const char* goal;
    };
    // The runtime and baseline strings must match the registered function names, since the
    // reporter is asked for times by name.
    const Row rows[] = {
        {"curve_evaluate_1000_curves_forward_vs_bare_hermite_loop", "BM_CurveEvaluateForward",
         "BM_CurveEvaluateForward_BareLoop", "at most 1.20"},
        {"curve_evaluate_1000_curves_shuffled_vs_bare_hermite_loop", "BM_CurveEvaluateShuffled",
         "BM_CurveEvaluateShuffled_BareLoop", "none (reported)"},
        {"legacy_sample_200_curves_10_states_vs_bare_blend_loop", "BM_LegacySample10States",
         "BM_LegacySample10States_BareLoop", "at most 1.50"},
        {"legacy_sample_40_states_vs_10_states", "BM_LegacySample40States", "BM_LegacySample10States", "none (reported)"},
        {"legacy_rebind_and_sample_20_clips_vs_sample", "BM_LegacyRebind20Clips", "BM_LegacySample20Clips",
         "reported"},
    };
    for (const Row& row : rows)
    {
        const double runtime = reporter.Time(row.runtime), baseline = reporter.Time(row.baseline);
        if (runtime <= 0.0 || baseline <= 0.0)
            continue; // filtered out
        PrintRatio(row.name, runtime, baseline, reporter.Unit(row.runtime), row.goal);
    }
    const double rebindAndSample = reporter.Time("BM_LegacyRebind20Clips");
    const double sample = reporter.Time("BM_LegacySample20Clips");
    const double rebind = rebindAndSample - sample;
    // Both measured times are tested, not their difference, which as the gap between two noisy
    // timings may come out near zero or even negative.
    if (rebindAndSample > 0.0 && sample > 0.0)
        std::printf("ratio legacy_rebind_200_transforms_20_clips_us: %.1f (reported; processor time per rebind)\n", rebind);
    // Runs whatever the benchmark filter says, and before the engine is stopped because it builds
    // a figure of its own.
    ReportRebindHeapCalls();
    SetGameClock(nullptr);
    CleanupAnimationTestClasses();
    StopBenchEngine();
    return 0;
}
