#include "Runtime/physics2d/joints/WheelJoint2D.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/joints/HingeJoint2D.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

#include <cmath>

IMPLEMENT_CLASS(WheelJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

namespace
{
// Values from scripts are stored as given; Box2D only sees finite ones.
float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}
} // namespace

WheelJoint2D::WheelJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Suspension{0.7f, 2.0f, 90.0f}, m_UseMotor(false), m_Motor{0.0f, 10000.0f}
{
}

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Suspension.m_DampingRatio = ClampPhysics2D(m_Suspension.m_DampingRatio, 0.0f, 1.0f);
    m_Suspension.m_Frequency = ClampPhysics2D(m_Suspension.m_Frequency, 0.0f, kPhysics2DLargeValue);
    m_Suspension.m_Angle = ClampPhysics2D(m_Suspension.m_Angle, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    m_Motor = ClampJointMotor(m_Motor);
}

void WheelJoint2D::Reset()
{
    Super::Reset();
    m_Suspension = JointSuspension2D{0.7f, 2.0f, 90.0f};
    m_UseMotor = false;
    m_Motor = JointMotor2D{0.0f, 10000.0f};
}

void WheelJoint2D::Create()
{
    if (!CanCreate() || ResolveConnectedRigidbody() == nullptr)
        return;
    b2WheelJointDef definition;
    const Vector2f a = GetLocalAnchorA(), b = GetLocalAnchorB();
    definition.localAnchorA.Set(a.x, a.y);
    definition.localAnchorB.Set(b.x, b.y);
    const float angle = Finite(m_Suspension.m_Angle, 90.0f) / 360.0f * 2.0f * b2_pi;
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    definition.enableMotor = m_UseMotor;
    definition.maxMotorTorque = ClampPhysics2D(m_Motor.m_MaximumMotorForce, 0.0f, kPhysics2DLargeValue);
    definition.motorSpeed = FiniteOrZero(m_Motor.m_MotorSpeed) * kPhysics2DDegreesToRadians;
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    CreateJoint(definition);
    ApplySuspension();
}

void WheelJoint2D::ApplySuspension()
{
    b2WheelJoint* joint = static_cast<b2WheelJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return;
    const float frequency = ClampPhysics2D(m_Suspension.m_Frequency, 0.0f, kPhysics2DLargeValue);
    float stiffness = 0.0f, damping = 0.0f;
    if (frequency > 0.0f)
        b2LinearStiffness(stiffness, damping, frequency, ClampPhysics2D(m_Suspension.m_DampingRatio, 0.0f, 1.0f),
                          joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

void WheelJoint2D::OnBodyMassChanged()
{
    ApplySuspension();
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension)
{
    m_Suspension = suspension;
    if (GetBox2DJoint() != nullptr)
        Recreate();
}

void WheelJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    if (b2WheelJoint* joint = static_cast<b2WheelJoint*>(GetBox2DJoint()))
        joint->EnableMotor(use);
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    m_UseMotor = true;
    if (b2WheelJoint* joint = static_cast<b2WheelJoint*>(GetBox2DJoint()))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(FiniteOrZero(m_Motor.m_MotorSpeed) * kPhysics2DDegreesToRadians);
        joint->SetMaxMotorTorque(ClampPhysics2D(m_Motor.m_MaximumMotorForce, 0.0f, kPhysics2DLargeValue));
    }
}

float WheelJoint2D::GetMotorTorque(float timeStep) const
{
    b2WheelJoint* joint = static_cast<b2WheelJoint*>(GetBox2DJoint());
    const float inverse = InverseTimeStep(timeStep);
    return joint != nullptr && inverse != 0.0f ? joint->GetMotorTorque(inverse) : 0.0f;
}

float WheelJoint2D::GetJointTranslation() const
{
    b2WheelJoint* joint = static_cast<b2WheelJoint*>(GetBox2DJoint());
    return joint != nullptr ? joint->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::GetJointSpeed() const
{
    b2WheelJoint* joint = static_cast<b2WheelJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return 0.0f;
    return (joint->GetBodyB()->GetAngularVelocity() - joint->GetBodyA()->GetAngularVelocity()) *
           kPhysics2DRadiansToDegrees;
}
