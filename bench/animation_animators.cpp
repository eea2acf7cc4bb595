// Animators against bare loops doing the same work on the same objects,
// measured in the same run: 1, 100 and 1,000 generic characters (20 bones
// under the animator, one position curve triple each, a one-state looping
// controller) updated through the manager's passes against a loop sampling
// the same cubic segments and writing the same local positions; 100
// characters culled by their (absent) renderers against the same 100 seen;
// a parameter set by name against by hash; and one recorder frame against
// a copy of the frame's bytes; 100 humanoids (24 mapped bones, the body
// root and every mapped bone's muscles on curves) updated through the passes against a loop
// sampling the same curves, turning the muscles into the bones' rotations,
// sharing the limbs' twist along them and writing them (with a check that
// both sides give the same rotations); the skin-matrices job over a 60-bone skeleton pose
// against a bare TRS-and-multiply loop; a 2D freeform directional blend
// tree of 8 clips (20 bones: 60 streamed position and 60 dense scale curves
// each) for 100 characters against a loop computing the same weights,
// cubic segments, weighted sums of positions and weighted products of
// scales' powers (the runtime's scale blend) and writing the same
// transforms; the
// heap calls of updates after
// bind; and the blocks of loading a controller and an avatar.

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/AnimatorManager.h"
#include "Runtime/animation/animator/AvatarPlayback.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/animation/sarvel/human/HumanTwist.h"
#include "Runtime/animation/sarvel/names/NameID.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/tests/AnimatorTestRig.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/skinned/AnimatorSkinning.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include "bench/BenchEngine.h"
#include "bench/BenchFreeform.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using sarvelsources::HermiteKey;

// Used by the curve builders and by both generic crowds, which step through flat lane arrays in
// strides of kBones * 3, so they must agree on it. The bones are named "B0" to "B19".
constexpr int kBones = 20;
// The animators and the bare loops advance by this same fixed step, so a run's work does not
// depend on how fast the machine is, and both sides can be compared at the same clip time.
constexpr float kStep = 1.0f / 60.0f;

/// The bones' curves: three streamed keys per lane, offset per bone.
animatortest::ClipSource MakeSource()
{
    // One binding per bone is followed by its x, y and z curves, so bone b's lanes start at curve
    // b * 3. Crowd::BareUpdate indexes by that order. For bone 4, b is 0.2 and the x lane is
    // Bend(0.2, 0.8, 0.45).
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
    // BareCurve keeps pointers to the key vectors in here, so the source must stay alive and
    // unchanged while a crowd exists.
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
        // The controller was filled from the clip, so it goes before the clip does.
        DestroyObjectAndFree(controller);
        DestroyObjectAndFree(clip);
    }
};

SharedAssets& Assets()
{
    // Built on the first call and not at program start, because ProduceObject needs the engine
    // core and the class registration that main sets up first.
    static SharedAssets assets;
    return assets;
}

/// The cubic Hermite segment between two keys, searched from the last one.
struct BareCurve
{
    // Borrowed from a shared clip source. The keys must be in ascending time order and there must
    // be at least one.
    const std::vector<HermiteKey>* keys = nullptr;
    // Index of the segment used last. Each character has its own curves and so its own hints, and
    // steady playback seldom has to search.
    size_t hint = 0;

    // Holds the first or last value outside the keys and otherwise blends the two keys around the
    // time. With keys at 0, 0.4 and 1 second, a time of 0.7 lands in the second segment at s = 0.3
    // / 0.6 = 0.5.
    float Evaluate(float time)
    {
        const std::vector<HermiteKey>& k = *keys;
        if (time <= k.front().time)
            return k.front().value;
        if (time >= k.back().time)
            return k.back().value;
        // Time has gone backwards, as it does when the clip loops, so the search restarts from the
        // first segment.
        if (time < k[hint].time)
            hint = 0;
        // This stops before the end of the array because the time is already known to lie before
        // the last key. It also steps over keys that share a time, so the span below is above
        // zero.
        while (time >= k[hint + 1].time)
            ++hint;
        const HermiteKey& a = k[hint];
        const HermiteKey& b = k[hint + 1];
        const float span = b.time - a.time;
        const float s = (time - a.time) / span;
        const float s2 = s * s, s3 = s2 * s;
        // The slopes are per second, so they are scaled by the span to match s, which runs from 0
        // to 1. At s = 0.5 the two values weigh 0.5 each and the slopes weigh 0.125 and -0.125
        // times the span.
        return a.value * (2 * s3 - 3 * s2 + 1) + a.outSlope * (span * (s3 - 2 * s2 + s)) +
               b.value * (3 * s2 - 2 * s3) + b.inSlope * (span * (s3 - s2));
    }
};

/// The characters of a row: their roots and animators, the bones the bare
/// loops write and the curves they sample; all destroyed with the crowd.
struct CrowdBase
{
    // The bones and curves are flat arrays, character after character with a fixed stride, so a
    // character's share is found by multiplying its index. The derived crowds fill them in that
    // order.
    std::vector<GameObject*> roots;
    std::vector<Animator*> animators;
    std::vector<Transform*> bones;
    std::vector<BareCurve> curves;

    CrowdBase() = default;
    // A copy would hold the same roots, and its destructor would destroy them a second time.
    CrowdBase(const CrowdBase&) = delete;
    CrowdBase& operator=(const CrowdBase&) = delete;
    ~CrowdBase()
    {
        // Only the roots are destroyed here. The animators are components of the roots and the
        // bones are their descendants, so those pointers do not own anything.
        for (GameObject* root : roots)
            animationtest::DestroyHierarchy(*root);
    }

    void Update() { AnimatorManager::UpdateAnimators(animators.data(), animators.size(), kStep, true, true, kStep); }
    /// Frames of the agreement checks: 22 falls on a sample of 30-a-second
    /// dense curves, which the runtime interpolates linearly between
    /// samples where the bare loops evaluate the cubic.
    static constexpr int kAgreementFrames = 22;
    void RunAgreementFrames()
    {
        // 22 steps of 1/60 second reach 22/60 = 11/30, which is exactly sample 11 of a 30-a-second
        // curve. The agreement checks evaluate the bare loop at this same time, so this must run
        // once, on a crowd that has not been updated yet.
        for (int frame = 0; frame < kAgreementFrames; ++frame)
            Update();
    }
};

// Generic characters that all play the shared one-state controller, with enough kept beside them
// for BareUpdate to write the same bones without the animators.
struct Crowd : CrowdBase
{
    Crowd(int count, int cullingMode)
    {
        SharedAssets& assets = Assets();
        for (int c = 0; c < count; ++c)
        {
            GameObject& root = animationtest::MakeObject("Character", {ClassID(Animator)});
            for (int bone = 0; bone < kBones; ++bone)
            {
                // The names must match those in MakeSource, since the clip's curves are bound to
                // transforms by name. The bones are created in binding order, so one index serves
                // both a bone and its three lanes.
                const std::string name = "B" + std::to_string(bone);
                bones.push_back(
                    animationtest::MakeObject(name.c_str(), {}, root.GetTransformPtr()).GetTransformPtr());
            }
            Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
            animator.SetCullingMode(cullingMode);
            animator.SetController(assets.controller);
            roots.push_back(&root);
            animators.push_back(&animator);
            // The keys are shared and only the hints are per character. This adds 60 curves for
            // each character's 20 bones, which keeps the ratio of three curves to a bone over the
            // whole crowd.
            for (const sarvelsources::CurveSource& curve : assets.source.curves)
                curves.push_back(BareCurve{&curve.keys});
        }
    }
    /// The same sampling and writes without the animator.
    void BareUpdate(float time)
    {
        // The state loops over the one-second clip.
        const float t = time - static_cast<float>(static_cast<int>(time));
        // The index runs over the whole crowd. Bone 5 of character 2 is bones[45], and its lanes
        // start at curves[135], which is 2 * 60 + 15.
        for (size_t bone = 0; bone < bones.size(); ++bone)
        {
            BareCurve* lanes = &curves[bone * 3];
            bones[bone]->SetLocalPosition(Vector3f(lanes[0].Evaluate(t), lanes[1].Evaluate(t), lanes[2].Evaluate(t)));
        }
    }
};

void BM_AnimatorUpdate(benchmark::State& state)
{
    // The crowd is built before the timed loop and destroyed after it, so neither cost is
    // measured.
    Crowd crowd(static_cast<int>(state.range(0)), Animator::kCullAlwaysAnimate);
    for (auto _ : state)
        crowd.Update();
}
void BM_AnimatorUpdate_BareLoop(benchmark::State& state)
{
    // This is the same crowd as in BM_AnimatorUpdate, animators included but not updated, so both
    // loops write to transforms laid out alike.
    Crowd crowd(static_cast<int>(state.range(0)), Animator::kCullAlwaysAnimate);
    float time = 0.0f;
    for (auto _ : state)
        crowd.BareUpdate(time += kStep);
}
// The argument becomes part of the benchmark's name, such as "BM_AnimatorUpdate/100". The rows in
// main look times up by these names, so a change here has to be made there too.
BENCHMARK(BM_AnimatorUpdate)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorUpdate_BareLoop)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Without renderers a character culled by renderers is never seen.
void BM_AnimatorUpdateCulled(benchmark::State& state)
{
    // The count of 100 has to match BM_AnimatorUpdate/100, which main uses as the baseline for
    // this one.
    Crowd crowd(100, Animator::kCullBasedOnRenderers);
    for (auto _ : state)
        crowd.Update();
}
BENCHMARK(BM_AnimatorUpdateCulled)->Unit(benchmark::kMicrosecond);

// One iteration makes this many calls, so the reported time is for 1000 sets and not for one. The
// ratio between the two benchmarks is not affected.
constexpr int kParameterSets = 1000;
const char* const kParameterName = "Speed";

void BM_SetFloatByName(benchmark::State& state)
{
    Crowd crowd(1, Animator::kCullAlwaysAnimate);
    Animator& animator = *crowd.animators[0];
    // Built outside the loop so that making the string is not timed. What is timed on top of the
    // by-hash version is the hashing of the name on each call.
    const std::string name = kParameterName;
    for (auto _ : state)
        for (int i = 0; i < kParameterSets; ++i)
            benchmark::DoNotOptimize(animator.SetFloat(ComputeCRC32(name), static_cast<float>(i)));
}
void BM_SetFloatByHash(benchmark::State& state)
{
    Crowd crowd(1, Animator::kCullAlwaysAnimate);
    Animator& animator = *crowd.animators[0];
    // Hashed once, before the timing starts.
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
    // The frame below belongs to this crowd's animator, so it is valid only while the crowd lives.
    Crowd crowd{1, Animator::kCullAlwaysAnimate};
    // Stays null when the recorder returned no frame. Both recorder benchmarks test it before they
    // read its block or size.
    const AvatarPlayback::Frame* frame = nullptr;

    RecordedFrame()
    {
        Animator& animator = *crowd.animators[0];
        // The first update runs before recording starts, so the recorded frame comes from an
        // animator that has already been set up and evaluated. The second update is the one that
        // gets recorded.
        crowd.Update();
        animator.StartRecording(0);
        crowd.Update();
        // GetPlayback gives a const reference while GetFrame needs a mutable one, hence the cast.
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
    // Refers straight into the recorded frame's block, so `recorded` has to outlive the timed
    // loop.
    const auto& memory = *static_cast<const sarvel::AvatarMemory*>(recorded.frame->block);
    // A separate recorder is used, so the frames recorded here go into its own ring and leave the
    // source frame in the animator's playback alone.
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
    // One block per frame the recorder can hold. Copying into a single block instead would keep
    // hitting the same cached memory and make the baseline look cheaper.
    std::vector<std::unique_ptr<unsigned char[]>> ring(AvatarPlayback::kMaxFrameCount);
    for (std::unique_ptr<unsigned char[]>& block : ring)
        block.reset(new unsigned char[size]);
    size_t slot = 0;
    for (auto _ : state)
    {
        unsigned char* block = ring[slot].get();
        // Wraps to the first block after the last, so the oldest copy is overwritten.
        slot = (slot + 1) % ring.size();
        std::memcpy(block, recorded.frame->block, size);
        // Makes the destination visible to the optimiser, which could otherwise drop a copy that
        // nothing reads.
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_RecorderFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RecorderFrame_Memcpy)->Unit(benchmark::kNanosecond);

/// Heap use of 600 frames of 100 bound animators after their first: C heap
/// calls, and the live-block change of the Animation label.
// --- Humanoids ---------------------------------------------------------

/// The test humanoid (24 bones in its T-pose) under a root of the name.
GameObject& MakeHumanoid(const char* name, const nlohmann::json& nodes)
{
    GameObject& root = animationtest::MakeObject(name, {ClassID(Animator)});
    std::vector<Transform*> made;
    for (const nlohmann::json& node : nodes)
    {
        // An index into the nodes made so far, so the file must list a parent before its children.
        // A negative index marks a top node, which goes directly under the root.
        const int parent = node.at("parent").get<int>();
        Transform* above = parent < 0 ? root.GetTransformPtr() : made[static_cast<size_t>(parent)];
        Transform& bone =
            *animationtest::MakeObject(node.at("name").get<std::string>().c_str(), {}, above).GetTransformPtr();
        const nlohmann::json& t = node.at("t");
        // The four numbers of "q" are handed on in the order in which they are stored, x, y, z and
        // then w.
        const nlohmann::json& q = node.at("q");
        bone.SetLocalPosition(Vector3f(t[0].get<float>(), t[1].get<float>(), t[2].get<float>()));
        bone.SetLocalRotation(Quaternionf(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()));
        made.push_back(&bone);
    }
    return root;
}

/// Body root slots 7-13, then muscle m in slot 42 + m for every muscle of a
/// mapped body bone.
constexpr int kRootSlot = 7;
constexpr int kMuscleSlot = 42;

// Builds a human avatar from the JSON skeleton and a looping clip that drives the muscles.
// Construction stops at the first failure and leaves the reason in `error`. The clip and
// controller are then still empty, so users must test `error` before they make a HumanCrowd.
struct HumanAssets
{
    // Kept after construction because HumanCrowd makes each character's bones from the same nodes.
    nlohmann::json nodes;
    GameObject* model = nullptr;
    Avatar* avatar = ProduceObject<Avatar>();
    AnimationClip* clip = ProduceObject<AnimationClip>();
    AnimatorController* controller = ProduceObject<AnimatorController>();
    // The body root's seven curves come first and then one per muscle, so curve c drives muscles[c
    // - 7] for c of 7 and above.
    std::vector<sarvelsources::CurveSource> curves;
    /// The muscle each curve past the root's seven drives.
    std::vector<int> muscles;
    // Empty means that everything here was built and can be used.
    std::string error;

    HumanAssets()
    {
        std::ifstream in(std::string(VELTO_SARVEL_SOURCES) + "/skeleton-humanoid.json");
        if (!in)
        {
            error = "no skeleton-humanoid.json";
            return;
        }
        nodes = nlohmann::json::parse(in).at("nodes");
        model = &MakeHumanoid("Model", nodes);
        HumanDescription description;
        for (const nlohmann::json& node : nodes)
        {
            HumanBoneDescription bone;
            // Each node is mapped to the human bone of the same name, so the file has to name its
            // nodes as the human bones are named.
            bone.boneName = bone.humanName = node.at("name").get<std::string>();
            description.human.push_back(bone);
        }
        error = AvatarBuilder::BuildAvatar(*avatar, *model, description, AvatarBuilder::kHuman,
                                           AvatarBuilder::kUseLocalPose);
        if (!error.empty())
            return;
        using sarvelsources::CurveKind;
        // Body position (0, 1, 0) followed by the identity rotation (0, 0, 0, 1). The curves are
        // flat lines, so the body stays in place while the muscles move.
        const float root[7] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        for (float value : root)
            curves.push_back(animatortest::Line(CurveKind::kStreamed, value, value));
        // Bone 0 is left out here, as it is in HumanCrowd's bones and nodes.
        for (int bone = 1; bone < sarvel::kHumanBoneCount; ++bone)
            for (int axis = 0; axis < 3; ++axis)
            {
                // Negative when the bone has no muscle on this axis. Such an axis gets no curve,
                // and BareUpdate feeds it zero.
                const int muscle = sarvel::MuscleFromBone(bone, axis);
                if (muscle < 0)
                    continue;
                // Gives every muscle its own curve. For muscle 10, a is 0.2 and the curve is
                // Bend(-0.2, 0.3, 0.1).
                const float a = 0.02f * static_cast<float>(muscle);
                curves.push_back(animatortest::Bend(a - 0.4f, 0.5f - a, 0.1f));
                // Pushed together with the curve, which keeps the two vectors in step.
                muscles.push_back(muscle);
            }
        sarvel::memory::ChainedAllocator scratch(1 << 16);
        sarvel::ClipMuscleConstant* muscle = sarvelsources::BuildClip(curves, 0.0f, 1.0f, 30.0f, scratch);
        // The bare loop wraps its time at one second, so the clip has to loop as well.
        muscle->m_LoopTime = true;
        AnimationClipBindingConstant bindings;
        for (size_t c = 0; c < curves.size(); ++c)
        {
            // Curve 3 goes to slot 10, as the first of the root's four rotation values. Curve 7
            // goes to slot 42 plus the first listed muscle.
            const int slot = c < 7 ? kRootSlot + static_cast<int>(c) : kMuscleSlot + muscles[c - 7];
            // The index array finds a curve by its slot, and the binding below names the slot of
            // the curve at its own position. Bindings are therefore added in curve order, and both
            // must use the same slot.
            muscle->m_IndexArray[slot] = static_cast<int32_t>(c);
            GenericBinding binding{};
            binding.classID = static_cast<UInt16>(ClassID(Animator));
            binding.customType = kMuscleCustomType;
            binding.attribute = static_cast<uint32_t>(slot);
            bindings.genericBindings.push_back(binding);
        }
        clip->SetName("Move");
        clip->SetMuscleClip(*muscle, bindings, AnimationClip::kHumanoid);
        animatortest::FillController(*controller, animatortest::kOneStateController, *clip);
    }
    ~HumanAssets()
    {
        // There is no model if the skeleton file could not be opened. The other three objects are
        // made by the member initialisers and so exist even after a failure.
        if (model != nullptr)
            animationtest::DestroyHierarchy(*model);
        DestroyObjectAndFree(controller);
        DestroyObjectAndFree(clip);
        DestroyObjectAndFree(avatar);
    }
};

HumanAssets& Humans()
{
    static HumanAssets assets;
    return assets;
}

/// The bones are each character's mapped bones in human bone order.
struct HumanCrowd : CrowdBase
{
    // Points into the shared avatar's asset, which is there to read only when HumanAssets was
    // built without an error.
    const sarvel::Human* human = nullptr;
    sarvel::memory::ChainedAllocator arena{1 << 16};
    // One pair of poses, allocated in the arena, serves the whole crowd, because BareUpdate
    // finishes a character before it starts the next.
    sarvel::SkeletonPose* local = nullptr;
    sarvel::SkeletonPose* work = nullptr;
    // Entry b is the skeleton node of human bone b + 1. Its size is also the number of bones held
    // per character.
    std::vector<int32_t> nodes;

    explicit HumanCrowd(int count)
    {
        HumanAssets& assets = Humans();
        human = assets.avatar->GetAsset()->m_Human.Get();
        local = sarvel::CreateSkeletonPose(human->m_Skeleton.Get(), arena);
        work = sarvel::CreateSkeletonPose(human->m_Skeleton.Get(), arena);
        for (int c = 0; c < count; ++c)
        {
            GameObject& root = MakeHumanoid("Hero", assets.nodes);
            Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
            // The avatar has to be set before GetBoneTransform is asked below, since it is what
            // maps human bones to transforms.
            animator.SetAvatar(assets.avatar);
            animator.SetController(assets.controller);
            roots.push_back(&root);
            animators.push_back(&animator);
            // A bone without a transform is still added, as null. Dropping it would shift the
            // later entries, and bones and nodes would no longer line up.
            for (int bone = 1; bone < sarvel::kHumanBoneCount; ++bone)
                bones.push_back(animator.GetBoneTransform(bone));
            for (const sarvelsources::CurveSource& curve : assets.curves)
                curves.push_back(BareCurve{&curve.keys});
        }
        for (int bone = 1; bone < sarvel::kHumanBoneCount; ++bone)
            nodes.push_back(human->m_HumanBoneIndex[bone]);
    }
    /// The same curves sampled, each bone's muscles turned into its local
    /// rotation, the limbs' twist shared along them as the runtime's human
    /// pose does, and the rotations written.
    void BareUpdate(float time)
    {
        const float t = time - static_cast<float>(static_cast<int>(time));
        const std::vector<int>& muscles = Humans().muscles;
        const size_t perCharacter = Humans().curves.size();
        const sarvel::Skeleton* skeleton = human->m_Skeleton.Get();
        // Muscles without a curve stay at zero for the whole call. The others are overwritten for
        // each character, so nothing carries over from one to the next.
        float dof[sarvel::kHumanMuscleCount] = {};
        for (size_t c = 0; c < roots.size(); ++c)
        {
            BareCurve* lanes = &curves[c * perCharacter];
            // The first seven lanes belong to the body root and are not read here, because only
            // the bones' local rotations are written.
            for (size_t m = 0; m < muscles.size(); ++m)
                dof[muscles[m]] = lanes[7 + m].Evaluate(t);
            Transform* const* characterBones = &bones[c * nodes.size()];
            for (size_t b = 0; b < nodes.size(); ++b)
            {
                // The arrays start at human bone 1, so entry 0 stands for bone 1.
                const int bone = static_cast<int>(b) + 1;
                float uvw[3];
                for (int axis = 0; axis < 3; ++axis)
                {
                    const int muscle = sarvel::MuscleFromBone(bone, axis);
                    uvw[axis] = muscle >= 0 ? dof[muscle] : 0.0f;
                }
                sarvel::SkeletonNodeFromAxes(skeleton, local, sarvel::float4(uvw[0], uvw[1], uvw[2], 0.0f), nodes[b]);
            }
            // The pass spreads twist between the bones of a limb, so it needs all the rotations of
            // the pose. That is why the transforms are written in a second loop and not in the one
            // above.
            sarvel::HumanTwistPass(human, local, work);
            for (size_t b = 0; b < nodes.size(); ++b)
            {
                if (characterBones[b] != nullptr)
                    characterBones[b]->SetLocalRotation(ToQuaternion(local->m_X[nodes[b]].q));
            }
        }
    }
};

void BM_HumanoidUpdate(benchmark::State& state)
{
    // This test has to come before the crowd is made, because HumanCrowd's constructor reads the
    // avatar's asset without checking it.
    if (!Humans().error.empty())
    {
        state.SkipWithError(Humans().error.c_str());
        return;
    }
    HumanCrowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crowd.Update();
}
BENCHMARK(BM_HumanoidUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_HumanoidUpdate_BareLoop(benchmark::State& state)
{
    if (!Humans().error.empty())
    {
        state.SkipWithError(Humans().error.c_str());
        return;
    }
    HumanCrowd crowd(static_cast<int>(state.range(0)));
    float time = 0.0f;
    for (auto _ : state)
    {
        // Advanced before the update, so the first iteration samples one step into the clip, as an
        // animator does on its first update.
        time += kStep;
        crowd.BareUpdate(time);
    }
}
BENCHMARK(BM_HumanoidUpdate_BareLoop)->Arg(100)->Unit(benchmark::kMicrosecond);

// --- Skin matrices -------------------------------------------------------

constexpr int kSkinBones = 60;

// Input for both skin-matrix benchmarks. Each makes its own fixture, and the fixed seed gives both
// the same numbers.
struct SkinFixture
{
    sarvel::memory::ChainedAllocator arena{1 << 16};
    sarvel::SkeletonPose* pose = nullptr;
    std::vector<uint16_t> indices;
    std::vector<Matrix4x4f> bindPoses, output;
    Matrix4x4f root;

    SkinFixture()
    {
        sarvel::Skeleton* skeleton = sarvel::CreateSkeleton(kSkinBones, 0, arena);
        pose = sarvel::CreateSkeletonPose(skeleton, arena);
        std::mt19937 engine(11);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        bindPoses.resize(kSkinBones);
        output.resize(kSkinBones);
        for (int i = 0; i < kSkinBones; ++i)
        {
            // With w at 1 the length is at least 1 before normalising, so there is no division by
            // a length near zero.
            Quaternionf q(u(engine), u(engine), u(engine), 1.0f);
            q = Normalize(q);
            pose->m_X[i] = sarvel::xform(sarvel::float4(u(engine), u(engine), u(engine), 0.0f),
                                         sarvel::float4(q.x, q.y, q.z, q.w), sarvel::float4(1.0f, 1.0f, 1.0f, 1.0f));
            bindPoses[i].SetTRS(Vector3f(u(engine), u(engine), u(engine)), Quaternionf::identity, Vector3f::one);
            // The indices run backwards, so output 0 reads pose node 59 and output 59 reads node
            // 0. Both sides have to go through the index table instead of walking the pose in
            // order.
            indices.push_back(static_cast<uint16_t>(kSkinBones - 1 - i));
        }
        root.SetTRS(Vector3f(1, 2, 3), Quaternionf::identity, Vector3f(2, 2, 2));
    }
};

void BM_SkinMatricesJob(benchmark::State& state)
{
    // Null when no animation module is registered, in which case there is no job to time.
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr)
    {
        state.SkipWithError("no animation module");
        return;
    }
    SkinFixture f;
    // Holds plain pointers into the fixture's vectors, so those must not be resized while the job
    // is in use.
    AnimatorSkinMatricesJobData data;
    data.pose = f.pose;
    data.boneIndices = f.indices.data();
    data.rootMatrix = f.root;
    data.boneCount = kSkinBones;
    data.bindPoses = f.bindPoses.data();
    data.output = f.output.data();
    // Fetched once, so the loop times the job and not the lookup.
    const AnimatorSkinMatricesJob job = animation->GetCalculateAnimatorSkinMatricesFunc();
    for (auto _ : state)
    {
        job(&data);
        benchmark::DoNotOptimize(f.output[0]);
    }
}
BENCHMARK(BM_SkinMatricesJob);

// Each bone's TRS matrix from its node, then root x node x bind pose.
void BM_SkinMatricesJob_BareLoop(benchmark::State& state)
{
    SkinFixture f;
    for (auto _ : state)
    {
        for (int i = 0; i < kSkinBones; ++i)
        {
            // Only the pose is read through the index table. The bind pose and the output use i
            // itself.
            const sarvel::xform& x = f.pose->m_X[f.indices[i]];
            Matrix4x4f node;
            node.SetTRS(ToVector3(x.t), ToQuaternion(x.q), ToVector3(x.s));
            // The order matters, as matrix products do not commute: a vertex goes through the bind
            // pose first, then the bone and then the root.
            f.output[i] = f.root * node * f.bindPoses[i];
        }
        benchmark::DoNotOptimize(f.output[0]);
    }
}
BENCHMARK(BM_SkinMatricesJob_BareLoop);

// --- A blend tree of eight clips ----------------------------------------

constexpr int kTreeClips = 8;

/// Clip c: every bone's position on streamed curves, then every bone's
/// scale on dense ones (the order the clip samples them in), each lane its
/// own bend.
animatortest::ClipSource MakeTreeSource(int c)
{
    animatortest::ClipSource source;
    const float k = 0.1f * static_cast<float>(c);
    // The attribute is the outer loop, which puts 60 position curves before 60 scale curves. The y
    // scale of bone 4 is therefore curve 60 + 4 * 3 + 1 = 73, and TreeCrowd::BareUpdate relies on
    // that layout.
    for (int attribute : {1, 3})
        for (int bone = 0; bone < kBones; ++bone)
        {
            const std::string name = "B" + std::to_string(bone);
            source.bindings.push_back(animatortest::TransformCurveBinding(name.c_str(), static_cast<uint32_t>(attribute)));
            const float b = 0.05f * static_cast<float>(bone);
            for (int lane = 0; lane < 3; ++lane)
            {
                // Clips differ through k and bones through b. For clip 2 and bone 4 both are 0.2,
                // which gives Bend(0.4, 0.6, 0.25 * lane).
                sarvelsources::CurveSource curve = animatortest::Bend(k + b, 1.0f - b - k, 0.25f * static_cast<float>(lane));
                if (attribute == 3)
                    curve.kind = sarvelsources::CurveKind::kDense;
                source.curves.push_back(curve);
            }
        }
    return source;
}

struct TreeAssets
{
    // Grows only during construction. The crowds take pointers to the keys after that, so growth
    // cannot leave them dangling.
    std::vector<animatortest::ClipSource> sources;
    std::vector<AnimationClip*> clips;
    AnimatorController* controller = ProduceObject<AnimatorController>();
    // The blend node's data inside the controller's asset, from which the bare side computes its
    // weights. It stays null if the controller kept no asset, and users test for that first.
    const sarvel::Blend2dDataConstant* data = nullptr;

    TreeAssets()
    {
        nlohmann::json tree = {{"name", "Around"}};
        nlohmann::json root = {{"type", sarvel::kBlendFreeformDirectional2d}, {"x", "X"}, {"y", "Y"}};
        nlohmann::json nodes = nlohmann::json::array({root});
        AnimationClipVector leaves;
        for (int c = 0; c < kTreeClips; ++c)
        {
            sources.push_back(MakeTreeSource(c));
            AnimationClip* clip = ProduceObject<AnimationClip>();
            clip->SetName(("C" + std::to_string(c)).c_str());
            animatortest::FillClip(*clip, sources.back(), true);
            clips.push_back(clip);
            leaves.push_back(PPtr<AnimationClip>(clip));
            // Spreads the clips evenly around the unit circle. Clip 0 sits at (1, 0) and clip 2, a
            // quarter turn on, at (0, 1).
            const float angle = 6.2831853f * static_cast<float>(c) / kTreeClips;
            // Node 0 is the blend root, so the leaf for clip c is node c + 1. The leaf pushed at
            // the end of this pass lands at that index.
            nodes[0]["children"].push_back(c + 1);
            nodes[0]["positions"].push_back({std::cos(angle), std::sin(angle)});
            nodes.push_back({{"clip", "C" + std::to_string(c)}});
        }
        // This copies the array, so it has to follow the loop that adds the leaves.
        tree["nodes"] = nodes;
        // The state refers to the tree by its name, "Around". X and Y are the inputs that the
        // tree's root names and that TreeCrowd sets on each animator.
        const nlohmann::json description = nlohmann::json::parse(R"({
          "parameters": [{"name": "X", "type": "float", "default": 0.0}, {"name": "Y", "type": "float", "default": 0.0}],
          "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [],
            "states": [{"name": "Blend", "speed": 1.0, "cycleOffset": 0.0, "mirror": false, "loop": true,
                        "ikOnFeet": false, "trees": ["Around"], "transitions": []}]}],
          "layers": [{"stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0, "synced": false}]})");
        sarvel::memory::ChainedAllocator scratch(1 << 16);
        // Lives in the scratch arena, which ends with this constructor. `data` is therefore taken
        // from the controller's own asset below and not from here.
        const sarvel::ControllerConstant* constant =
            sarvelsources::BuildController(description, nlohmann::json{{"trees", {tree}}}, scratch);
        controller->SetAsset(constant, {}, leaves);
        controller->AwakeAfterLoad(kDefaultAwakeFromLoad);
        if (const sarvel::ControllerConstant* kept = controller->GetAsset())
            data = kept->m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]
                       ->m_Blend2dData.Get();
    }
    ~TreeAssets()
    {
        DestroyObjectAndFree(controller);
        for (AnimationClip* clip : clips)
            DestroyObjectAndFree(clip);
    }
};

TreeAssets& Trees()
{
    static TreeAssets assets;
    return assets;
}

/// The curves are per character and clip.
struct TreeCrowd : CrowdBase
{
    // The blend inputs given to each animator, kept so that BareUpdate can work out the weights
    // from the same two numbers.
    std::vector<std::pair<float, float>> inputs;

    explicit TreeCrowd(int count)
    {
        TreeAssets& assets = Trees();
        for (int c = 0; c < count; ++c)
        {
            GameObject& root = animationtest::MakeObject("Character", {ClassID(Animator)});
            for (int bone = 0; bone < kBones; ++bone)
                bones.push_back(animationtest::MakeObject(("B" + std::to_string(bone)).c_str(), {},
                                                          root.GetTransformPtr())
                                    .GetTransformPtr());
            Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
            // Comes before the SetFloat calls, because X and Y are parameters of this controller.
            animator.SetController(assets.controller);
            // Every character heads its own way, between two or three clips.
            const float angle = 0.37f * static_cast<float>(c), radius = 0.6f + 0.004f * static_cast<float>(c);
            // The radius grows from 0.6 to 0.996 over 100 characters, so their inputs stay inside
            // the circle on which the clips sit.
            inputs.push_back({radius * std::cos(angle), radius * std::sin(angle)});
            animator.SetFloat(sarvel::NameID("X"), inputs.back().first);
            animator.SetFloat(sarvel::NameID("Y"), inputs.back().second);
            roots.push_back(&root);
            animators.push_back(&animator);
            // Ordered by character, then clip, then lane, with 8 * 120 = 960 curves for each
            // character. BareUpdate computes its offsets from this order.
            for (const animatortest::ClipSource& source : assets.sources)
                for (const sarvelsources::CurveSource& curve : source.curves)
                    curves.push_back(BareCurve{&curve.keys});
        }
    }
    void BareUpdate(float time, BareFreeformDirectional& tree)
    {
        const float t = time - static_cast<float>(static_cast<int>(time));
        const size_t positionLanes = static_cast<size_t>(kBones) * 3;
        const size_t perClip = positionLanes * 2;
        float weights[kTreeClips];
        // Positions are weighted sums; scales, as the runtime blends them,
        // the product of each clip's |scale| to the power of its weight,
        // with the sign of the last clip's.
        float sums[kBones * 6];
        float lastScales[kBones * 3];
        for (size_t c = 0; c < roots.size(); ++c)
        {
            tree.Weights(inputs[c].first, inputs[c].second, weights);
            std::fill(sums, sums + positionLanes, 0.0f);
            // A product has to start from 1, where the sums of positions start from 0.
            std::fill(sums + positionLanes, sums + perClip, 1.0f);
            std::fill(lastScales, lastScales + positionLanes, 1.0f);
            for (int clip = 0; clip < kTreeClips; ++clip)
            {
                const float weight = weights[clip];
                // A clip without weight is not sampled at all. Leaving it out also means that the
                // sign taken from the last clip comes from one that really contributes.
                if (weight <= 0.0f)
                    continue;
                // For character 3 and clip 5 this is (3 * 8 + 5) * 120 = 3480.
                BareCurve* lanes = &curves[(c * kTreeClips + static_cast<size_t>(clip)) * perClip];
                for (size_t i = 0; i < positionLanes; ++i)
                    sums[i] += weight * lanes[i].Evaluate(t);
                for (size_t i = 0; i < positionLanes; ++i)
                {
                    const float scale = lanes[positionLanes + i].Evaluate(t);
                    // The absolute value is needed because std::pow gives NaN for a negative base
                    // with a fractional exponent. Scales of 0.5 and 2 at equal weights of 0.5 give
                    // about 0.707 * 1.414 = 1, where a weighted sum would give 1.25.
                    sums[positionLanes + i] *= std::pow(std::fabs(scale), weight);
                    lastScales[i] = scale;
                }
            }
            // Runs after all clips, since only then is the last contributing sign known. If no
            // clip had any weight, the scale comes out as 1.
            for (size_t i = 0; i < positionLanes; ++i)
                sums[positionLanes + i] = std::copysign(sums[positionLanes + i], lastScales[i]);
            Transform* const* characterBones = &bones[c * kBones];
            for (int bone = 0; bone < kBones; ++bone)
            {
                const float* p = &sums[bone * 3];
                const float* q = &sums[kBones * 3 + bone * 3];
                characterBones[bone]->SetLocalPosition(Vector3f(p[0], p[1], p[2]));
                characterBones[bone]->SetLocalScale(Vector3f(q[0], q[1], q[2]));
            }
        }
    }
};

void BM_BlendTreeUpdate(benchmark::State& state)
{
    // Tested before the crowd is built. The bare version also needs the data to set up its weight
    // computation.
    if (Trees().data == nullptr)
    {
        state.SkipWithError("no blend tree");
        return;
    }
    TreeCrowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crowd.Update();
}
BENCHMARK(BM_BlendTreeUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BlendTreeUpdate_BareLoop(benchmark::State& state)
{
    if (Trees().data == nullptr)
    {
        state.SkipWithError("no blend tree");
        return;
    }
    TreeCrowd crowd(static_cast<int>(state.range(0)));
    // Reads the blend positions from the controller's own data, so both sides weigh the same tree.
    // It is made before the loop and its setup is not timed.
    BareFreeformDirectional tree(*Trees().data);
    float time = 0.0f;
    for (auto _ : state)
    {
        time += kStep;
        crowd.BareUpdate(time, tree);
    }
}
BENCHMARK(BM_BlendTreeUpdate_BareLoop)->Arg(100)->Unit(benchmark::kMicrosecond);

/// That the two sides of the blend-tree row do the same work: the bones the
/// animators wrote after some frames against the direct evaluation at the
/// same time.
void ReportBlendTreeAgreement()
{
    if (Trees().data == nullptr)
        return;
    // The characters have different inputs, so the check covers five different sets of weights.
    TreeCrowd crowd(5);
    crowd.RunAgreementFrames();
    // The animators' results have to be copied out first, because BareUpdate writes to the same
    // transforms. Each bone takes two entries, position and then scale.
    std::vector<Vector3f> written;
    for (Transform* bone : crowd.bones)
    {
        written.push_back(bone->GetLocalPosition());
        written.push_back(bone->GetLocalScale());
    }
    BareFreeformDirectional tree(*Trees().data);
    crowd.BareUpdate(CrowdBase::kAgreementFrames * kStep, tree);
    // The largest absolute difference in a single component, over the positions and scales of all
    // bones.
    float worst = 0.0f;
    for (size_t i = 0; i < crowd.bones.size(); ++i)
    {
        const Vector3f position = written[i * 2] - crowd.bones[i]->GetLocalPosition();
        const Vector3f scale = written[i * 2 + 1] - crowd.bones[i]->GetLocalScale();
        for (const Vector3f& d : {position, scale})
            worst = std::max(worst, std::max(std::fabs(d.x), std::max(std::fabs(d.y), std::fabs(d.z))));
    }
    std::printf("ratio blend_tree_animator_vs_direct_largest_bone_difference: %.2g (reported; the same values)\n",
                static_cast<double>(worst));
}

/// That the two sides of the humanoid row give the same bones: the local
/// rotations the animators wrote after some frames against the bare loop's
/// at the same time (a quaternion and its negation are the same rotation).
void ReportHumanoidAgreement()
{
    if (!Humans().error.empty())
        return;
    HumanCrowd crowd(3);
    crowd.RunAgreementFrames();
    std::vector<Quaternionf> written;
    // A missing bone gets an identity entry so that the indices still match crowd.bones. The
    // comparison below skips it.
    for (Transform* bone : crowd.bones)
        written.push_back(bone != nullptr ? bone->GetLocalRotation() : Quaternionf::identity);
    crowd.BareUpdate(CrowdBase::kAgreementFrames * kStep);
    float worst = 0.0f;
    for (size_t i = 0; i < written.size(); ++i)
    {
        if (crowd.bones[i] == nullptr)
            continue;
        const Quaternionf a = written[i], b = crowd.bones[i]->GetLocalRotation();
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // For unit quaternions the dot product is the cosine of half the angle between them. Two
        // rotations 2 degrees apart give 1 - cos(1 degree), about 0.00015.
        worst = std::max(worst, 1.0f - std::fabs(dot));
    }
    std::printf("ratio animator_humanoid_vs_bare_loop_largest_rotation_difference: %.2g (reported; 1 - |dot| of the "
                "bones' rotations, the same values)\n",
                static_cast<double>(worst));
}

void ReportUpdateHeapCalls()
{
    Crowd crowd(100, Animator::kCullAlwaysAnimate);
    // The first update binds the animators and may allocate, so it is made before the counts are
    // taken.
    crowd.Update();
    BaseAllocator* animationLabel = GetMemoryManager().GetAllocator(kMemAnimation);
    const int animationBefore = animationLabel->GetAllocationCount();
    // Requests under the Animation label this thread makes (the passes run
    // their jobs here when the scheduler has no workers).
    const uint64_t labelledBefore = ThreadAllocationCounts::Get(kMemAnimation);
    // Set to zero before counting is switched on, so that only the updates below are counted.
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    constexpr int kUpdates = 600;
    for (int frame = 0; frame < kUpdates; ++frame)
        crowd.Update();
    // Switched off before printing, since printf may allocate too.
    benchheap::g_Counting = false;
    // The heap calls are divided by the 600 frames, so a total of one or two still prints as 0.00.
    // The other two numbers are totals and would show a smaller leak or churn under the label.
    std::printf("ratio animator_update_heap_calls_after_bind: %.2f (goal 0; C heap calls per frame of 100 animators "
                "over %d frames, Animation blocks %+d, Animation label requests on this thread %llu)\n",
                static_cast<double>(benchheap::g_HeapCalls.load()) / kUpdates, kUpdates,
                animationLabel->GetAllocationCount() - animationBefore,
                static_cast<unsigned long long>(ThreadAllocationCounts::Get(kMemAnimation) - labelledBefore));
}

// Writes the object into a byte buffer that ReportLoad can read back. The writer has to be
// completed before the buffer is returned, while the sink it writes to still exists.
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
    // Made before the counts are taken, so creating the object itself is not counted as part of
    // loading it.
    T* object = ProduceObject<T>();
    BaseAllocator* animationLabel = GetMemoryManager().GetAllocator(kMemAnimation);
    const int before = animationLabel->GetAllocationCount();
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    {
        // The reader and the transfer live in an inner scope and are gone before the blocks are
        // counted, so what remains is what the loaded object holds. Their own C heap calls are
        // still counted.
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object->VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
        // Counted as part of the load, so blocks made while the object wakes up are included.
        object->AwakeAfterLoad(kDidLoadFromDisk);
    }
    benchheap::g_Counting = false;
    // Must come before the object is destroyed, since the difference is in live blocks.
    std::printf("ratio %s_load_animation_blocks: %d (goal 1; %ld C heap calls, %zu stored bytes)\n", name,
                animationLabel->GetAllocationCount() - before, benchheap::g_HeapCalls.load(), bytes.size());
    DestroyObjectAndFree(object);
}

/// Loading the shared controller and a generic avatar of a character.
void ReportLoadBlocks()
{
    ReportLoad<AnimatorController>("animator_controller", StoredForm(*Assets().controller));
    // Needed only for its bone hierarchy, from which the generic avatar is built.
    Crowd crowd(1, Animator::kCullAlwaysAnimate);
    Avatar* avatar = ProduceObject<Avatar>();
    const std::string error =
        AvatarBuilder::BuildAvatar(*avatar, *crowd.roots[0], HumanDescription(), AvatarBuilder::kGeneric, 0);
    // A failed build leaves nothing worth loading, so the reason is printed in place of the count.
    if (error.empty())
        ReportLoad<Avatar>("avatar", StoredForm(*avatar));
    else
        std::printf("ratio avatar_load_animation_blocks: (not built: %s)\n", error.c_str());
    DestroyObjectAndFree(avatar);
}
} // namespace

int main(int argc, char** argv)
{
    // The engine core and the classes must be in place before anything produces an object. The
    // shared assets are built on first use, which happens only in the benchmarks and reports
    // below.
    StartBenchEngineCore();
    RegisterAnimationTestClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    ManagerSlotTable::ResolveClassIDs();
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    // Keeps the measured times by benchmark name, so that the ratios can be worked out after all
    // benchmarks have run.
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    struct Row
    {
        const char* name;
        const char* runtime;
        const char* baseline;
        const char* goal;
    };
    // The names must match the registered ones exactly, argument included. The culled row is
    // measured against the animators' own update of 100 visible characters and not against a bare
    // loop.
    const Row rows[] = {
        {"animator_update_1_generic_character_vs_bare_loop", "BM_AnimatorUpdate/1", "BM_AnimatorUpdate_BareLoop/1",
         "at most 1.50"},
        {"animator_update_100_generic_characters_vs_bare_loop", "BM_AnimatorUpdate/100",
         "BM_AnimatorUpdate_BareLoop/100", "at most 1.50"},
        {"animator_update_1000_generic_characters_vs_bare_loop", "BM_AnimatorUpdate/1000",
         "BM_AnimatorUpdate_BareLoop/1000", "at most 1.50"},
        {"animator_update_100_culled_vs_100_visible", "BM_AnimatorUpdateCulled", "BM_AnimatorUpdate/100",
         "at most 0.35"},
        {"animator_set_float_by_name_vs_by_hash", "BM_SetFloatByName", "BM_SetFloatByHash", "at most 1.50"},
        {"animator_recorder_frame_vs_memcpy_of_its_bytes", "BM_RecorderFrame", "BM_RecorderFrame_Memcpy",
         "at most 2.00"},
        {"animator_update_100_humanoids_vs_bare_loop", "BM_HumanoidUpdate/100", "BM_HumanoidUpdate_BareLoop/100",
         "at most 2.00"},
        {"animator_skin_matrices_job_vs_bare_trs_and_multiply", "BM_SkinMatricesJob", "BM_SkinMatricesJob_BareLoop",
         "at most 1.10"},
        {"blend_tree_8_clips_100_characters_vs_direct_evaluation", "BM_BlendTreeUpdate/100",
         "BM_BlendTreeUpdate_BareLoop/100", "at most 1.30"},
    };
    for (const Row& row : rows)
    {
        const double runtime = reporter.Time(row.runtime), baseline = reporter.Time(row.baseline);
        // Both times are needed, so a command-line filter that leaves out either side drops the
        // whole row and no ratio is printed.
        if (runtime <= 0.0 || baseline <= 0.0)
            continue; // filtered out
        // The goal is text for the reader. Missing it does not change the exit code.
        PrintRatio(row.name, runtime, baseline, reporter.Unit(row.runtime), row.goal);
    }
    // These reports run on every start, whatever the benchmark filter selects.
    ReportBlendTreeAgreement();
    ReportHumanoidAgreement();
    ReportUpdateHeapCalls();
    ReportLoadBlocks();
    // The test classes are cleaned up while the engine core is still running.
    CleanupAnimationTestClasses();
    StopBenchEngine();
    return 0;
}
