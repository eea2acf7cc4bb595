// The animation runtime's image validators on arbitrary bytes. The first
// byte picks the kind (avatar, blend tree, controller, clip), the rest is
// the image, copied to 16-aligned memory as a loader would hold it. An
// image the validator accepts is then used as the runtime uses it: the
// avatar's poses made global and local and its nodes' axis values (a human
// avatar's pose retargeted, then its IK and twist passes), the
// blend tree evaluated at a few parameter values, the controller's state
// machines stepped 10 times and the clip sampled at 5 times and evaluated
// once as a human clip. The seeds are
// the builder's test images, each behind its kind byte.

#include "Runtime/animation/sarvel/blendtree/BlendTree.h"
#include "Runtime/animation/sarvel/clip/MuscleClip.h"
#include "Runtime/animation/sarvel/human/HumanIK.h"
#include "Runtime/animation/sarvel/human/HumanRetarget.h"
#include "Runtime/animation/sarvel/human/HumanTwist.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"

#include "fuzz/FuzzEngineStart.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace sarvel;

namespace
{
/// A human avatar's evaluation step: a pose of bent muscles with goals
/// and a look-at target retargeted to its skeleton, then the IK and twist
/// passes over the result.
void UseHuman(const Human* human)
{
    const Skeleton* skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (skeleton == nullptr || human->m_SkeletonPose.IsNull() || skeleton->m_Count == 0)
        return;
    memory::ChainedAllocator arena(4096);
    SkeletonPose* local = CreateSkeletonPose(skeleton, arena);
    SkeletonPose* global = CreateSkeletonPose(skeleton, arena);
    SkeletonPose* work = CreateSkeletonPose(skeleton, arena);
    HumanPose pose, applied;
    for (int muscle = 0; muscle < kHumanMuscleCount; ++muscle)
        pose.m_DoFArray[muscle] = 0.9f * std::sin(0.7f * static_cast<float>(muscle));
    pose.m_RootX = xform(float4(0.1f, 1.0f, -0.2f, 0.0f), float4(0.0f, 0.38268343f, 0.0f, 0.9238795f),
                         float4(1.0f, 1.0f, 1.0f, 1.0f));
    pose.m_LookAtPosition = float4(0.0f, 1.5f, 2.0f, 0.0f);
    pose.m_LookAtWeight = float4(1.0f, 0.5f, 0.5f, 1.0f);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        pose.m_GoalArray[goal].m_X.t = float4(0.3f * static_cast<float>(goal) - 0.45f, 0.2f, 0.4f, 0.0f);
        pose.m_GoalArray[goal].m_WeightT = 1.0f;
        pose.m_GoalArray[goal].m_WeightR = 0.5f;
    }
    HumanPoseToSkeletonPose(human, pose, &pose, xform(), applied, local, global);
    SkeletonPoseComputeGlobal(skeleton, local, global);
    HumanIKPass(human, &pose, local, global, work);
    HumanTwistPass(human, local, work);
}

void UseAvatar(const AvatarConstant& avatar)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* local = avatar.m_AvatarSkeletonPose.Get();
    if (skeleton == nullptr || local == nullptr)
        return;
    memory::ChainedAllocator arena(4096);
    SkeletonPose* global = CreateSkeletonPose(skeleton, arena);
    SkeletonPose* back = CreateSkeletonPose(skeleton, arena);
    SkeletonPoseComputeGlobal(skeleton, local, global);
    SkeletonPoseComputeLocal(skeleton, global, back);
    SkeletonPoseComputeLocal(skeleton, global, global);
    const int32_t last = static_cast<int32_t>(skeleton->m_Count) - 1;
    if (last >= 0)
    {
        SkeletonPoseComputeGlobalChain(skeleton, local, global, last, 0);
        SkeletonPoseComputeLocalQChain(skeleton, global, back, last, 0);
    }
    for (uint32_t node = 0; node < skeleton->m_Count; ++node)
    {
        float4 values;
        SkeletonNodeToAxes(values, skeleton, back, static_cast<int32_t>(node));
        SkeletonNodeFromAxes(skeleton, back, values, static_cast<int32_t>(node));
    }
    UseHuman(avatar.m_Human.Get());
}

void UseBlendTree(const BlendTreeConstant& tree)
{
    memory::ChainedAllocator arena(4096);
    const uint32_t types[2] = {kFloatType, kFloatType};
    ValueArrayConstant* constant = CreateValueArrayConstant(types, 2, arena);
    if (tree.m_NodeCount != 0)
    {
        constant->m_ValueArray[0].m_ID = tree.m_NodeArray[0]->m_BlendEventID;
        constant->m_ValueArray[1].m_ID = tree.m_NodeArray[0]->m_BlendEventYID;
    }
    ValueArray* values = CreateValueArray(constant, arena);
    sarvel_rig::ClipLengths clips;
    clips.Build(std::vector<float>(GetBlendTreeLeafCount(tree), 1.0f));
    uint32_t capacity = 2 * GetMaxBlendedClipCount(tree);
    BlendTreeOutput* output = CreateBlendTreeOutput(capacity == 0 ? 2 : capacity, arena);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree.m_NodeCount, arena);
    BlendTreeInput input;
    input.m_ValuesConstant = constant;
    input.m_Values = values;
    const float points[4][2] = {{0.0f, 0.0f}, {0.7f, -0.3f}, {-2.0f, 1.5f}, {1e30f, -1e-30f}};
    for (const auto& point : points)
    {
        values->m_FloatValues[0] = point[0];
        values->m_FloatValues[1] = point[1];
        EvaluateBlendTree(tree, input, *output, *workspace, clips.table, 0);
    }
}

void UseController(const ControllerConstant& controller)
{
    const std::vector<float> lengths(sarvel_rig::LeafClipIDs(controller).size(), 1.0f);
    sarvel_rig::ControllerRig rig(&controller, lengths);
    for (int step = 0; step < 10; ++step)
    {
        rig.DriveParameters(step * 20, 1);
        rig.Step(step == 5 ? 0.5f : 1.0f / 60.0f);
    }
}

void UseClip(const ClipMuscleConstant& muscle)
{
    const Clip* clip = muscle.m_Clip.Get();
    if (clip == nullptr)
        return;
    memory::ChainedAllocator arena(4096);
    const uint32_t curves = GetClipCurveCount(muscle);
    ClipMemory* memory = CreateClipMemory(clip, curves, arena);
    ClipOutput* output = CreateClipOutput(curves, arena);
    const float start = muscle.m_StartTime, stop = muscle.m_StopTime;
    const float times[5] = {start, 0.5f * (start + stop), stop + 1.0f, start - 1.0f, stop};
    for (float time : times)
    {
        SampleClip(*clip, &time, *memory, *output);
        if (curves != 0)
            SampleClipCurve(*clip, &time, *memory, curves - 1);
    }
    // As a human clip: one evaluation with a match target, mirrored.
    ClipMuscleInput input;
    input.m_PreviousTime = 0.2f;
    input.m_Time = 0.7f;
    input.m_TargetIndex = 3;
    input.m_TargetTime = 0.9f;
    input.m_Mirror = true;
    MotionOutput motion;
    HumanPose pose;
    float position, cycles;
    const float time =
        ComputeClipTime(input.m_Time, start, stop, muscle.m_CycleOffset, muscle.m_LoopTime, false, position, cycles);
    EvaluateClipPreviousHumanX(muscle, input, motion, *memory);
    SampleClip(*clip, &time, *memory, *output);
    EvaluateMuscleClip(muscle, input, output->m_Values, motion, pose, *memory);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    sarvel_rig::Image image;
    image.Assign(data + 1, size - 1);
    std::string error;
    switch (data[0] % 4)
    {
    case 0:
        if (const AvatarConstant* avatar = ValidateAvatar(image.data, image.size, error))
            UseAvatar(*avatar);
        break;
    case 1:
        if (const BlendTreeConstant* tree = ValidateBlendTree(image.data, image.size, error))
            UseBlendTree(*tree);
        break;
    case 2:
        if (const ControllerConstant* controller = ValidateController(image.data, image.size, error))
            UseController(*controller);
        break;
    default:
        if (const ClipMuscleConstant* clip = ValidateClip(image.data, image.size, error))
            UseClip(*clip);
        break;
    }
    return 0;
}
