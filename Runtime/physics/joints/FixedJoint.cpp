#include "Runtime/physics/joints/FixedJoint.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/joints/JointKit.h"

IMPLEMENT_CLASS(FixedJoint)
IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

void FixedJoint::Create()
{
    NxD6JointDesc desc;
    if (IsSimulating())
        m_Joint->isD6Joint()->saveToDesc(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    if (FinishCreate(desc, 0))
        CreateOrLoad(desc, &NxJoint::isD6Joint);
}

void FixedJoint::ApplyAxes(int mask)
{
    ApplyAxesOf<NxD6JointDesc>(&NxJoint::isD6Joint, mask);
}

void FixedJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxD6JointDesc>(&NxJoint::isD6Joint, enable);
}
