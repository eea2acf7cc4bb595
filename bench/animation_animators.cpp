// Animators against bare loops doing the same work on the same objects,
// measured in the same run: 1, 100 and 1,000 generic characters (20 bones
// under the animator, one position curve triple each, a one-state looping
// controller) updated through the manager's passes against a loop sampling
// the same cubic segments and writing the same local positions; 100
// characters culled by their (absent) renderers against the same 100 seen;
// a parameter set by name against by hash; and one recorder frame against
// a copy of the frame's bytes; the heap calls of updates after bind; and
// the blocks of loading a controller and an avatar.

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/AnimatorManager.h"
#include "Runtime/animation/animator/AvatarPlayback.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/animation/tests/AnimatorTestRig.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include "bench/BenchEngine.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using sarvelsources::HermiteKey;

constexpr int kBones = 20;
constexpr float kStep = 1.0f / 60.0f;

/// The bones' curves: three streamed keys per lane, offset per bone.
animatortest::ClipSource MakeSource()
{
    animatortest::ClipSource source;
    for (int bone = 0; bone < kBones; ++bone)
    {
        const std::string name = "B" + std::to_string(bone);
        source.bindings.push_back(animatortest::TransformCurveBinding(name.c_str(), 1));
        const float b = 0.05f * static_cast<float>(bone);
        source.curves.push_back(animatortest::Bend(b, 1.0f - b, 0.25f + b));
        source.curves.push_back(animatortest::Bend(-b, 0.5f + b, -0.75f));
        source.curves.push_back(animatortest::Bend(1.0f + b, -b, 0.5f * b));
    }
    return source;
}

/// One clip and controller shared by every character.
struct SharedAssets
{
    animatortest::ClipSource source = MakeSource();
    AnimationClip* clip = ProduceObject<AnimationClip>();
    AnimatorController* controller = ProduceObject<AnimatorController>();

    SharedAssets()
    {
        clip->SetName("Move");
        animatortest::FillClip(*clip, source);
        animatortest::FillController(*controller, animatortest::kOneStateController, *clip);
    }
    ~SharedAssets()
    {
        DestroyObjectAndFree(controller);
        DestroyObjectAndFree(clip);
    }
};

SharedAssets& Assets()
{
    static SharedAssets assets;
    return assets;
}

/// The cubic Hermite segment between two keys, searched from the last one.
struct BareCurve
{
    const std::vector<HermiteKey>* keys = nullptr;
    size_t hint = 0;

    float Evaluate(float time)
    {
        const std::vector<HermiteKey>& k = *keys;
        if (time <= k.front().time)
            return k.front().value;
        if (time >= k.back().time)
            return k.back().value;
        if (time < k[hint].time)
            hint = 0;
        while (time >= k[hint + 1].time)
            ++hint;
        const HermiteKey& a = k[hint];
        const HermiteKey& b = k[hint + 1];
        const float span = b.time - a.time;
        const float s = (time - a.time) / span;
        const float s2 = s * s, s3 = s2 * s;
        return a.value * (2 * s3 - 3 * s2 + 1) + a.outSlope * (span * (s3 - 2 * s2 + s)) +
               b.value * (3 * s2 - 2 * s3) + b.inSlope * (span * (s3 - s2));
    }
};

struct Crowd
{
    std::vector<GameObject*> roots;
    std::vector<Animator*> animators;
    std::vector<Transform*> bones;
    std::vector<BareCurve> curves;

    Crowd(int count, int cullingMode)
    {
        SharedAssets& assets = Assets();
        for (int c = 0; c < count; ++c)
        {
            GameObject& root = animationtest::MakeObject("Character", {ClassID(Animator)});
            for (int bone = 0; bone < kBones; ++bone)
            {
                const std::string name = "B" + std::to_string(bone);
                bones.push_back(
                    animationtest::MakeObject(name.c_str(), {}, root.GetTransformPtr()).GetTransformPtr());
            }
            Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
            animator.SetCullingMode(cullingMode);
            animator.SetController(assets.controller);
            roots.push_back(&root);
            animators.push_back(&animator);
            for (const sarvelsources::CurveSource& curve : assets.source.curves)
                curves.push_back(BareCurve{&curve.keys});
        }
    }
    ~Crowd()
    {
        for (GameObject* root : roots)
            animationtest::DestroyHierarchy(*root);
    }

    void Update() { AnimatorManager::UpdateAnimators(animators.data(), animators.size(), kStep, true, true, kStep); }

    /// The same sampling and writes without the animator.
    void BareUpdate(float time)
    {
        // The state loops over the one-second clip.
        const float t = time - static_cast<float>(static_cast<int>(time));
        for (size_t bone = 0; bone < bones.size(); ++bone)
        {
            BareCurve* lanes = &curves[bone * 3];
            bones[bone]->SetLocalPosition(Vector3f(lanes[0].Evaluate(t), lanes[1].Evaluate(t), lanes[2].Evaluate(t)));
        }
    }
};

void BM_AnimatorUpdate(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)), Animator::kCullAlwaysAnimate);
    for (auto _ : state)
        crowd.Update();
}
void BM_AnimatorUpdate_BareLoop(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)), Animator::kCullAlwaysAnimate);
    float time = 0.0f;
    for (auto _ : state)
        crowd.BareUpdate(time += kStep);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorUpdate_BareLoop)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Without renderers a character culled by renderers is never seen.
void BM_AnimatorUpdateCulled(benchmark::State& state)
{
    Crowd crowd(100, Animator::kCullBasedOnRenderers);
    for (auto _ : state)
        crowd.Update();
}
BENCHMARK(BM_AnimatorUpdateCulled)->Unit(benchmark::kMicrosecond);

constexpr int kParameterSets = 1000;
const char* const kParameterName = "Speed";

void BM_SetFloatByName(benchmark::State& state)
{
    Crowd crowd(1, Animator::kCullAlwaysAnimate);
    Animator& animator = *crowd.animators[0];
    const std::string name = kParameterName;
    for (auto _ : state)
        for (int i = 0; i < kParameterSets; ++i)
            benchmark::DoNotOptimize(animator.SetFloat(ComputeCRC32(name), static_cast<float>(i)));
}
void BM_SetFloatByHash(benchmark::State& state)
{
    Crowd crowd(1, Animator::kCullAlwaysAnimate);
    Animator& animator = *crowd.animators[0];
    const uint32_t id = ComputeCRC32(kParameterName);
    for (auto _ : state)
        for (int i = 0; i < kParameterSets; ++i)
            benchmark::DoNotOptimize(animator.SetFloat(id, static_cast<float>(i)));
}
BENCHMARK(BM_SetFloatByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetFloatByHash)->Unit(benchmark::kMicrosecond);

/// A character recording one frame, whose frame is the memory recorded from.
struct RecordedFrame
{
    Crowd crowd{1, Animator::kCullAlwaysAnimate};
    const AvatarPlayback::Frame* frame = nullptr;

    RecordedFrame()
    {
        Animator& animator = *crowd.animators[0];
        crowd.Update();
        animator.StartRecording(0);
        crowd.Update();
        frame = const_cast<AvatarPlayback&>(animator.GetPlayback()).GetFrame(0.0f);
    }
};

void BM_RecorderFrame(benchmark::State& state)
{
    RecordedFrame recorded;
    if (recorded.frame == nullptr)
    {
        state.SkipWithError("no frame was recorded");
        return;
    }
    const auto& memory = *static_cast<const sarvel::AvatarMemory*>(recorded.frame->block);
    AvatarPlayback playback(kMemAnimation);
    playback.Init(AvatarPlayback::kMaxFrameCount);
    // As the animator's pass records it: its memory is one block while recording.
    for (auto _ : state)
        playback.RecordFrame(kStep, memory, recorded.frame->size);
}
void BM_RecorderFrame_Memcpy(benchmark::State& state)
{
    RecordedFrame recorded;
    if (recorded.frame == nullptr)
    {
        state.SkipWithError("no frame was recorded");
        return;
    }
    // Plain copies into a ring of blocks as large as the recorder's, made
    // beforehand, so both touch the same amount of memory.
    const size_t size = recorded.frame->size;
    std::vector<std::unique_ptr<unsigned char[]>> ring(AvatarPlayback::kMaxFrameCount);
    for (std::unique_ptr<unsigned char[]>& block : ring)
        block.reset(new unsigned char[size]);
    size_t slot = 0;
    for (auto _ : state)
    {
        unsigned char* block = ring[slot].get();
        slot = (slot + 1) % ring.size();
        std::memcpy(block, recorded.frame->block, size);
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_RecorderFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RecorderFrame_Memcpy)->Unit(benchmark::kNanosecond);

/// Heap use of 600 frames of 100 bound animators after their first: C heap
/// calls, and the live-block change of the Animation label.
void ReportUpdateHeapCalls()
{
    Crowd crowd(100, Animator::kCullAlwaysAnimate);
    crowd.Update();
    BaseAllocator* animationLabel = GetMemoryManager().GetAllocator(kMemAnimation);
    const int animationBefore = animationLabel->GetAllocationCount();
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    constexpr int kUpdates = 600;
    for (int frame = 0; frame < kUpdates; ++frame)
        crowd.Update();
    benchheap::g_Counting = false;
    std::printf("ratio animator_update_heap_calls_after_bind: %.2f (goal 0; C heap calls per frame of 100 animators "
                "over %d frames, Animation blocks %+d)\n",
                static_cast<double>(benchheap::g_HeapCalls.load()) / kUpdates, kUpdates,
                animationLabel->GetAllocationCount() - animationBefore);
}

dynamic_array<UInt8> StoredForm(Object& object)
{
    dynamic_array<UInt8> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

/// The Animation label's blocks and the C heap calls of loading the stored
/// form into a new object of the class.
template <class T>
void ReportLoad(const char* name, dynamic_array<UInt8> bytes)
{
    T* object = ProduceObject<T>();
    BaseAllocator* animationLabel = GetMemoryManager().GetAllocator(kMemAnimation);
    const int before = animationLabel->GetAllocationCount();
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object->VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
        object->AwakeAfterLoad(kDidLoadFromDisk);
    }
    benchheap::g_Counting = false;
    std::printf("ratio %s_load_animation_blocks: %d (goal 1; %ld C heap calls, %zu stored bytes)\n", name,
                animationLabel->GetAllocationCount() - before, benchheap::g_HeapCalls.load(), bytes.size());
    DestroyObjectAndFree(object);
}

/// Loading the shared controller and a generic avatar of a character.
void ReportLoadBlocks()
{
    ReportLoad<AnimatorController>("animator_controller", StoredForm(*Assets().controller));
    Crowd crowd(1, Animator::kCullAlwaysAnimate);
    Avatar* avatar = ProduceObject<Avatar>();
    const std::string error =
        AvatarBuilder::BuildAvatar(*avatar, *crowd.roots[0], HumanDescription(), AvatarBuilder::kGeneric, 0);
    if (error.empty())
        ReportLoad<Avatar>("avatar", StoredForm(*avatar));
    else
        std::printf("ratio avatar_load_animation_blocks: (not built: %s)\n", error.c_str());
    DestroyObjectAndFree(avatar);
}
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterAnimationTestClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    ManagerSlotTable::ResolveClassIDs();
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
    const Row rows[] = {
        {"animator_update_1_generic_character_vs_bare_loop", "BM_AnimatorUpdate/1", "BM_AnimatorUpdate_BareLoop/1",
         "goal <= 1.50"},
        {"animator_update_100_generic_characters_vs_bare_loop", "BM_AnimatorUpdate/100",
         "BM_AnimatorUpdate_BareLoop/100", "goal <= 1.50"},
        {"animator_update_1000_generic_characters_vs_bare_loop", "BM_AnimatorUpdate/1000",
         "BM_AnimatorUpdate_BareLoop/1000", "goal <= 1.50"},
        {"animator_update_100_culled_vs_100_visible", "BM_AnimatorUpdateCulled", "BM_AnimatorUpdate/100",
         "goal <= 0.35"},
        {"animator_set_float_by_name_vs_by_hash", "BM_SetFloatByName", "BM_SetFloatByHash", "goal <= 1.50"},
        {"animator_recorder_frame_vs_memcpy_of_its_bytes", "BM_RecorderFrame", "BM_RecorderFrame_Memcpy",
         "goal <= 2.00"},
    };
    for (const Row& row : rows)
    {
        const double runtime = reporter.Time(row.runtime), baseline = reporter.Time(row.baseline);
        if (runtime <= 0.0 || baseline <= 0.0)
            continue; // filtered out
        std::printf("ratio %s: %.2f (%s)\n", row.name, Ratio(runtime, baseline), row.goal);
    }
    ReportUpdateHeapCalls();
    ReportLoadBlocks();
    CleanupAnimationTestClasses();
    StopBenchEngine();
    return 0;
}
