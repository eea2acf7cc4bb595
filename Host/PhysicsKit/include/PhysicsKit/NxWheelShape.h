#pragma once
// The wheel shape: a ray along the suspension from the wheel's top (the
// shape's origin, pointing down its -y axis), a spring-damper toward the
// target position, and the tire forces of two curves at the contact. The
// wheel rolls about the shape's x axis and faces its z axis turned by the
// steer angle. It collides with nothing itself: only the ray touches.

#include "PhysicsKit/NxJoint.h"
#include "PhysicsKit/NxShapes.h"

/// What the tire curves read as slip.
enum NxWheelShapeFlags : NxU32
{
    NX_WF_WHEEL_AXIS_CONTACT_NORMAL = 1,
    /// The lateral slip is the sideways speed at the contact.
    NX_WF_INPUT_LAT_SLIPVELOCITY = 2,
    /// The longitudinal slip is the rim's speed less the forward speed.
    NX_WF_INPUT_LNG_SLIPVELOCITY = 4,
};

/// A tire force curve: from 0 up to the extremum, then down (or up) to the
/// asymptote, flat beyond; hermite between the points; times the stiffness.
class NxTireFunctionDesc
{
public:
    NxTireFunctionDesc() { setToDefault(); }
    void setToDefault();
    /// Extremum slip above 0 and below the asymptote slip, both values above 0,
    /// stiffness not negative, all finite.
    bool isValid() const;
    /// The force at a slip (odd in the slip).
    NxReal hermiteEval(NxReal slip) const;

    NxReal extremumSlip;
    NxReal extremumValue;
    NxReal asymptoteSlip;
    NxReal asymptoteValue;
    NxReal stiffnessFactor;
};

class NxWheelShapeDesc : public NxShapeDesc
{
public:
    NxWheelShapeDesc() : NxShapeDesc(NX_SHAPE_WHEEL) { setToDefault(); }
    void setToDefault() override;
    bool isValid() const override;

    NxReal radius = 1.0f;
    NxReal suspensionTravel = 1.0f;
    NxReal inverseWheelMass = 1.0f;
    NxReal motorTorque = 0.0f;
    NxReal brakeTorque = 0.0f;
    /// Radians about the shape's y axis.
    NxReal steerAngle = 0.0f;
    NxU32 wheelFlags = 0;
    /// Spring and damper of the suspension; targetValue 0 is fully extended, 1 fully compressed.
    NxSpringDesc suspension;
    NxTireFunctionDesc longitudalTireForceFunction;
    NxTireFunctionDesc lateralTireForceFunction;
};

/// The wheel's ground contact of the last step.
struct NxWheelContactData
{
    NxVec3 contactPoint;
    NxVec3 contactNormal;
    NxVec3 longitudalDirection;
    NxVec3 lateralDirection;
    /// The suspension's push along the normal.
    NxReal contactForce = 0.0f;
    NxReal longitudalSlip = 0.0f;
    NxReal lateralSlip = 0.0f;
    NxReal longitudalImpulse = 0.0f;
    NxReal lateralImpulse = 0.0f;
    NxU16 otherShapeMaterialIndex = 0;
    /// How far the wheel's centre hangs below its top (0 fully compressed, the travel fully extended).
    NxReal contactPosition = 0.0f;
};

class NxWheelShape : public NxShape
{
public:
    /// Each setter refuses (with a report) what the description's check would.
    virtual void setRadius(NxReal radius) = 0;
    virtual NxReal getRadius() const = 0;
    virtual void setSuspensionTravel(NxReal travel) = 0;
    virtual NxReal getSuspensionTravel() const = 0;
    virtual void setSuspension(const NxSpringDesc& spring) = 0;
    virtual NxSpringDesc getSuspension() const = 0;
    virtual void setLongitudalTireForceFunction(const NxTireFunctionDesc& function) = 0;
    virtual NxTireFunctionDesc getLongitudalTireForceFunction() const = 0;
    virtual void setLateralTireForceFunction(const NxTireFunctionDesc& function) = 0;
    virtual NxTireFunctionDesc getLateralTireForceFunction() const = 0;
    virtual void setInverseWheelMass(NxReal inverseMass) = 0;
    virtual NxReal getInverseWheelMass() const = 0;
    virtual void setWheelFlags(NxU32 flags) = 0;
    virtual NxU32 getWheelFlags() const = 0;
    virtual void setMotorTorque(NxReal torque) = 0;
    virtual NxReal getMotorTorque() const = 0;
    virtual void setBrakeTorque(NxReal torque) = 0;
    virtual NxReal getBrakeTorque() const = 0;
    virtual void setSteerAngle(NxReal angle) = 0;
    virtual NxReal getSteerAngle() const = 0;
    /// Radians per second about the axle.
    virtual void setAxleSpeed(NxReal speed) = 0;
    virtual NxReal getAxleSpeed() const = 0;
    /// The shape touched in the last step (its data filled), or null.
    virtual NxShape* getContact(NxWheelContactData& data) const = 0;
    NxWheelShape* isWheel() override { return this; }
};
