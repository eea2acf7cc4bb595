// The IK goals and look-at that scripts set inside "OnAnimatorIK", the
// avatar root and the body, the avatar input's switches and the avatar's
// answers as the animator passes them on.

#include "Runtime/animation/animator/Animator.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
constexpr int kInvalidGoalLine = 2581;

// Accepts the four goals 0 to 3 and reports any other index, so goal -1 or 4 makes a getter give
// its neutral value and a setter do nothing. It must run before the index reaches m_GoalArray,
// which has no check of its own here.
bool CheckGoal(int goal)
{
    if (goal >= 0 && goal <= 3)
        return true;
    ReportLogEntry("Invalid Goal Index", 0, "", kInvalidGoalLine, kLogModeError);
    return false;
}
} // namespace

// Gives the pose inside the output record itself, not a copy, so a setter's write is what later
// stages read. The result is null while the records are not bound, and also when the output
// carries no human pose, so each caller tests it. Don't keep the pointer: ClearBindings frees the
// records behind it.
sarvel::HumanPose* Animator::OutputPose() const
{
    if (m_Records.memory == nullptr || m_Records.output == nullptr)
        return nullptr;
    return m_Records.output->m_HumanPoseOutput;
}

Vector3f Animator::GetGoalPosition(int goal)
{
    // The index is checked first, so a bad goal is reported even when there is no pose to read.
    const sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr;
    return pose != nullptr ? ToVector3(pose->m_GoalArray[goal].m_X.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator::SetGoalPosition(int goal, const Vector3f& position)
{
    if (sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr)
        pose->m_GoalArray[goal].m_X.t = ToFloat4(position);
}

Quaternionf Animator::GetGoalRotation(int goal)
{
    const sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr;
    if (pose == nullptr)
        return Quaternionf::identity;
    // The stored rotation lacks the goal's own orientation offset. Multiplying it on the right
    // gives the rotation in the form scripts use; SetGoalRotation takes the same offset off again.
    return ToQuaternion(sarvel::qmul(pose->m_GoalArray[goal].m_X.q, sarvel::GetGoalOrientationOffset(goal)));
}

// The inverse of GetGoalRotation: with a unit offset o, a rotation r is stored as r * conj(o), and
// reading gives r * conj(o) * o = r. The side and order of the product must match the getter's, or
// a value read and set back would turn the goal. Normalizing keeps a script's non-unit quaternion
// from entering the pose.
void Animator::SetGoalRotation(int goal, const Quaternionf& rotation)
{
    if (sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr)
        pose->m_GoalArray[goal].m_X.q = sarvel::normalize4(
            sarvel::qmul(ToFloat4(rotation), sarvel::qconj(sarvel::GetGoalOrientationOffset(goal))));
}

float Animator::GetGoalWeightPosition(int goal)
{
    const sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr;
    return pose != nullptr ? pose->m_GoalArray[goal].m_WeightT : 0.0f;
}

// The weight is stored as given, without clamping. Position and rotation weights are separate, so
// setting one leaves the other as it was.
void Animator::SetGoalWeightPosition(int goal, float weight)
{
    if (sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr)
        pose->m_GoalArray[goal].m_WeightT = weight;
}

float Animator::GetGoalWeightRotation(int goal)
{
    const sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr;
    return pose != nullptr ? pose->m_GoalArray[goal].m_WeightR : 0.0f;
}

void Animator::SetGoalWeightRotation(int goal, float weight)
{
    if (sarvel::HumanPose* pose = CheckGoal(goal) ? OutputPose() : nullptr)
        pose->m_GoalArray[goal].m_WeightR = weight;
}

void Animator::SetLookAtPosition(const Vector3f& position)
{
    if (sarvel::HumanPose* pose = OutputPose())
        pose->m_LookAtPosition = ToFloat4(position);
}

void Animator::SetLookAtWeight(int lane, float weight)
{
    sarvel::HumanPose* pose = OutputPose();
    // Lanes outside 0 to 3 are ignored without a report, unlike a bad goal index, because the four
    // weights share one four-lane value.
    if (pose != nullptr && lane >= 0 && lane < 4)
        pose->m_LookAtWeight.Set(lane, weight);
}

Vector3f Animator::GetRootPosition() const
{
    return m_Records.memory != nullptr ? ToVector3(m_Records.memory->m_AvatarX.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Writes the avatar root in the memory record, the same transform the state-machine stage uses to
// turn and scale the root delta. Without bound records the value is dropped, not kept for a later
// bind.
void Animator::SetRootPosition(const Vector3f& position)
{
    if (m_Records.memory != nullptr)
        m_Records.memory->m_AvatarX.t = ToFloat4(position);
}

Quaternionf Animator::GetRootRotation() const
{
    return m_Records.memory != nullptr ? ToQuaternion(m_Records.memory->m_AvatarX.q) : Quaternionf::identity;
}

void Animator::SetRootRotation(const Quaternionf& rotation)
{
    if (m_Records.memory != nullptr)
        m_Records.memory->m_AvatarX.q = ToFloat4(rotation);
}

Vector3f Animator::GetBodyPosition() const
{
    // Two conditions are needed: the avatar asset must be human and the records must hold a pose.
    // Otherwise the body is reported at the origin, which a caller can't tell from a real zero
    // position.
    const sarvel::HumanPose* pose = IsHuman() ? OutputPose() : nullptr;
    return pose != nullptr ? ToVector3(pose->m_RootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator::SetBodyPosition(const Vector3f& position)
{
    if (sarvel::HumanPose* pose = IsHuman() ? OutputPose() : nullptr)
        pose->m_RootX.t = ToFloat4(position);
}

// Answers false and leaves the caller's rotation untouched when there is no human pose, so the
// caller must set its own default beforehand.
bool Animator::GetBodyRotation(Quaternionf& rotation) const
{
    const sarvel::HumanPose* pose = IsHuman() ? OutputPose() : nullptr;
    if (pose == nullptr)
        return false;
    rotation = ToQuaternion(pose->m_RootX.q);
    return true;
}

void Animator::SetBodyRotation(const Quaternionf& rotation)
{
    if (sarvel::HumanPose* pose = IsHuman() ? OutputPose() : nullptr)
        pose->m_RootX.q = ToFloat4(rotation);
}

float Animator::GetGravityWeight() const
{
    // The motion output is optional even when the output record exists, so both levels are tested.
    const sarvel::MotionOutput* motion = m_Records.output != nullptr ? m_Records.output->m_MotionOutput : nullptr;
    return motion != nullptr ? motion->m_GravityWeight : 0.0f;
}

float Animator::GetPivotWeight() const
{
    return m_Records.memory != nullptr ? m_Records.memory->m_PivotWeight : 0.0f;
}

float Animator::GetFeetPivotActive() const
{
    return m_Records.input != nullptr ? m_Records.input->m_FeetPivotActive : 0.0f;
}

// The switches live in the input record, which exists only with the records. A value set before
// that is lost, and the getters answer 0 or false meanwhile.
void Animator::SetFeetPivotActive(float value)
{
    if (m_Records.input != nullptr)
        m_Records.input->m_FeetPivotActive = value;
}

bool Animator::GetStabilizeFeet() const
{
    return m_Records.input != nullptr && m_Records.input->m_StabilizeFeet;
}

void Animator::SetStabilizeFeet(bool value)
{
    if (m_Records.input != nullptr)
        m_Records.input->m_StabilizeFeet = value;
}

bool Animator::GetLayersAffectMassCenter() const
{
    return m_Records.input != nullptr && m_Records.input->m_LayersAffectMassCenter;
}

void Animator::SetLayersAffectMassCenter(bool value)
{
    if (m_Records.input != nullptr)
        m_Records.input->m_LayersAffectMassCenter = value;
}

bool Animator::IsHuman() const
{
    const Avatar* avatar = m_Avatar.Resolve();
    return avatar != nullptr && avatar->IsHuman();
}

bool Animator::HasRootMotion() const
{
    const Avatar* avatar = m_Avatar.Resolve();
    return avatar != nullptr && avatar->HasRootMotion();
}

float Animator::GetHumanScale() const
{
    const Avatar* avatar = m_Avatar.Resolve();
    // Without an avatar the scale is 1 rather than 0, so that multiplying by it changes nothing.
    return avatar != nullptr ? avatar->GetHumanScale() : 1.0f;
}

float Animator::GetLeftFeetBottomHeight() const
{
    const Avatar* avatar = m_Avatar.Resolve();
    return avatar != nullptr ? avatar->GetLeftFeetBottomHeight() : 0.0f;
}

float Animator::GetRightFeetBottomHeight() const
{
    const Avatar* avatar = m_Avatar.Resolve();
    return avatar != nullptr ? avatar->GetRightFeetBottomHeight() : 0.0f;
}

bool Animator::IsBoneTransform(const Transform* transform)
{
    // IsInitialized may try a Rebind, which replaces the records, so the bindings are tested and
    // read only after it.
    if (transform == nullptr || !IsInitialized() || m_Records.avatarBindings == nullptr)
        return false;
    const AnimatorTransformBindings& bindings = *m_Records.avatarBindings;
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (bindings.nodeTransforms[i] == transform)
            return true;
    // Exposed entries count only when tied to a skeleton node; a nameIndex of -1 marks one that is
    // not.
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (bindings.exposed[i].transform == transform && bindings.exposed[i].nameIndex != -1)
            return true;
    return false;
}

// Goes from human bone to transform in three steps. If the avatar maps the bone to human node 5
// and m_HumanSkeletonIndexArray[5] is 12, the answer is nodeTransforms[12] with a hierarchy, or
// the exposed transform whose nameIndex is 12 without one. A gap at any step gives null.
Transform* Animator::GetBoneTransform(int humanBone)
{
    Avatar* avatar = m_Avatar.Resolve();
    if (!IsInitialized() || avatar == nullptr || !avatar->IsHuman() || m_Records.avatarBindings == nullptr)
        return nullptr;
    // The human skeleton's node, then the avatar skeleton's.
    const int humanNode = avatar->GetBoneIndex(humanBone);
    const sarvel::AvatarConstant* constant = m_Records.avatarConstant;
    if (humanNode < 0 || static_cast<uint32_t>(humanNode) >= constant->m_HumanSkeletonIndexCount)
        return nullptr;
    const int node = constant->m_HumanSkeletonIndexArray[humanNode];
    // A negative entry means this human node has no counterpart in the avatar skeleton.
    if (node < 0)
        return nullptr;
    const AnimatorTransformBindings& bindings = *m_Records.avatarBindings;
    if (m_HasTransformHierarchy)
        return static_cast<uint32_t>(node) < bindings.nodeCount ? bindings.nodeTransforms[node] : nullptr;
    // Without a hierarchy only exposed nodes have transforms, and their list is not indexed by
    // node, so it is searched. A bone that is not exposed gives null.
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (bindings.exposed[i].nameIndex == node)
            return bindings.exposed[i].transform;
    return nullptr;
}
