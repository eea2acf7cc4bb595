/*
 * Keeps the wheel's settings in plain fields and mirrors them into a kit wheel shape whenever one
 * exists. A setter stores the raw value first and then pushes it, scaled where needed, through
 * Wheel(), which yields null when there is no wheel shape. Create fills a descriptor from the same
 * fields, so values set before the shape exists take effect when it is built. Radius and
 * suspension travel depend on the Transform's scale and are pushed again by ScaleChanged, while
 * the centre reaches the shape as part of its pose through TransformChanged.
 */
#include "Runtime/physics/wheels/WheelCollider.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include "PhysicsKit/PhysicsKit.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(WheelCollider)
IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

namespace
{
/// The scene's second material: no friction, the tire curves grip instead.
constexpr NxU16 kWheelMaterialIndex = 2;
/// Slip speeds in both directions.
constexpr NxU32 kWheelSlipSpeedFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
// Floor for the scaled radius, the scaled travel and the mass. It keeps the inverse mass finite:
// at the floor it is about 100000.
constexpr float kMinimumSize = 1e-5f;

// Starts from a default-built descriptor, so a field not copied here keeps the kit's own value.
NxTireFunctionDesc ToKitCurve(const WheelFrictionCurve& curve)
{
    NxTireFunctionDesc desc;
    desc.extremumSlip = curve.extremumSlip;
    desc.extremumValue = curve.extremumValue;
    desc.asymptoteSlip = curve.asymptoteSlip;
    desc.asymptoteValue = curve.asymptoteValue;
    desc.stiffnessFactor = curve.stiffnessFactor;
    return desc;
}

// The spring's target position becomes the kit's target value without scaling or a change of unit.
NxSpringDesc ToKitSpring(const JointSpring& spring)
{
    NxSpringDesc desc;
    desc.spring = spring.spring;
    desc.damper = spring.damper;
    desc.targetValue = spring.targetPosition;
    return desc;
}

/// The kit's own tire defaults, which the constructor starts from.
WheelFrictionCurve KitDefaultCurve()
{
    const NxTireFunctionDesc kit;
    WheelFrictionCurve curve;
    curve.extremumSlip = kit.extremumSlip;
    curve.extremumValue = kit.extremumValue;
    curve.asymptoteSlip = kit.asymptoteSlip;
    curve.asymptoteValue = kit.asymptoteValue;
    curve.stiffnessFactor = kit.stiffnessFactor;
    return curve;
}

Vector3f ToVector(const NxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
} // namespace

// The curves start from the kit's defaults here, whereas Reset uses the defaults of
// WheelFrictionCurve itself. The damper and target of the suspension spring stay as JointSpring
// builds them.
WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_ForwardFriction(KitDefaultCurve()),
      m_SidewaysFriction(KitDefaultCurve()), m_Radius(1.0f), m_SuspensionDistance(0.1f), m_Mass(1.0f)
{
    m_SuspensionSpring.spring = 1.0f;
}

// Writes the fields directly and leaves a live shape alone; AwakeAfterLoad is what pushes the
// fields to it.
void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_SuspensionSpring = JointSpring();
    m_SuspensionSpring.spring = 1.0f;
    m_ForwardFriction = WheelFrictionCurve();
    m_SidewaysFriction = WheelFrictionCurve();
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

// Fits the wheel to the object's local bounds: a y extent of 0.4 gives radius 0.4 and suspension
// distance 0.04. It goes through the setters, so a live shape follows at once. Spring and mass are
// left as they are.
void WheelCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        SetCenter(bounds.GetCenter());
        SetRadius(bounds.GetExtent().y);
        SetSuspensionDistance(bounds.GetExtent().y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(WheelFrictionCurve());
    SetSidewaysFriction(WheelFrictionCurve());
}

// Passes each field through its own setter. The stored value does not change, but the setters
// still push it, which brings an existing shape in line with freshly loaded fields.
void WheelCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::AwakeAfterLoad(mode);
}

// One null test on the result covers both having no shape and having a shape that is not a wheel.
NxWheelShape* WheelCollider::Wheel() const
{
    return m_Shape != nullptr ? m_Shape->isWheel() : nullptr;
}

void WheelCollider::WakeBody() const
{
    if (m_Shape != nullptr)
        m_Shape->getActor().wakeUp(kPhysicsWakeCounter);
}

// Scales by the world y scale alone and drops the sign: radius 0.5 under a y scale of -2 gives 1.
// With the floor as the first argument, std::max also returns the floor for a NaN, since the
// comparison is false.
float WheelCollider::GetScaledRadius() const
{
    Transform* transform = GetTransformPtr();
    const float scale = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(kMinimumSize, std::fabs(m_Radius * scale));
}

// Follows the same rule as the radius, so a distance of 0 still reaches the kit as 1e-5 while the
// field keeps 0.
float WheelCollider::GetScaledSuspensionDistance() const
{
    Transform* transform = GetTransformPtr();
    const float scale = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(kMinimumSize, std::fabs(m_SuspensionDistance * scale));
}

// Setters store only a changed value, but a live shape always gets it and the body wakes.

void WheelCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (m_Shape == nullptr)
        return;
    // The centre is part of the shape's pose, not a wheel parameter, so it is applied the way a
    // move of the Transform is. m_Center must be stored before this call, since GetShapeWorldPose
    // reads it.
    TransformChanged(kColliderGeometryChanged | 3);
    WakeBody();
}

// The field keeps the unscaled radius, which GetRadius returns; the kit gets the scaled one.
void WheelCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setRadius(GetScaledRadius());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setSuspensionTravel(GetScaledSuspensionDistance());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (spring.spring != m_SuspensionSpring.spring || spring.damper != m_SuspensionSpring.damper ||
        spring.targetPosition != m_SuspensionSpring.targetPosition)
        m_SuspensionSpring = spring;
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setSuspension(ToKitSpring(m_SuspensionSpring));
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (curve != m_ForwardFriction)
        m_ForwardFriction = curve;
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setLongitudalTireForceFunction(ToKitCurve(m_ForwardFriction));
        WakeBody();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (curve != m_SidewaysFriction)
        m_SidewaysFriction = curve;
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setLateralTireForceFunction(ToKitCurve(m_SidewaysFriction));
        WakeBody();
    }
}

// Stores a zero or negative mass as 1e-5. The kit takes the inverse, so a mass of 20 is sent as
// 0.05.
void WheelCollider::SetMass(float mass)
{
    // A NaN is kept out as well: the kit would refuse its inverse for good.
    if (mass != m_Mass && !std::isnan(mass))
        m_Mass = std::max(kMinimumSize, mass);
    if (NxWheelShape* wheel = Wheel())
    {
        // The floor is applied again because a mass that was loaded straight into the field has
        // not passed the clamp above. A loaded 0 is sent as if it were 1e-5.
        wheel->setInverseWheelMass(1.0f / std::max(kMinimumSize, m_Mass));
        WakeBody();
    }
}

float WheelCollider::GetMotorTorque() const
{
    const NxWheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getMotorTorque() : 0.0f;
}

// Without a shape the value is dropped. Create does not carry torques or the steer angle over
// either, so they must be set again after a rebuild.
void WheelCollider::SetMotorTorque(float torque)
{
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setMotorTorque(torque);
        WakeBody();
    }
}

float WheelCollider::GetBrakeTorque() const
{
    const NxWheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getBrakeTorque() : 0.0f;
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setBrakeTorque(torque);
        WakeBody();
    }
}

// The kit works in radians, scripts in degrees; the setter converts the other way, so 90 degrees
// is stored as about 1.5708.
float WheelCollider::GetSteerAngle() const
{
    const NxWheelShape* wheel = Wheel();
    return wheel != nullptr ? JointRadiansToDegrees(wheel->getSteerAngle()) : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (NxWheelShape* wheel = Wheel())
    {
        wheel->setSteerAngle(JointDegreesToRadians(degrees));
        WakeBody();
    }
}

// The kit fills a contact record in any case of contact, but here just the returned shape counts:
// null means the wheel touches nothing.
bool WheelCollider::IsGrounded() const
{
    const NxWheelShape* wheel = Wheel();
    NxWheelContactData contact;
    return wheel != nullptr && wheel->getContact(contact) != nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    const NxWheelShape* wheel = Wheel();
    if (wheel == nullptr)
        return false;
    NxWheelContactData contact;
    NxShape* ground = wheel->getContact(contact);
    if (ground == nullptr)
        return false;
    // From here on a contact is certain, so hit is written as a whole or not at all.
    hit.point = ToVector(contact.contactPoint);
    hit.normal = ToVector(contact.contactNormal);
    hit.forwardDir = ToVector(contact.longitudalDirection);
    hit.sidewaysDir = ToVector(contact.lateralDirection);
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    hit.collider = ColliderOfShape(*ground);
    return true;
}

// Axle speed is in radians per second: 6.2831855 is one turn per second and so gives 60.
float WheelCollider::GetRpm() const
{
    const NxWheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getAxleSpeed() / 6.2831855f * 60.0f : 0.0f;
}

// Builds the shape anew from the fields, removing an existing one first. The ignored body is
// passed on to the search, so that a body on its way out is not chosen.
void WheelCollider::Create(const Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        Cleanup();
    NxWheelShapeDesc desc;
    desc.radius = GetScaledRadius();
    desc.suspensionTravel = GetScaledSuspensionDistance();
    desc.suspension = ToKitSpring(m_SuspensionSpring);
    desc.longitudalTireForceFunction = ToKitCurve(m_ForwardFriction);
    desc.lateralTireForceFunction = ToKitCurve(m_SidewaysFriction);
    desc.inverseWheelMass = 1.0f / std::max(kMinimumSize, m_Mass);
    desc.wheelFlags = kWheelSlipSpeedFlags;
    desc.materialIndex = kWheelMaterialIndex;
    desc.shapeFlags &= ~static_cast<NxU32>(NX_TRIGGER_ENABLE);
    // The old shape is already gone at this point, so without a body the collider ends up with no
    // shape and its setters just store values.
    if (FindNewAttachedRigidbody(ignore) == nullptr)
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinishCreate(desc, false, ignore);
}

// Radius and travel are the two wheel parameters derived from the scale. The raw fields stay
// unchanged, so repeated scale changes do not add up.
void WheelCollider::ScaleChanged()
{
    NxWheelShape* wheel = Wheel();
    if (wheel == nullptr)
        return;
    wheel->setRadius(GetScaledRadius());
    wheel->setSuspensionTravel(GetScaledSuspensionDistance());
    WakeBody();
}

void WheelCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetCentredWorldPose(m_Center, position, rotation);
}

bool WheelCollider::GetRelativeToParentPositionAndRotation(Transform&, Transform& bodyTransform, Matrix4x4f& matrix)
{
    return GetShapePoseInBody(bodyTransform, matrix);
}

// The pose is applied after the base class has handled the change; the wake comes last so that a
// sleeping body reacts to the new pose.
void WheelCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    ApplyPoseChange(changeMask);
    WakeBody();
}

void WheelCollider::UpdateStaticPose()
{
    SetStaticShapePose();
}
