// Wheel shapes: the description, the tire curve, the live shape and its
// step. A wheel is no child of its actor's compound: it touches the world
// by one ray along its suspension, and pushes its actor with the
// suspension's spring-damper and the two tire forces at the contact.

#include "KitInternal.h"
#include "KitShapeFace.h"

#include <algorithm>
#include <cmath>

// Descriptions.

void NxTireFunctionDesc::setToDefault()
{
    extremumSlip = 1.0f;
    extremumValue = 0.02f;
    asymptoteSlip = 2.0f;
    asymptoteValue = 0.01f;
    stiffnessFactor = 1000000.0f;
}

bool NxTireFunctionDesc::isValid() const
{
    for (NxReal value : {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffnessFactor})
        if (!NxIsFinite(value))
            return false;
    return extremumSlip > 0.0f && extremumSlip < asymptoteSlip && extremumValue > 0.0f && asymptoteValue > 0.0f &&
           stiffnessFactor >= 0.0f;
}

NxReal NxTireFunctionDesc::hermiteEval(NxReal slip) const
{
    const NxReal magnitude = std::fabs(slip);
    NxReal value;
    if (magnitude < extremumSlip)
    {
        // Rises from 0 with the secant's slope to a flat top at the extremum.
        const NxReal t = magnitude / extremumSlip;
        value = extremumValue * (2.0f * t - t * t);
    }
    else if (magnitude < asymptoteSlip)
    {
        // Hermite between the two points, flat at both.
        const NxReal t = (magnitude - extremumSlip) / (asymptoteSlip - extremumSlip);
        const NxReal blend = t * t * (3.0f - 2.0f * t);
        value = extremumValue + (asymptoteValue - extremumValue) * blend;
    }
    else
        value = asymptoteValue;
    value *= stiffnessFactor;
    return slip < 0.0f ? -value : value;
}

void NxWheelShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    radius = 1.0f;
    suspensionTravel = 1.0f;
    inverseWheelMass = 1.0f;
    motorTorque = 0.0f;
    brakeTorque = 0.0f;
    steerAngle = 0.0f;
    wheelFlags = 0;
    suspension = NxSpringDesc();
    longitudalTireForceFunction.setToDefault();
    lateralTireForceFunction.setToDefault();
}

namespace
{
bool SuspensionValid(const NxSpringDesc& spring)
{
    return NxIsFinite(spring.spring) && NxIsFinite(spring.damper) && NxIsFinite(spring.targetValue) &&
           spring.spring >= 0.0f && spring.damper >= 0.0f;
}
} // namespace

bool NxWheelShapeDesc::isValid() const
{
    if (!NxIsFinite(radius) || radius <= 0.0f || !NxIsFinite(inverseWheelMass) || inverseWheelMass <= 0.0f)
        return false;
    if (!NxIsFinite(suspensionTravel) || suspensionTravel < 0.0f || !NxIsFinite(brakeTorque) || brakeTorque < 0.0f)
        return false;
    if (!NxIsFinite(motorTorque) || !NxIsFinite(steerAngle) || !SuspensionValid(suspension))
        return false;
    return longitudalTireForceFunction.isValid() && lateralTireForceFunction.isValid() && NxShapeDesc::isValid();
}

// The live shape.

namespace
{
/// The wheel's settings and what its last step found.
struct WheelState
{
    NxReal inverseWheelMass;
    NxReal motorTorque;
    NxReal brakeTorque;
    NxReal steerAngle;
    NxU32 wheelFlags;
    NxSpringDesc suspension;
    NxTireFunctionDesc longitudinal;
    NxTireFunctionDesc lateral;
    NxReal axleSpeed = 0.0f;
    NxShape* contactShape = nullptr;
    int contactSerial = 0;
    NxWheelContactData contact;
};

class KitWheelShape : public KitShapeFace<NxWheelShape>
{
public:
    KitWheelShape(KitActor& actor, const NxShapeDesc& desc) : KitShapeFace(actor, desc)
    {
        const auto& wheel = static_cast<const NxWheelShapeDesc&>(desc);
        state.inverseWheelMass = wheel.inverseWheelMass;
        state.motorTorque = wheel.motorTorque;
        state.brakeTorque = wheel.brakeTorque;
        state.steerAngle = wheel.steerAngle;
        state.wheelFlags = wheel.wheelFlags;
        state.suspension = wheel.suspension;
        state.longitudinal = wheel.longitudalTireForceFunction;
        state.lateral = wheel.lateralTireForceFunction;
    }

    void setRadius(NxReal radius) override
    {
        Set(NxIsFinite(radius) && radius > 0.0f, "NxWheelShape::setRadius: a radius must be finite and above 0",
            [&] { core.radius = radius; });
    }
    NxReal getRadius() const override { return core.radius; }
    void setSuspensionTravel(NxReal travel) override
    {
        Set(NxIsFinite(travel) && travel >= 0.0f,
            "NxWheelShape::setSuspensionTravel: the travel must be finite and not negative",
            [&] { core.height = travel; });
    }
    NxReal getSuspensionTravel() const override { return core.height; }
    void setSuspension(const NxSpringDesc& spring) override
    {
        Set(SuspensionValid(spring), "NxWheelShape::setSuspension: a negative, NaN or infinite spring is refused",
            [&] { state.suspension = spring; });
    }
    NxSpringDesc getSuspension() const override { return state.suspension; }
    void setLongitudalTireForceFunction(const NxTireFunctionDesc& function) override
    {
        Set(function.isValid(), "NxWheelShape::setLongitudalTireForceFunction: invalid tire function",
            [&] { state.longitudinal = function; });
    }
    NxTireFunctionDesc getLongitudalTireForceFunction() const override { return state.longitudinal; }
    void setLateralTireForceFunction(const NxTireFunctionDesc& function) override
    {
        Set(function.isValid(), "NxWheelShape::setLateralTireForceFunction: invalid tire function",
            [&] { state.lateral = function; });
    }
    NxTireFunctionDesc getLateralTireForceFunction() const override { return state.lateral; }
    void setInverseWheelMass(NxReal inverseMass) override
    {
        Set(NxIsFinite(inverseMass) && inverseMass > 0.0f,
            "NxWheelShape::setInverseWheelMass: the inverse mass must be finite and above 0",
            [&] { state.inverseWheelMass = inverseMass; });
    }
    NxReal getInverseWheelMass() const override { return state.inverseWheelMass; }
    void setWheelFlags(NxU32 flags) override
    {
        Set(true, "", [&] { state.wheelFlags = flags; });
    }
    NxU32 getWheelFlags() const override { return state.wheelFlags; }
    void setMotorTorque(NxReal torque) override
    {
        Set(NxIsFinite(torque), "NxWheelShape::setMotorTorque: a NaN or infinite torque is refused",
            [&] { state.motorTorque = torque; });
    }
    NxReal getMotorTorque() const override { return state.motorTorque; }
    void setBrakeTorque(NxReal torque) override
    {
        Set(NxIsFinite(torque) && torque >= 0.0f,
            "NxWheelShape::setBrakeTorque: the torque must be finite and not negative",
            [&] { state.brakeTorque = torque; });
    }
    NxReal getBrakeTorque() const override { return state.brakeTorque; }
    void setSteerAngle(NxReal angle) override
    {
        Set(NxIsFinite(angle), "NxWheelShape::setSteerAngle: a NaN or infinite angle is refused",
            [&] { state.steerAngle = angle; });
    }
    NxReal getSteerAngle() const override { return state.steerAngle; }
    void setAxleSpeed(NxReal speed) override
    {
        Set(NxIsFinite(speed), "NxWheelShape::setAxleSpeed: a NaN or infinite speed is refused",
            [&] { state.axleSpeed = speed; });
    }
    NxReal getAxleSpeed() const override { return state.axleSpeed; }
    NxShape* getContact(NxWheelContactData& data) const override
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        // The shape touched may have gone since the step.
        if (state.contactShape == nullptr || core.actor.Scene().ShapeOfSerial(state.contactSerial) == nullptr)
            return nullptr;
        data = state.contact;
        return state.contactShape;
    }

    WheelState state;

private:
    template <class Store>
    void Set(bool valid, const char* refusal, Store&& store)
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        if (!valid)
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, refusal);
            return;
        }
        store();
    }
};

btScalar InverseMassAlong(const btRigidBody& body, const btVector3& arm, const btVector3& direction)
{
    const btVector3 turn = arm.cross(direction);
    return body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
}

/// The body of a dynamic actor that takes forces (asleep or awake), else null.
btRigidBody* PushedBody(KitActor& actor)
{
    if (!actor.isDynamic() || actor.IsKinematic() || actor.LeftScene())
        return nullptr;
    return &actor.Body();
}

struct WheelPush
{
    btVector3 force;
    btVector3 arm;
    btRigidBody* ground;
    btVector3 groundArm;
};

struct WheelRay
{
    NxMat34 top;
    NxRaycastHit hit;
    NxShape* shape = nullptr;
};
} // namespace

NxShape* KitMakeWheelShape(KitActor& actor, const NxShapeDesc& desc)
{
    return new KitWheelShape(actor, desc);
}

void KitDeleteWheelShape(NxShape* shape)
{
    delete static_cast<KitWheelShape*>(shape);
}

KitShapeCore& KitWheelCoreOf(NxShape& shape)
{
    return static_cast<KitWheelShape&>(shape).core;
}

// The step. The suspension pushes along the wheel's up axis by
// k (compression - target travel) + c (compression speed), never pulling.
// The tire forces come from the slip speeds: longitudinal the rim's speed
// less the forward speed, lateral the sideways speed. Each force is held
// below what would reverse its slip within the step (the actor's wheels on
// the ground share the body), so a stiff curve settles instead of ringing.
void KitStepWheels(KitActor& actor, NxReal dt)
{
    std::vector<KitWheelShape*> wheels;
    for (KitShapeCore* core : actor.Cores())
        if (core->type == NX_SHAPE_WHEEL)
            wheels.push_back(static_cast<KitWheelShape*>(&core->iface));
    if (wheels.empty() || dt <= 0.0f || actor.LeftScene())
        return;
    KitScene& scene = actor.Scene();
    std::vector<WheelRay> rays(wheels.size());
    int grounded = 0;
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        KitShapeCore& core = wheels[i]->core;
        rays[i].top = core.GlobalPose();
        NxRay ray{rays[i].top.t, (rays[i].top.M * NxVec3(0.0f, 1.0f, 0.0f)) * -1.0f};
        if ((core.flags & NX_SF_DISABLE_COLLISION) == 0)
            rays[i].shape = scene.WheelRaycast(core, ray, core.height + core.radius, rays[i].hit);
        grounded += rays[i].shape != nullptr;
    }
    btRigidBody* body = PushedBody(actor);
    btVector3 pushes(0, 0, 0);
    std::vector<WheelPush> applied;
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        KitShapeCore& core = wheels[i]->core;
        WheelState& state = wheels[i]->state;
        const NxReal r = core.radius;
        const NxReal travel = core.height;
        const NxReal inertia = 0.5f / state.inverseWheelMass * r * r;
        // Motor first; the brake then holds the axle, at most to a stop.
        state.axleSpeed += state.motorTorque * dt / inertia;
        const NxReal brakeChange = state.brakeTorque * dt / inertia;
        const bool locked = state.brakeTorque > 0.0f && brakeChange >= std::fabs(state.axleSpeed);
        state.axleSpeed = locked ? 0.0f : state.axleSpeed - std::copysign(brakeChange, state.axleSpeed);
        // Torques that overflow the spin (finite settings can) stop the axle instead.
        if (!std::isfinite(state.axleSpeed))
            state.axleSpeed = 0.0f;
        const WheelRay& ray = rays[i];
        state.contactShape = ray.shape;
        if (ray.shape == nullptr)
        {
            state.contact = NxWheelContactData();
            continue;
        }
        KitShapeCore& other = CoreOf(*ray.shape);
        state.contactSerial = other.serial;
        const btVector3 up = ToBt(ray.top.M * NxVec3(0.0f, 1.0f, 0.0f));
        const btVector3 point = ToBt(ray.hit.worldImpact);
        const btVector3 normal = ToBt(ray.hit.worldNormal);
        btRigidBody* ground = PushedBody(other.actor);
        const btVector3 groundVelocity =
            other.actor.isDynamic() && !other.actor.LeftScene()
                ? other.actor.Body().getVelocityInLocalPoint(point - other.actor.Body().getCenterOfMassPosition())
                : btVector3(0, 0, 0);
        const btVector3 arm = point - actor.Body().getCenterOfMassPosition();
        const btVector3 velocity = (actor.isDynamic() ? actor.Body().getVelocityInLocalPoint(arm) : btVector3(0, 0, 0)) -
                                   groundVelocity;

        // The rolling frame on the ground: forward turned by the steer angle.
        const NxReal steer = state.steerAngle;
        btVector3 forward = ToBt(ray.top.M * NxVec3(std::sin(steer), 0.0f, std::cos(steer)));
        forward -= normal * normal.dot(forward);
        if (forward.length2() < 1e-12f)
            forward = ToBt(ray.top.M * NxVec3(0.0f, 0.0f, 1.0f));
        forward.normalize();
        const btVector3 sideways = normal.cross(forward).normalized();

        const NxReal extension = std::clamp(ray.hit.distance - r, 0.0f, travel);
        const NxReal compression = travel - extension;
        const NxReal compressionSpeed = -velocity.dot(up);
        NxReal spring = state.suspension.spring;
        NxReal damper = state.suspension.damper;
        if (body != nullptr)
        {
            // Softened where the explicit step would go unstable: w k dt² and w c dt
            // within 1 (w the body's inverse mass at the contact, times the wheels sharing it).
            const btScalar w = InverseMassAlong(*body, arm, up) * static_cast<btScalar>(grounded);
            spring = std::min(spring, 1.0f / (w * dt * dt));
            damper = std::min(damper, 1.0f / (w * dt));
        }
        const NxReal target = std::clamp(state.suspension.targetValue, 0.0f, 1.0f) * travel;
        const NxReal push =
            std::max(0.0f, spring * (compression - target) + damper * compressionSpeed);

        const NxReal forwardSpeed = velocity.dot(forward);
        const NxReal sidewaysSpeed = velocity.dot(sideways);
        const NxReal longitudinalSlip = state.axleSpeed * r - forwardSpeed;
        const NxReal lateralSlip = sidewaysSpeed;
        NxReal longitudinal = state.longitudinal.hermiteEval(longitudinalSlip);
        NxReal lateral = -state.lateral.hermiteEval(lateralSlip);
        const btScalar share = static_cast<btScalar>(grounded);
        const btScalar wForward = body != nullptr ? InverseMassAlong(*body, arm, forward) * share : 0.0f;
        const btScalar wSideways = body != nullptr ? InverseMassAlong(*body, arm, sideways) * share : 0.0f;
        const NxReal spin = locked ? 0.0f : r * r / inertia;
        if (wForward + spin > 0.0f)
        {
            const NxReal most = std::fabs(longitudinalSlip) / (dt * (wForward + spin));
            longitudinal = std::clamp(longitudinal, -most, most);
        }
        else
            longitudinal = 0.0f;
        if (wSideways > 0.0f)
        {
            const NxReal most = std::fabs(lateralSlip) / (dt * wSideways);
            lateral = std::clamp(lateral, -most, most);
        }
        else
            lateral = 0.0f;
        if (!locked)
            state.axleSpeed -= longitudinal * r * dt / inertia;
        if (!std::isfinite(state.axleSpeed))
            state.axleSpeed = 0.0f;

        btVector3 force = up * push + forward * longitudinal + sideways * lateral;
        // Settings near float's end can overflow the product: such a wheel pushes nothing.
        if (!std::isfinite(force.x()) || !std::isfinite(force.y()) || !std::isfinite(force.z()))
            force.setZero();
        pushes += force;
        applied.push_back(WheelPush{force, arm, ground, ground != nullptr ? point - ground->getCenterOfMassPosition()
                                                                          : btVector3(0, 0, 0)});

        NxWheelContactData& contact = state.contact;
        contact.contactPoint = ray.hit.worldImpact;
        contact.contactNormal = ray.hit.worldNormal;
        contact.longitudalDirection = ToNx(forward);
        contact.lateralDirection = ToNx(sideways);
        contact.contactForce = push;
        contact.longitudalSlip = longitudinalSlip;
        contact.lateralSlip = lateralSlip;
        contact.longitudalImpulse = longitudinal * dt;
        contact.lateralImpulse = lateral * dt;
        contact.otherShapeMaterialIndex = other.material;
        contact.contactPosition = extension;
    }
    if (body == nullptr)
        return;
    // Bullet would put a body to sleep at the slow end of a bounce on its
    // springs: one the wheels and gravity do not hold still stays awake. A
    // body asleep wakes when its wheels no longer carry it, and is left
    // asleep (unpushed) while they do.
    const btScalar unbalanced = (pushes + body->getGravity() / body->getInvMass()).length() * body->getInvMass();
    if (!body->isActive())
    {
        if (unbalanced <= 0.2f)
            return;
        body->activate(true);
    }
    if (unbalanced > 0.01f || body->getLinearVelocity().length() > 0.01f ||
        body->getAngularVelocity().length() > 0.01f)
        body->setDeactivationTime(0.0f);
    for (const WheelPush& push : applied)
    {
        body->applyForce(push.force, push.arm);
        if (push.ground != nullptr && push.ground->isActive())
            push.ground->applyForce(-push.force, push.groundArm);
    }
}
