/*
 * Keeps a distance joint of the kit in step with four stored numbers, two distances and two spring
 * values. Create fills a description from all of them, while each setter stores its value first
 * and then hands Reload a lambda that changes just its part of the description. Both paths put the
 * distances in order through one helper.
 */
#include "Runtime/physics/joints/SpringJoint.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/joints/JointKit.h"

IMPLEMENT_CLASS(SpringJoint)
IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

namespace
{
/// The smaller distance as the kit's minimum; the stored fields stay.
void DistancesToKit(NxDistanceJointDesc& desc, float minDistance, float maxDistance)
{
    // A stored minimum of 3 with a maximum of 1 reaches the kit as 1 and 3.
    desc.minDistance = maxDistance > minDistance ? minDistance : maxDistance;
    desc.maxDistance = maxDistance > minDistance ? maxDistance : minDistance;
}
} // namespace

SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

void SpringJoint::Create()
{
    NxDistanceJointDesc desc;
    // Starting from the live joint's own description keeps the settings that the lines below do
    // not write.
    if (IsSimulating())
        m_Joint->isDistanceJoint()->saveToDesc(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    DistancesToKit(desc, m_MinDistance, m_MaxDistance);
    desc.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    if (FinishCreate(desc, 0))
        CreateOrLoad(desc, &NxJoint::isDistanceJoint);
}

void SpringJoint::ApplyAxes(int mask)
{
    ApplyAxesOf<NxDistanceJointDesc>(&NxJoint::isDistanceJoint, mask);
}

void SpringJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxDistanceJointDesc>(&NxJoint::isDistanceJoint, enable);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    Reload<NxDistanceJointDesc>(&NxJoint::isDistanceJoint,
                                [&](NxDistanceJointDesc& desc) { desc.spring.spring = m_Spring; });
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    Reload<NxDistanceJointDesc>(&NxJoint::isDistanceJoint,
                                [&](NxDistanceJointDesc& desc) { desc.spring.damper = m_Damper; });
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    Reload<NxDistanceJointDesc>(&NxJoint::isDistanceJoint, [&](NxDistanceJointDesc& desc) {
        // Both distances go in again because the new one may swap their roles: with 0 and 0.5
        // stored, a minimum of 2 gives the kit 0.5 and 2.
        DistancesToKit(desc, m_MinDistance, m_MaxDistance);
    });
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    Reload<NxDistanceJointDesc>(&NxJoint::isDistanceJoint, [&](NxDistanceJointDesc& desc) {
        DistancesToKit(desc, m_MinDistance, m_MaxDistance);
    });
}
