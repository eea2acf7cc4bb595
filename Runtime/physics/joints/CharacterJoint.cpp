#include "Runtime/physics/joints/CharacterJoint.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/joints/JointKit.h"

#include <algorithm>

IMPLEMENT_CLASS(CharacterJoint)
IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

namespace
{
void LimitAngularMotions(NxD6JointDesc& desc)
{
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
}
} // namespace

CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_TargetRotation = Quaternionf::identity;
    m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_SwingAxis = Vector3f(0.0f, 1.0f, 0.0f);
    m_RotationDrive.positionSpring = 50.0f;
    m_RotationDrive.positionDamper = 5.0f;
    m_RotationDrive.maximumForce = 20.0f;
    m_LowTwistLimit = SoftJointLimit();
    m_LowTwistLimit.limit = -20.0f;
    m_HighTwistLimit = SoftJointLimit();
    m_HighTwistLimit.limit = 70.0f;
    m_Swing1Limit = SoftJointLimit();
    m_Swing1Limit.limit = 40.0f;
    m_Swing2Limit = SoftJointLimit();
    m_Swing2Limit.limit = 0.0f;
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f swing = m_SwingAxis;
    OrthoNormalize(&localAxis, &swing);
    const Transform& transform = OwnTransform();
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(swing);
    // The frame's world rotation Q (columns axis, normal, their cross
    // product); the joint-space rotation is Q R^-1 with R the body's.
    const Vector3f third = Cross(axis, normal);
    NxMat33 frame;
    const Vector3f columns[3] = {axis, normal, third};
    for (int c = 0; c < 3; ++c)
    {
        frame.m[0][c] = columns[c].x;
        frame.m[1][c] = columns[c].y;
        frame.m[2][c] = columns[c].z;
    }
    m_JointSpaceRotation = ToQuaternionf(frame) * Inverse(transform.GetRotation());
}

void CharacterJoint::Create()
{
    NxD6JointDesc desc;
    if (IsSimulating())
        m_Joint->isD6Joint()->saveToDesc(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    LimitAngularMotions(desc);
    desc.twistLimit = TwistToKit(m_LowTwistLimit, m_HighTwistLimit);
    desc.swing1Limit = SoftLimitToKit(m_Swing1Limit, true);
    desc.swing2Limit = SoftLimitToKit(m_Swing2Limit, true);
    desc.driveAngularVelocity = ToNx(m_TargetAngularVelocity);
    desc.flags = NX_D6JOINT_SLERP_DRIVE;
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = DriveToKit(m_RotationDrive);
    if (!FinishCreate(desc, 0))
        return;
    CreateOrLoad(desc, &NxJoint::isD6Joint);
    // A new or reloaded joint holds its present pose as its target.
    SetTargetRotation(OwnTransform().GetRotation());
}

void CharacterJoint::ApplyAxes(int mask)
{
    ApplyAxesOf<NxD6JointDesc>(&NxJoint::isD6Joint, mask);
}

void CharacterJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxD6JointDesc>(&NxJoint::isD6Joint, enable);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    ApplyAxes(1);
}

template <class Change>
void CharacterJoint::ReloadLimited(Change&& change)
{
    Reload<NxD6JointDesc>(&NxJoint::isD6Joint, [&](NxD6JointDesc& desc) {
        LimitAngularMotions(desc);
        change(desc);
    });
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    ReloadLimited([&](NxD6JointDesc& desc) { desc.twistLimit = TwistToKit(m_LowTwistLimit, m_HighTwistLimit); });
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    ReloadLimited([&](NxD6JointDesc& desc) { desc.twistLimit = TwistToKit(m_LowTwistLimit, m_HighTwistLimit); });
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    ReloadLimited([&](NxD6JointDesc& desc) { desc.swing1Limit = SoftLimitToKit(m_Swing1Limit, true); });
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    ReloadLimited([&](NxD6JointDesc& desc) { desc.swing2Limit = SoftLimitToKit(m_Swing2Limit, true); });
}

void CharacterJoint::SetRotationDrive(const JointDrive& drive)
{
    m_RotationDrive = drive;
    ReloadLimited([&](NxD6JointDesc& desc) {
        desc.swingDrive = desc.twistDrive = desc.slerpDrive = DriveToKit(m_RotationDrive);
    });
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (m_Joint == nullptr)
        return;
    m_TargetRotation = Magnitude(rotation) < 1e-5f ? Quaternionf::identity : Normalize(rotation);
    const Quaternionf& j = m_JointSpaceRotation;
    m_Joint->isD6Joint()->setDriveOrientation(ToNx(j * Inverse(m_TargetRotation) * Inverse(j)));
}

void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->isD6Joint()->setDriveAngularVelocity(ToNx(m_TargetAngularVelocity));
}
