#include "Runtime/physics/joints/HingeJoint.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/joints/JointKit.h"

#include <utility>

IMPLEMENT_CLASS(HingeJoint)
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

namespace
{
constexpr const char* kLimitsOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

/// Within +-360, reported when clamped.
float ClampLimit(float degrees, const Object& owner)
{
    if (degrees < -360.0f || degrees > 360.0f)
    {
        ErrorStringObject(kLimitsOutOfBounds, owner.GetInstanceID());
        return degrees < -360.0f ? -360.0f : 360.0f;
    }
    return degrees;
}

NxJointLimitPairDesc LimitsToKit(const JointLimits& limits, const Object& owner)
{
    NxJointLimitPairDesc pair;
    pair.low.value = JointDegreesToRadians(ClampLimit(limits.min, owner));
    pair.low.restitution = limits.minBounce;
    pair.low.hardness = limits.minHardness;
    pair.high.value = JointDegreesToRadians(ClampLimit(limits.max, owner));
    pair.high.restitution = limits.maxBounce;
    pair.high.hardness = limits.maxHardness;
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

NxMotorDesc MotorToKit(const JointMotor& motor)
{
    NxMotorDesc kit;
    kit.velTarget = JointDegreesToRadians(motor.targetVelocity);
    kit.maxForce = motor.force;
    kit.freeSpin = static_cast<NxU32>(motor.freeSpin);
    return kit;
}

NxSpringDesc SpringToKit(const JointSpring& spring)
{
    NxSpringDesc kit;
    kit.spring = spring.spring;
    kit.damper = spring.damper;
    kit.targetValue = JointDegreesToRadians(spring.targetPosition);
    return kit;
}
} // namespace

HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

void HingeJoint::Create()
{
    NxRevoluteJointDesc desc;
    if (IsSimulating())
        m_Joint->isRevoluteJoint()->saveToDesc(desc);
    desc.motor = MotorToKit(m_Motor);
    desc.limit = LimitsToKit(m_Limits, *this);
    desc.spring = SpringToKit(m_Spring);
    desc.flags = (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0u) | (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0u) |
                 (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0u);
    if (FinishCreate(desc, 0))
        CreateOrLoad(desc, &NxJoint::isRevoluteJoint);
}

void HingeJoint::ApplyAxes(int mask)
{
    ApplyAxesOf<NxRevoluteJointDesc>(&NxJoint::isRevoluteJoint, mask);
}

void HingeJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxRevoluteJointDesc>(&NxJoint::isRevoluteJoint, enable);
}

void HingeJoint::SetFlag(unsigned flag, bool on)
{
    if (m_Joint == nullptr)
        return;
    NxRevoluteJoint* revolute = m_Joint->isRevoluteJoint();
    const NxU32 flags = revolute->getFlags();
    revolute->setFlags(on ? (flags | flag) : (flags & ~flag));
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SetFlag(NX_RJF_MOTOR_ENABLED, use);
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SetFlag(NX_RJF_LIMIT_ENABLED, use);
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    SetFlag(NX_RJF_SPRING_ENABLED, use);
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    if (m_Joint != nullptr)
        m_Joint->isRevoluteJoint()->setMotor(MotorToKit(m_Motor));
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    if (m_Joint != nullptr)
        m_Joint->isRevoluteJoint()->setSpring(SpringToKit(m_Spring));
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    if (m_Joint == nullptr)
        return;
    m_Joint->isRevoluteJoint()->setLimits(LimitsToKit(m_Limits, *this));
    m_Joint->isRevoluteJoint()->setMotor(MotorToKit(m_Motor));
}

float HingeJoint::GetVelocity() const
{
    return m_Joint != nullptr ? JointRadiansToDegrees(m_Joint->isRevoluteJoint()->getVelocity()) : 0.0f;
}

float HingeJoint::GetAngle() const
{
    return m_Joint != nullptr ? JointRadiansToDegrees(m_Joint->isRevoluteJoint()->getAngle()) : 0.0f;
}
