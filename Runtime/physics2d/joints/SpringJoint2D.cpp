/*
 * Models a spring with a Box2D distance joint whose length is the rest distance. Create builds it
 * as a rigid rod, and ApplySpring then gives the live joint its stiffness, damping and limits. The
 * setters and a change of body mass go through ApplySpring too, so none of them rebuilds the
 * joint.
 */
#include "Runtime/physics2d/joints/SpringJoint2D.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/joints/DistanceJoint2D.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

IMPLEMENT_CLASS(SpringJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

namespace
{
}

SpringJoint2D::SpringJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Distance(1.0f), m_DampingRatio(0.0f), m_Frequency(1.0f)
{
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampPhysics2D(m_Distance, kMinJointDistance2D, kPhysics2DLargeValue);
    m_DampingRatio = ClampPhysics2D(m_DampingRatio, 0.0f, 1.0f);
    m_Frequency = ClampPhysics2D(m_Frequency, 0.0f, kPhysics2DLargeValue);
}

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2DistanceJointDef definition;
    const Vector2f a = GetLocalAnchorA(), b = GetLocalAnchorB();
    definition.localAnchorA.Set(a.x, a.y);
    definition.localAnchorB.Set(b.x, b.y);
    definition.length = m_Distance;
    definition.minLength = m_Distance;
    definition.maxLength = m_Distance;
    CreateJoint(definition);
    // Runs after CreateJoint because the stiffness needs the joint's two bodies; it does nothing
    // if no joint was made.
    ApplySpring();
}

void SpringJoint2D::ApplySpring()
{
    b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return;
    joint->SetLength(m_Distance);
    if (m_Frequency <= 0.0f)
    {
        // No spring: a rigid rod.
        joint->SetStiffness(0.0f);
        joint->SetDamping(0.0f);
        SetDistanceJointLimits(*joint, m_Distance, m_Distance);
        return;
    }
    float stiffness = 0.0f, damping = 0.0f;
    // Stiffness follows from the reduced mass: two bodies of mass 1 count as 0.5, and at 1 Hz that
    // gives 0.5 * (2 * pi)^2, about 19.7. When one body has no mass, as the ground body, the
    // other's mass is used.
    b2LinearStiffness(stiffness, damping, m_Frequency, m_DampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
    // Box2D applies the spring only while the minimum is below the maximum; with both at
    // m_Distance the joint would stay a rod.
    SetDistanceJointLimits(*joint, b2_linearSlop, b2_maxFloat);
}

void SpringJoint2D::OnBodyMassChanged()
{
    ApplySpring();
}

void SpringJoint2D::SetDistance(float distance)
{
    m_Distance = ClampPhysics2D(distance, kMinJointDistance2D, kPhysics2DLargeValue);
    ApplySpring();
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = ClampPhysics2D(ratio, 0.0f, 1.0f);
    ApplySpring();
}

void SpringJoint2D::SetFrequency(float frequency)
{
    // A negative frequency is stored as 0, which ApplySpring turns into the rigid rod.
    m_Frequency = ClampPhysics2D(frequency, 0.0f, kPhysics2DLargeValue);
    ApplySpring();
}
