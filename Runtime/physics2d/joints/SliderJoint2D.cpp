/*
 * Turns the slider's stored settings into a Box2D prismatic joint, which lets body B move along an
 * axis fixed in body A's frame. Create derives the axis from the angle and passes the definition
 * to the base class's CreateJoint. Motor and limit changes are stored and then applied to the live
 * joint, whereas a new angle needs a rebuild. Limits pass through OrderedLimits on each route to
 * Box2D, and a reference angle saved by Destroy carries the bodies' relative rotation across a
 * rebuild.
 */
#include "Runtime/physics2d/joints/SliderJoint2D.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/joints/HingeJoint2D.h"
#include "Runtime/physics2d/joints/JointLimitState2D.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(SliderJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

namespace
{
JointTranslationLimits2D OrderedLimits(const JointTranslationLimits2D& limits)
{
    const float lower = ClampPhysics2D(limits.m_LowerTranslation, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    const float upper = ClampPhysics2D(limits.m_UpperTranslation, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    // The upper value gives way and the two are not swapped, unlike the hinge's limits: {3, 1}
    // becomes {3, 3}, which pins the slider at 3. Clamping comes first, so the comparison sees the
    // final values.
    return JointTranslationLimits2D{lower, std::max(upper, lower)};
}
} // namespace

SliderJoint2D::SliderJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Angle(0.0f), m_UseMotor(false), m_Motor{0.0f, 10000.0f}, m_UseLimits(false),
      m_TranslationLimits{0.0f, 0.0f}
{
}

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Angle = ClampPhysics2D(m_Angle, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    m_Motor = ClampJointMotor(m_Motor);
    // Here the corrected pair replaces the stored one, so GetLimits returns the raised upper
    // limit.
    m_TranslationLimits = OrderedLimits(m_TranslationLimits);
}

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = JointMotor2D{0.0f, 10000.0f};
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D{0.0f, 0.0f};
}

void SliderJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2PrismaticJointDef definition;
    const Vector2f a = GetLocalAnchorA(), b = GetLocalAnchorB();
    definition.localAnchorA.Set(a.x, a.y);
    definition.localAnchorB.Set(b.x, b.y);
    const float angle = m_Angle * kPhysics2DDegreesToRadians;
    // The axis is a unit vector: 0 degrees gives (1, 0) and 90 degrees gives (0, 1), up to
    // rounding.
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    // A slider holds the bodies' relative rotation at this angle. Reusing the saved value in a
    // rebuild stops any small drift from becoming the new target.
    definition.referenceAngle = m_HasSavedReferenceAngle ? m_SavedReferenceAngle : MeasureReferenceAngle();
    // Loaded limits may not have met CheckConsistency; Box2D stops on lower > upper.
    const JointTranslationLimits2D limits = OrderedLimits(m_TranslationLimits);
    definition.enableLimit = m_UseLimits;
    definition.lowerTranslation = limits.m_LowerTranslation;
    definition.upperTranslation = limits.m_UpperTranslation;
    definition.enableMotor = m_UseMotor;
    // A stored 90 becomes about 1.57 units per second; GetJointSpeed applies the opposite factor,
    // so its result compares directly with the stored motor speed.
    definition.motorSpeed = m_Motor.m_MotorSpeed * kPhysics2DDegreesToRadians;
    definition.maxMotorForce = m_Motor.m_MaximumMotorForce;
    CreateJoint(definition);
}

void SliderJoint2D::Destroy(bool keepReferenceAngle)
{
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint());
    // Without a live joint there is no angle to read, so the flag turns false and the next Create
    // measures the bodies.
    m_HasSavedReferenceAngle = keepReferenceAngle && joint != nullptr;
    if (m_HasSavedReferenceAngle)
        m_SavedReferenceAngle = joint->GetReferenceAngle();
    Super::Destroy(keepReferenceAngle);
}

void SliderJoint2D::SetAngle(float degrees)
{
    m_Angle = ClampPhysics2D(degrees, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    // Box2D takes the axis only at creation, so a live joint has to be rebuilt. Without one the
    // angle is just stored, and no build is attempted here.
    if (GetBox2DJoint() != nullptr)
        Recreate();
}

void SliderJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    // The joint already holds the speed and force, since Create and SetMotor pass them whatever
    // the switch says.
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint()))
        joint->EnableMotor(use);
}

void SliderJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint()))
        joint->EnableLimit(use);
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor(motor);
    // Set on the component as well as on the joint, so that the motor stays on after a rebuild.
    m_UseMotor = true;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint()))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kPhysics2DDegreesToRadians);
        joint->SetMaxMotorForce(m_Motor.m_MaximumMotorForce);
    }
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    m_TranslationLimits = OrderedLimits(limits);
    m_UseLimits = true;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint()))
    {
        joint->EnableLimit(true);
        // The stored pair is already ordered, so it can go to Box2D as it is; passing the raw
        // argument could trip its check on lower > upper.
        joint->SetLimits(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    }
}

float SliderJoint2D::GetMotorForce(float timeStep) const
{
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint());
    const float inverse = InverseTimeStep(timeStep);
    // As with the hinge's torque, this is an impulse times the inverse step; a missing joint or a
    // step below 1e-4 gives 0.
    return joint != nullptr && inverse != 0.0f ? joint->GetMotorForce(inverse) : 0.0f;
}

int SliderJoint2D::GetLimitState() const
{
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint());
    if (joint == nullptr)
        return kJointLimitInactive;
    // Box2D's linear slop is 0.005, so limits less than 0.01 apart count as equal. The default
    // limits of 0 and 0 therefore report kJointLimitEqual as soon as they are switched on.
    return ComputeJointLimitState(joint->IsLimitEnabled(), joint->GetJointTranslation(), joint->GetLowerLimit(),
                                  joint->GetUpperLimit(), 2.0f * b2_linearSlop);
}

float SliderJoint2D::GetReferenceAngle() const
{
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint());
    return joint != nullptr ? joint->GetReferenceAngle() * kPhysics2DRadiansToDegrees : 0.0f;
}

float SliderJoint2D::GetJointTranslation() const
{
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint());
    // Measured along the axis between the two anchors, in world units and without the degree
    // factor that GetJointSpeed applies.
    return joint != nullptr ? joint->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::GetJointSpeed() const
{
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(GetBox2DJoint());
    return joint != nullptr ? joint->GetJointSpeed() * kPhysics2DRadiansToDegrees : 0.0f;
}
