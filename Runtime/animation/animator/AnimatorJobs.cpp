/*
 * Evaluates one animator in stages over its shared records: state machines and layers, human pose,
 * inverse kinematics, skeleton rebuild, then the write to the scene. Each stage leaves its results
 * in the records' output, memory and workspace for the next, so the order matters. The job entries
 * take the animator as an untyped pointer and return 0 even when a stage has nothing to do.
 * Sampling runs the same steps in one call on records the caller chooses, without IK or
 * root-motion integration.
 */
#include "Runtime/animation/animator/AnimatorJobs.h"

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/sarvel/avatar/AvatarPass.h"
#include "Runtime/animation/sarvel/human/HumanRetarget.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/sarvel/statemachine/StateMachine.h"
#include "Runtime/objects/model/Transform.h"

namespace
{
// Scales, then rotates, then translates. With root scale 2, no rotation and root position (5, 0,
// 0), the local point (1, 0, 0) becomes (7, 0, 0).
Vector3f WorldPoint(const sarvel::xform& root, const sarvel::float4& local)
{
    return ToVector3(root.t + sarvel::qrotate(root.q, local * root.s));
}
} // namespace

// The pointer must have been made from an Animator pointer: the cast back from void cannot adjust
// one taken from a base class. The same holds for the other job entries.
uint32_t RunStateMachineJob(void* animator)
{
    return AnimatorEvaluation::StateMachine(*static_cast<Animator*>(animator));
}

uint32_t RunHumanPoseJob(void* animator)
{
    return AnimatorEvaluation::HumanPose(*static_cast<Animator*>(animator));
}

uint32_t RunIKJob(void* animator)
{
    return AnimatorEvaluation::IK(*static_cast<Animator*>(animator));
}

uint32_t RunPoseWriteJob(void* animator)
{
    return AnimatorEvaluation::PoseWrite(*static_cast<Animator*>(animator));
}

void WriteAnimatorPose(Animator& animator)
{
    AnimatorEvaluation::Write(animator);
}

uint32_t AnimatorEvaluation::StateMachine(Animator& animator)
{
    AnimatorRecords& r = animator.m_Records;
    // IsBound does not cover setMemory, which EvaluateLayers reads without a check.
    if (!r.IsBound() || r.setMemory == nullptr)
        return 0;
    // Cleared on every bound evaluation, so an avatar without root motion reports no movement
    // instead of the previous step's.
    animator.m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    animator.m_DeltaRotation = Quaternionf::identity;
    const sarvel::AvatarConstant* avatar = r.avatarConstant;
    EvaluateLayers(r);

    const bool human = avatar->IsHuman();
    const bool rootBone = avatar->m_RootMotionBoneIndex != -1;
    sarvel::MotionOutput* motion = r.output->m_MotionOutput;
    if (human)
    {
        // Scaled in place, once. The target position below reads this value, so scaling it there
        // too would apply the human scale twice.
        if (motion != nullptr)
            motion->m_TargetX.t = motion->m_TargetX.t * avatar->m_Human->m_Scale;
        animator.m_CompleteMatch = false;
    }
    if ((human || rootBone) && motion != nullptr)
    {
        const sarvel::xform& root = r.memory->m_AvatarX;
        // Works on a copy, so IntegrateAvatarRootMotion still receives the unscaled m_DX. The
        // delta is taken before that call because it uses the root as it stood at the start of the
        // step. For example, a motion of 1 with human scale 0.9 and root scale 2 gives a delta of
        // 1.8.
        sarvel::float4 delta = motion->m_DX.t;
        if (human)
            delta = delta * avatar->m_Human->m_Scale;
        animator.m_DeltaPosition = ToVector3(sarvel::qrotate(root.q, delta * root.s));
        animator.m_DeltaRotation = ToQuaternion(motion->m_DX.q);
        sarvel::IntegrateAvatarRootMotion(avatar, r.input, r.output, r.memory);
    }
    // Comes after the integration, so target and pivot are placed from the root as that step left
    // it.
    if (human && motion != nullptr)
    {
        const sarvel::xform& root = r.memory->m_AvatarX;
        animator.m_TargetPosition = WorldPoint(root, motion->m_TargetX.t);
        animator.m_TargetRotation = ToQuaternion(sarvel::qmul(root.q, motion->m_TargetX.q));
        animator.m_PivotPosition = WorldPoint(root, r.memory->m_Pivot);
    }
    return 0;
}

// State machines go first, since the layers are evaluated from what they leave in the records.
// Callers must have checked that the records are bound and setMemory is not null.
void AnimatorEvaluation::EvaluateLayers(AnimatorRecords& r)
{
    sarvel::EvaluateControllerStateMachines(r.avatarConstant, r.input, r.output, r.memory, r.workspace,
                                            r.controllerConstant, r.setMemory->clipTable);
    sarvel::EvaluateControllerLayers(r.setMemory->layerConstant, r.input, r.output, r.memory, r.workspace,
                                     r.setMemory->caches);
}

// The records may be other than the animator's own; the animator supplies just its root transform
// and hierarchy setting. Its root-motion deltas stay as they were.
void AnimatorEvaluation::Sample(Animator& animator, AnimatorRecords& r)
{
    if (!r.IsBound() || r.setMemory == nullptr)
        return;
    EvaluateLayers(r);
    if (r.avatarConstant->IsHuman())
    {
        // The human pose and the skeleton it places, without the IK goals.
        sarvel::RetargetAvatarHumanPose(r.avatarConstant, r.input, r.output, r.memory, r.workspace,
                                        r.controllerConstant);
        sarvel::HumanSkeletonPoseToAvatarPose(r.avatarConstant, r.input, r.output, r.memory, r.workspace);
    }
    RebuildSkeletonPose(animator, r);
    WritePose(animator, r);
}

void AnimatorEvaluation::SampleNeutralHumanPose(Animator& animator, AnimatorRecords& r)
{
    const sarvel::AvatarConstant* avatar = r.avatarConstant;
    Transform* root = animator.GetRootTransform();
    if (avatar == nullptr || !avatar->IsHuman() || !animator.m_HasTransformHierarchy || root == nullptr ||
        r.avatarBindings == nullptr || r.output == nullptr || r.output->m_SkeletonPoseOutput == nullptr ||
        r.output->m_HumanPoseOutput == nullptr)
        return;
    // The neutral pose is a cleared local one, so what the layers last evaluated does not choose
    // the pose written here.
    sarvel::HumanPose neutral;
    sarvel::HumanPoseClear(neutral);
    sarvel::HumanPoseToSkeletonPose(avatar->m_Human.Get(), neutral, nullptr, r.memory->m_AvatarX,
                                    *r.output->m_HumanPoseOutput, r.workspace->m_BodySkeletonPoseWs,
                                    r.workspace->m_BodySkeletonPoseWsA);
    sarvel::HumanSkeletonPoseToAvatarPose(avatar, r.input, r.output, r.memory, r.workspace);
    WriteSkeletonPoseToTransforms(*r.avatarBindings, *r.output->m_SkeletonPoseOutput);
    // No controller values are written here, hence the empty generic bindings: only the avatar's
    // transforms are announced.
    NotifyBoundTransforms(*root, AnimatorGenericBindings(), r.avatarBindings, true);
}

uint32_t AnimatorEvaluation::HumanPose(Animator& animator)
{
    AnimatorRecords& r = animator.m_Records;
    if (!r.IsBound())
        return 0;
    sarvel::RetargetAvatarHumanPose(r.avatarConstant, r.input, r.output, r.memory, r.workspace,
                                    r.controllerConstant);
    return 0;
}

uint32_t AnimatorEvaluation::IK(Animator& animator)
{
    AnimatorRecords& r = animator.m_Records;
    // Skipped unless the controller's evaluation workspace asks for an IK pass.
    if (!r.IsBound() || !r.workspace->m_ControllerWorkspace->m_IKPassRequested)
        return 0;
    sarvel::EvaluateAvatarHumanIK(r.avatarConstant, r.input, r.output, r.memory, r.workspace, r.controllerConstant);
    // IK changes the human skeleton, so its result has to be carried over to the avatar skeleton
    // again; otherwise the avatar pose would miss the goals.
    sarvel::HumanSkeletonPoseToAvatarPose(r.avatarConstant, r.input, r.output, r.memory, r.workspace);
    return 0;
}

uint32_t AnimatorEvaluation::PoseWrite(Animator& animator)
{
    AnimatorRecords& r = animator.m_Records;
    if (!r.IsBound())
        return 0;
    sarvel::ControllerWorkspace& workspace = *r.workspace->m_ControllerWorkspace;
    if (!workspace.m_RebuildSkeletonPose)
        return 0;
    // The request is used up here, so running this stage again without a new one does nothing.
    workspace.m_RebuildSkeletonPose = false;
    RebuildSkeletonPose(animator, r);
    return 0;
}

// Builds the whole skeleton pose in memory for animators without a transform hierarchy: fill the
// local nodes from the animated values, set the root, then turn everything global.
void AnimatorEvaluation::RebuildSkeletonPose(Animator& animator, AnimatorRecords& r)
{
    const sarvel::AvatarConstant* avatar = r.avatarConstant;
    const sarvel::Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    sarvel::SkeletonPose* pose = r.output->m_SkeletonPoseOutput;
    // With a hierarchy the write step reads the pose and values as they are.
    if (animator.m_HasTransformHierarchy || skeleton == nullptr || skeleton->m_Count == 0 || pose == nullptr ||
        r.controllerBindings == nullptr)
        return;
    const AnimatorDefaults& defaults = r.controllerBindings->defaults;
    const sarvel::SkeletonPose* fallback =
        !avatar->m_DefaultPose.IsNull() ? avatar->m_DefaultPose.Get() : avatar->m_AvatarSkeletonPose.Get();
    const bool human = avatar->IsHuman();
    // nodeIndices must match the skeleton node for node, so a different count skips the copy. The
    // root and global steps below still run on the pose as it stands.
    if (fallback != nullptr && defaults.nodeIndices != nullptr && defaults.nodeCount == skeleton->m_Count)
    {
        // A human's bones already hold the human pose: only the others
        // take their values.
        const int32_t* filter = human ? avatar->m_HumanSkeletonReverseIndexArray.Get() : nullptr;
        sarvel::ValuesToSkeletonPose(skeleton, fallback, r.output->m_DynamicValuesOutput, defaults.nodeIndices, pose,
                                     filter, human ? 0u : 1u);
    }
    // Must come before the global step, so that the root carries down to its children. A human's
    // root is left as the human pose set it.
    if (!human)
        pose->m_X[0] = r.memory->m_AvatarX;
    // Source and target are the same pose: local transforms become global in place, so this must
    // run once per fill.
    sarvel::SkeletonPoseComputeGlobal(skeleton, pose, pose);
    // Set last, after all the early returns, because WritePose takes it as leave to write the
    // exposed transforms.
    r.memory->m_SkeletonPoseOutputReady = true;
}

void AnimatorEvaluation::Write(Animator& animator)
{
    WritePose(animator, animator.m_Records);
}

void AnimatorEvaluation::WritePose(Animator& animator, AnimatorRecords& r)
{
    Transform* root = animator.GetRootTransform();
    if (root == nullptr || r.controllerBindings == nullptr)
        return;
    const sarvel::ValueArray& values = *r.output->m_DynamicValuesOutput;
    if (animator.m_HasTransformHierarchy)
    {
        // Human bones go first, so a controller binding to the same transform has the last word.
        // The notification follows both writes and covers both sets of bindings.
        if (r.avatarBindings != nullptr && r.output->m_SkeletonPoseOutput != nullptr && r.avatarConstant->IsHuman())
            WriteSkeletonPoseToTransforms(*r.avatarBindings, *r.output->m_SkeletonPoseOutput);
        // The root belongs to the root-motion step.
        WriteBoundTransforms(*r.controllerBindings, values, root);
        NotifyBoundTransforms(*root, *r.controllerBindings, r.avatarBindings, true);
    }
    else if (r.avatarBindings != nullptr && r.memory->m_SkeletonPoseOutputReady &&
             r.output->m_SkeletonPoseOutput != nullptr)
        WriteExposedTransforms(*r.avatarBindings, *r.output->m_SkeletonPoseOutput);
    // Floats and object references are written with or without a hierarchy, even when no skeleton
    // pose is ready yet.
    WriteBoundFloats(*r.controllerBindings, values);
    WriteBoundPPtrs(*r.controllerBindings, values);
}
