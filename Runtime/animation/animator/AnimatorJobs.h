#pragma once
// The per-animator stages of the update passes. The jobs take the animator
// as their user data and touch only its own records, so any number of them
// run at once; the pose write reaches the transforms and runs on the main
// thread.

#include <cstdint>

class Animator;
struct AnimatorRecords;

using AnimatorJobFunction = uint32_t (*)(void* animator);

/// Time, state machines, transitions, layer weights and the layers' clips;
/// the root-motion deltas and the avatar root's advance.
uint32_t RunStateMachineJob(void* animator);
/// The human pose from the blended muscles, placed on the avatar root.
uint32_t RunHumanPoseJob(void* animator);
/// While its flag is set: the IK goals, then the skeleton from the pose.
uint32_t RunIKJob(void* animator);
/// While its flag is set, which it clears: without a hierarchy, the local
/// and global skeleton pose from the values.
uint32_t RunPoseWriteJob(void* animator);

/// Main thread: the transforms, then the bound floats and object references.
void WriteAnimatorPose(Animator& animator);

/// What the jobs reach of the animator.
struct AnimatorEvaluation
{
    static uint32_t StateMachine(Animator& animator);
    static uint32_t HumanPose(Animator& animator);
    static uint32_t IK(Animator& animator);
    static uint32_t PoseWrite(Animator& animator);
    static void Write(Animator& animator);
    /// One evaluation of records of the animator's own (the sampling ones)
    /// written to the hierarchy at once: no root motion, no IK.
    static void Sample(Animator& animator, AnimatorRecords& records);
    /// A human avatar's neutral pose (the root at the avatar root, no
    /// muscles, no goals) written to the hierarchy from the avatar records
    /// alone; nothing for another avatar or without a hierarchy.
    static void SampleNeutralHumanPose(Animator& animator, AnimatorRecords& records);

private:
    static void EvaluateLayers(AnimatorRecords& records);
    static void RebuildSkeletonPose(Animator& animator, AnimatorRecords& records);
    static void WritePose(Animator& animator, AnimatorRecords& records);
};
