#include "Runtime/physics/joints/ConfigurableJoint.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/joints/JointKit.h"

#include <utility>

IMPLEMENT_CLASS(ConfigurableJoint)
IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

namespace
{
constexpr int kFreeMotion = 2;

NxD6JointMotion MotionToKit(int motion)
{
    return static_cast<NxD6JointMotion>(motion);
}

/// The two frame sets exchanged: with the bodies swapped each side's frame
/// goes with its actor.
void SwapFrames(NxJointDesc& desc)
{
    std::swap(desc.localAnchor[0], desc.localAnchor[1]);
    std::swap(desc.localAxis[0], desc.localAxis[1]);
    std::swap(desc.localNormal[0], desc.localNormal[1]);
}
} // namespace

ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode)
{
    SetDefaults();
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    SetDefaults();
}

void ConfigurableJoint::SetDefaults()
{
    m_XMotion = m_YMotion = m_ZMotion = kFreeMotion;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = kFreeMotion;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_XDrive = m_YDrive = m_ZDrive = JointDrive();
    m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetRotation = Quaternionf::identity;
    m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f secondary = m_SecondaryAxis;
    OrthoNormalize(&localAxis, &secondary);
    const Transform& transform = OwnTransform();
    anchor = transform.TransformPoint(m_Anchor);
    axis = m_ConfiguredInWorldSpace ? localAxis : transform.TransformDirection(localAxis);
    normal = m_ConfiguredInWorldSpace ? secondary : transform.TransformDirection(secondary);
}

void ConfigurableJoint::Configure(NxD6JointDesc& desc) const
{
    desc.xMotion = MotionToKit(m_XMotion);
    desc.yMotion = MotionToKit(m_YMotion);
    desc.zMotion = MotionToKit(m_ZMotion);
    desc.swing1Motion = MotionToKit(m_AngularYMotion);
    desc.swing2Motion = MotionToKit(m_AngularZMotion);
    desc.twistMotion = MotionToKit(m_AngularXMotion);
    desc.linearLimit = SoftLimitToKit(m_LinearLimit, false);
    desc.swing1Limit = SoftLimitToKit(m_AngularYLimit, true);
    desc.swing2Limit = SoftLimitToKit(m_AngularZLimit, true);
    desc.twistLimit = TwistToKit(m_LowAngularXLimit, m_HighAngularXLimit);
    desc.xDrive = DriveToKit(m_XDrive);
    desc.yDrive = DriveToKit(m_YDrive);
    desc.zDrive = DriveToKit(m_ZDrive);
    desc.swingDrive = DriveToKit(m_AngularYZDrive);
    desc.twistDrive = DriveToKit(m_AngularXDrive);
    desc.slerpDrive = DriveToKit(m_SlerpDrive);
    desc.projectionMode = static_cast<NxJointProjectionMode>(m_ProjectionMode);
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
    desc.flags = m_RotationDriveMode != 0 ? NX_D6JOINT_SLERP_DRIVE : 0u;
    desc.drivePosition = ToNx(m_TargetPosition);
    desc.driveOrientation = ToNx(m_TargetRotation);
    desc.driveLinearVelocity = ToNx(m_TargetVelocity);
    desc.driveAngularVelocity = ToNx(m_TargetAngularVelocity);
}

void ConfigurableJoint::Create()
{
    NxD6JointDesc desc;
    if (IsSimulating())
        m_Joint->isD6Joint()->saveToDesc(desc);
    Configure(desc);
    if (!FinishCreate(desc, m_SwapBodies ? 1 : 0))
        return;
    // Frames saved from a live kit joint are already in its order.
    if (m_SwapBodies && m_FramesJustSetUp)
        SwapFrames(desc);
    if (m_Joint != nullptr)
    {
        m_Joint->isD6Joint()->loadFromDesc(desc);
        if (m_Joint->getState() != NX_JS_BROKEN)
            return;
        Cleanup();
    }
    CreateOrLoad(desc, &NxJoint::isD6Joint);
}

void ConfigurableJoint::ApplyAxes(int mask)
{
    if (!IsActiveInHierarchy())
        return;
    Reload<NxD6JointDesc>(&NxJoint::isD6Joint, [&](NxD6JointDesc& desc) {
        // SetupAxes writes the own side into the first set.
        if (m_SwapBodies)
            SwapFrames(desc);
        SetupAxes(desc, mask);
        if (m_SwapBodies)
            SwapFrames(desc);
    });
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    ApplyAxes(1);
}

void ConfigurableJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxD6JointDesc>(&NxJoint::isD6Joint, enable);
}

void ConfigurableJoint::ApplyConfiguration()
{
    if (m_Joint == nullptr || m_Joint->getState() == NX_JS_BROKEN)
        return;
    Reload<NxD6JointDesc>(&NxJoint::isD6Joint, [&](NxD6JointDesc& desc) { Configure(desc); });
}

void ConfigurableJoint::Rebuild()
{
    Cleanup();
    if (IsActiveInHierarchy())
        Create();
}

#define VELTO_CONFIGURABLE_SETTER(Name, Type, field)       \
    void ConfigurableJoint::Set##Name(Type value)          \
    {                                                      \
        field = value;                                     \
        ApplyConfiguration();                              \
    }
VELTO_CONFIGURABLE_SETTER(XMotion, int, m_XMotion)
VELTO_CONFIGURABLE_SETTER(YMotion, int, m_YMotion)
VELTO_CONFIGURABLE_SETTER(ZMotion, int, m_ZMotion)
VELTO_CONFIGURABLE_SETTER(AngularXMotion, int, m_AngularXMotion)
VELTO_CONFIGURABLE_SETTER(AngularYMotion, int, m_AngularYMotion)
VELTO_CONFIGURABLE_SETTER(AngularZMotion, int, m_AngularZMotion)
VELTO_CONFIGURABLE_SETTER(LinearLimit, const SoftJointLimit&, m_LinearLimit)
VELTO_CONFIGURABLE_SETTER(LowAngularXLimit, const SoftJointLimit&, m_LowAngularXLimit)
VELTO_CONFIGURABLE_SETTER(HighAngularXLimit, const SoftJointLimit&, m_HighAngularXLimit)
VELTO_CONFIGURABLE_SETTER(AngularYLimit, const SoftJointLimit&, m_AngularYLimit)
VELTO_CONFIGURABLE_SETTER(AngularZLimit, const SoftJointLimit&, m_AngularZLimit)
VELTO_CONFIGURABLE_SETTER(XDrive, const JointDrive&, m_XDrive)
VELTO_CONFIGURABLE_SETTER(YDrive, const JointDrive&, m_YDrive)
VELTO_CONFIGURABLE_SETTER(ZDrive, const JointDrive&, m_ZDrive)
VELTO_CONFIGURABLE_SETTER(AngularXDrive, const JointDrive&, m_AngularXDrive)
VELTO_CONFIGURABLE_SETTER(AngularYZDrive, const JointDrive&, m_AngularYZDrive)
VELTO_CONFIGURABLE_SETTER(SlerpDrive, const JointDrive&, m_SlerpDrive)
VELTO_CONFIGURABLE_SETTER(ProjectionMode, int, m_ProjectionMode)
VELTO_CONFIGURABLE_SETTER(ProjectionDistance, float, m_ProjectionDistance)
VELTO_CONFIGURABLE_SETTER(ProjectionAngle, float, m_ProjectionAngle)
VELTO_CONFIGURABLE_SETTER(RotationDriveMode, int, m_RotationDriveMode)
#undef VELTO_CONFIGURABLE_SETTER

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    m_TargetPosition = position;
    if (m_Joint != nullptr)
        m_Joint->isD6Joint()->setDrivePosition(ToNx(m_TargetPosition));
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    m_TargetRotation = rotation;
    if (m_Joint != nullptr)
        m_Joint->isD6Joint()->setDriveOrientation(ToNx(m_TargetRotation));
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    m_TargetVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->isD6Joint()->setDriveLinearVelocity(ToNx(m_TargetVelocity));
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->isD6Joint()->setDriveAngularVelocity(ToNx(m_TargetAngularVelocity));
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool inWorldSpace)
{
    m_ConfiguredInWorldSpace = inWorldSpace;
    Rebuild();
}

void ConfigurableJoint::SetSwapBodies(bool swap)
{
    m_SwapBodies = swap;
    Rebuild();
}
