#pragma once
// The joints' shared round trips over the kit joint (only the joints' .cpp
// files include this: it brings the kit's headers).

#include "Runtime/physics/joints/Joint.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"

#include "PhysicsKit/PhysicsKit.h"

/// +infinity as the kit's largest float.
inline NxReal JointLimitToKit(float value)
{
    return value > NX_MAX_REAL ? NX_MAX_REAL : value;
}

template <class Desc, class KitJoint>
void Joint::CreateOrLoad(const Desc& desc, KitJoint* (NxJoint::*kind)())
{
    if (m_Joint != nullptr)
    {
        if (KitJoint* live = (m_Joint->*kind)())
            live->loadFromDesc(desc);
        return;
    }
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    // A description the kit refuses leaves the handle null.
    m_Joint = scene->createJoint(desc);
}

template <class Desc, class KitJoint, class Change>
void Joint::Reload(KitJoint* (NxJoint::*kind)(), Change&& change)
{
    if (m_Joint == nullptr)
        return;
    KitJoint* live = (m_Joint->*kind)();
    if (live == nullptr)
        return;
    Desc desc;
    live->saveToDesc(desc);
    change(desc);
    live->loadFromDesc(desc);
}

template <class Desc, class KitJoint>
void Joint::ApplyAxesOf(KitJoint* (NxJoint::*kind)(), int mask)
{
    if (!IsActiveInHierarchy())
        return;
    Reload<Desc>(kind, [&](Desc& desc) { SetupAxes(desc, mask); });
}

template <class Desc, class KitJoint>
void Joint::SetEnableCollisionOf(KitJoint* (NxJoint::*kind)(), bool enable)
{
    Reload<Desc>(kind, [&](Desc& desc) {
        if (enable)
            desc.jointFlags |= NX_JF_COLLISION_ENABLED;
        else
            desc.jointFlags &= ~static_cast<NxU32>(NX_JF_COLLISION_ENABLED);
    });
    Joint::SetEnableCollision(enable);
}

/// A soft limit in the kit's terms, the angle converted when asked.
inline NxJointLimitSoftDesc SoftLimitToKit(const SoftJointLimit& limit, bool angle)
{
    NxJointLimitSoftDesc kit;
    kit.value = angle ? JointDegreesToRadians(limit.limit) : limit.limit;
    kit.restitution = limit.bounciness;
    kit.spring = limit.spring;
    kit.damping = limit.damper;
    return kit;
}

/// A twist pair from two limits: the lower angle first, each limit whole.
inline NxJointLimitSoftPairDesc TwistToKit(const SoftJointLimit& low, const SoftJointLimit& high)
{
    NxJointLimitSoftPairDesc pair;
    pair.low = SoftLimitToKit(low, true);
    pair.high = SoftLimitToKit(high, true);
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

inline NxJointDriveDesc DriveToKit(const JointDrive& drive)
{
    NxJointDriveDesc kit;
    kit.driveType = static_cast<NxU32>(drive.mode);
    kit.spring = drive.positionSpring;
    kit.damping = drive.positionDamper;
    kit.forceLimit = drive.maximumForce;
    return kit;
}
