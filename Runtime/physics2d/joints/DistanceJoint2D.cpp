/*
 * Drives a Box2D distance joint either as a rigid rod or, with m_MaxDistanceOnly, as a rope that
 * limits only the far end. A new distance is written into the live joint, whereas a change of mode
 * rebuilds it.
 */
#include "Runtime/physics2d/joints/DistanceJoint2D.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

IMPLEMENT_CLASS(DistanceJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

namespace
{
}

void SetDistanceJointLimits(b2DistanceJoint& joint, float minLength, float maxLength)
{
    // Box2D clamps each limit against the other's current value, so the range must widen before it
    // narrows. Going from 1/1 to 3/3 with the minimum first would leave it at 1; going from 3/3 to
    // 1/1 with the maximum first would leave that at 3.
    if (maxLength >= joint.GetMaxLength())
    {
        joint.SetMaxLength(maxLength);
        joint.SetMinLength(minLength);
    }
    else
    {
        joint.SetMinLength(minLength);
        joint.SetMaxLength(maxLength);
    }
}

DistanceJoint2D::DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Distance(1.0f), m_MaxDistanceOnly(false)
{
}

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampPhysics2D(m_Distance, kMinJointDistance2D, kPhysics2DLargeValue);
}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2DistanceJointDef definition;
    const Vector2f a = GetLocalAnchorA(), b = GetLocalAnchorB();
    definition.localAnchorA.Set(a.x, a.y);
    definition.localAnchorB.Set(b.x, b.y);
    definition.length = m_Distance;
    // Equal limits hold the length exactly; a minimum at the slop lets the bodies come together
    // freely, as zero stiffness adds no spring between the limits.
    definition.minLength = m_MaxDistanceOnly ? b2_linearSlop : m_Distance;
    definition.maxLength = m_Distance;
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    CreateJoint(definition);
}

void DistanceJoint2D::SetDistance(float distance)
{
    m_Distance = ClampPhysics2D(distance, kMinJointDistance2D, kPhysics2DLargeValue);
    b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return;
    joint->SetLength(m_Distance);
    SetDistanceJointLimits(*joint, m_MaxDistanceOnly ? b2_linearSlop : m_Distance, m_Distance);
}

void DistanceJoint2D::SetMaxDistanceOnly(bool maxOnly)
{
    if (m_MaxDistanceOnly == maxOnly)
        return;
    m_MaxDistanceOnly = maxOnly;
    if (GetBox2DJoint() != nullptr)
        Recreate();
}
