/*
 * Turns the hinge's stored settings, kept in degrees, into a Box2D revolute joint, which works in
 * radians. Create builds the joint from the fields and hands it to the base class's CreateJoint.
 * The motor and limit setters store their value first and then change the live joint in place, so
 * a value set while there is no joint waits for the next Create. Destroy and Create share a saved
 * reference angle, which lets a rebuild keep the hinge's zero position. The queries read the live
 * joint and return 0 without one.
 */
#include "Runtime/physics2d/joints/HingeJoint2D.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/joints/JointLimitState2D.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

#include <algorithm>

IMPLEMENT_CLASS(HingeJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

JointMotor2D ClampJointMotor(const JointMotor2D& motor)
{
    // The speed keeps its sign, which gives the turning direction, while a negative force becomes
    // 0: {-2000000, -5} comes out as {-1000000, 0}. The slider joint clamps its motor here too.
    return JointMotor2D{ClampPhysics2D(motor.m_MotorSpeed, -kPhysics2DLargeValue, kPhysics2DLargeValue),
                        ClampPhysics2D(motor.m_MaximumMotorForce, 0.0f, kPhysics2DLargeValue)};
}

HingeJoint2D::HingeJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_UseMotor(false), m_Motor{0.0f, 10000.0f}, m_UseLimits(false),
      m_AngleLimits{0.0f, 359.0f}
{
}

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor = ClampJointMotor(m_Motor);
    m_AngleLimits.m_LowerAngle = ClampPhysics2D(m_AngleLimits.m_LowerAngle, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    m_AngleLimits.m_UpperAngle = ClampPhysics2D(m_AngleLimits.m_UpperAngle, -kPhysics2DLargeValue, kPhysics2DLargeValue);
}

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D{0.0f, 10000.0f};
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimits2D{0.0f, 359.0f};
}

void HingeJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2RevoluteJointDef definition;
    const Vector2f a = GetLocalAnchorA(), b = GetLocalAnchorB();
    definition.localAnchorA.Set(a.x, a.y);
    definition.localAnchorB.Set(b.x, b.y);
    // A saved angle is there only when Destroy(true) took it from a live joint, as in Recreate.
    // Measuring again at that point would make the current pose the new zero: a hinge turned by 30
    // degrees would read 0 and its limits would shift by 30 degrees.
    definition.referenceAngle = m_HasSavedReferenceAngle ? m_SavedReferenceAngle : MeasureReferenceAngle();
    // Limits, speed and torque are passed on even while their switches are off, so SetUseLimits
    // and SetUseMotor later need to flip only the flag.
    definition.enableLimit = m_UseLimits;
    // Stored limits of 90 and -45 reach Box2D as lower -0.785 and upper 1.571 radians.
    definition.lowerAngle = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kPhysics2DDegreesToRadians;
    definition.upperAngle = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kPhysics2DDegreesToRadians;
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kPhysics2DDegreesToRadians;
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateJoint(definition);
}

void HingeJoint2D::Destroy(bool keepReferenceAngle)
{
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint());
    // Written on each call, so a call without a joint or with keepReferenceAngle false also drops
    // an older saved angle, and the next Create measures afresh.
    m_HasSavedReferenceAngle = keepReferenceAngle && joint != nullptr;
    if (m_HasSavedReferenceAngle)
        m_SavedReferenceAngle = joint->GetReferenceAngle();
    // Must come last: it frees the Box2D joint the angle is read from.
    Super::Destroy(keepReferenceAngle);
}

void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint()))
        joint->EnableMotor(use);
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint()))
        joint->EnableLimit(use);
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor(motor);
    m_UseMotor = true;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint()))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kPhysics2DDegreesToRadians);
        joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
    }
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits.m_LowerAngle = ClampPhysics2D(limits.m_LowerAngle, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    m_AngleLimits.m_UpperAngle = ClampPhysics2D(limits.m_UpperAngle, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    m_UseLimits = true;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint()))
    {
        joint->EnableLimit(true);
        // Box2D stops on lower > upper; the stored limits keep the given order.
        joint->SetLimits(std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kPhysics2DDegreesToRadians,
                         std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kPhysics2DDegreesToRadians);
    }
}

float HingeJoint2D::GetMotorTorque(float timeStep) const
{
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint());
    const float inverse = InverseTimeStep(timeStep);
    // Box2D stores the motor's impulse and multiplies it by the inverse step to give a torque; a
    // step of 0.02 s makes that factor 50.
    return joint != nullptr && inverse != 0.0f ? joint->GetMotorTorque(inverse) : 0.0f;
}

int HingeJoint2D::GetLimitState() const
{
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return kJointLimitInactive;
    // Box2D's angular slop is 2 degrees, so limits less than 4 degrees apart, such as 10 and 13,
    // report kJointLimitEqual whatever the current angle is.
    return ComputeJointLimitState(joint->IsLimitEnabled(), joint->GetJointAngle(), joint->GetLowerLimit(),
                                  joint->GetUpperLimit(), 2.0f * b2_angularSlop);
}

float HingeJoint2D::GetReferenceAngle() const
{
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint());
    return joint != nullptr ? joint->GetReferenceAngle() * kPhysics2DRadiansToDegrees : 0.0f;
}

float HingeJoint2D::GetJointAngle() const
{
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return 0.0f;
    // With body A at 10 degrees, body B at 55 and a reference angle of 30, the hinge reads 15
    // degrees.
    return (joint->GetBodyB()->GetAngle() - joint->GetBodyA()->GetAngle() - joint->GetReferenceAngle()) *
           kPhysics2DRadiansToDegrees;
}

float HingeJoint2D::GetJointSpeed() const
{
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return 0.0f;
    return (joint->GetBodyB()->GetAngularVelocity() - joint->GetBodyA()->GetAngularVelocity()) *
           kPhysics2DRadiansToDegrees;
}
