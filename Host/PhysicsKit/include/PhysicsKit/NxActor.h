#pragma once
// Actors: a static actor (no body) or a dynamic one (a body: mass, velocities,
// damping, flags), each with its shapes. The actor's pose is its frame; the
// body's centre of mass and principal axes sit in it at the mass-local pose.

#include "PhysicsKit/NxShapes.h"

class NxScene;

enum NxBodyFlag : NxU32
{
    NX_BF_DISABLE_GRAVITY = 1,
    NX_BF_FROZEN_POS_X = 2,
    NX_BF_FROZEN_POS_Y = 4,
    NX_BF_FROZEN_POS_Z = 8,
    NX_BF_FROZEN_ROT_X = 16,
    NX_BF_FROZEN_ROT_Y = 32,
    NX_BF_FROZEN_ROT_Z = 64,
    NX_BF_FROZEN = 0x7E,
    NX_BF_KINEMATIC = 128,
    NX_BF_VISUALIZATION = 0x100,
    NX_BF_ENERGY_SLEEP_TEST = 0x800,
};

enum NxActorFlag : NxU32
{
    NX_AF_DISABLE_COLLISION = 1,
    NX_AF_DISABLE_RESPONSE = 2,
    NX_AF_LOCK_COM = 4,
    NX_AF_FLUID_DISABLE_COLLISION = 8,
    NX_AF_CONTACT_MODIFICATION = 16,
    /// Stored and read back; the kit's friction is one coefficient either way.
    NX_AF_FORCE_CONE_FRICTION = 32,
};

// A plain number from the caller's data: the type holds any int, and a mode
// that names none applies nothing.
enum NxForceMode : int
{
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_SMOOTH_IMPULSE = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION = 5,
};

class NxBodyDesc
{
public:
    /// Mass-local pose identity, inertia 0 (from the shapes), mass 0 (from the
    /// shapes), velocities 0, wake counter 0.4, damping 0 and 0.05, maximum
    /// angular velocity -1 (the scene's), sleep velocities -1 (the scene's),
    /// 4 solver iterations, flags NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST.
    void setToDefault() { *this = NxBodyDesc(); }
    /// Finite values, mass and inertia not negative, at least one iteration.
    bool isValid() const;

    NxMat34 massLocalPose;
    NxVec3 massSpaceInertia;
    NxReal mass = 0.0f;
    NxVec3 linearVelocity;
    NxVec3 angularVelocity;
    NxReal wakeUpCounter = 0.4f;
    NxReal linearDamping = 0.0f;
    NxReal angularDamping = 0.05f;
    NxReal maxAngularVelocity = -1.0f;
    NxReal CCDMotionThreshold = 0.0f;
    NxU32 flags = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST;
    NxReal sleepLinearVelocity = -1.0f;
    NxReal sleepAngularVelocity = -1.0f;
    NxU32 solverIterationCount = 4;
    NxReal contactReportThreshold = NX_MAX_REAL;
};

class NxActorDesc
{
public:
    void setToDefault() { *this = NxActorDesc(); }
    /// At most 256 shapes, each valid; a body description that is valid; a
    /// dynamic actor needs a mass, a density or a shape to take them from.
    bool isValid() const;

    /// Borrowed for the call; the actor copies them.
    const NxShapeDesc* const* shapes = nullptr;
    NxU32 shapeCount = 0;
    /// Null: a static actor.
    const NxBodyDesc* body = nullptr;
    NxReal density = 0.0f;
    NxMat34 globalPose;
    NxU32 flags = 0;
    NxU16 group = 0;
    void* userData = nullptr;
    const char* name = nullptr;
};

/// A live actor. Its userData is the engine's (the rigid body, or null for a
/// collider's own static actor). Setters given a NaN or infinite value
/// refuse it (reported once per actor and kind) and keep the old value.
class NxActor
{
public:
    virtual NxScene& getScene() const = 0;
    virtual bool isDynamic() const = 0;

    // Shapes.
    virtual NxU32 getNbShapes() const = 0;
    /// The shapes in creation order; valid until the next shape change.
    virtual NxShape* const* getShapes() const = 0;
    virtual NxShape* createShape(const NxShapeDesc& desc) = 0;
    virtual void releaseShape(NxShape& shape) = 0;
    /// Sweeps the actor's solid shapes (not its triggers or meshes) along
    /// motion against the scene's other shapes, as the scene's capsule sweep
    /// does (NX_SF_ flags); sweepShape names the actor's shape that touched.
    /// A NaN or infinite motion is refused.
    virtual NxU32 linearSweep(const NxVec3& motion, NxU32 flags, void* userData, NxU32 capacity,
                              NxSweepQueryHit* hits, NxUserEntityReport<NxSweepQueryHit>* report) = 0;

    // Pose.
    virtual NxMat34 getGlobalPose() const = 0;
    virtual NxVec3 getGlobalPosition() const = 0;
    virtual NxMat33 getGlobalOrientation() const = 0;
    virtual NxQuat getGlobalOrientationQuat() const = 0;
    virtual void setGlobalPose(const NxMat34& pose) = 0;
    virtual void setGlobalPosition(const NxVec3& position) = 0;
    virtual void setGlobalOrientation(const NxMat33& orientation) = 0;
    virtual void setGlobalOrientationQuat(const NxQuat& orientation) = 0;
    /// Kinematic targets reached at the next step (contacts see the speed);
    /// on a body that is not kinematic they set the pose.
    virtual void moveGlobalPose(const NxMat34& pose) = 0;
    virtual void moveGlobalPosition(const NxVec3& position) = 0;
    virtual void moveGlobalOrientation(const NxMat33& orientation) = 0;
    virtual void moveGlobalOrientationQuat(const NxQuat& orientation) = 0;

    // Velocities and damping (damping d slows by 1 / (1 + dt d) per step).
    virtual NxVec3 getLinearVelocity() const = 0;
    virtual void setLinearVelocity(const NxVec3& velocity) = 0;
    virtual NxVec3 getAngularVelocity() const = 0;
    virtual void setAngularVelocity(const NxVec3& velocity) = 0;
    virtual NxReal getLinearDamping() const = 0;
    virtual void setLinearDamping(NxReal damping) = 0;
    virtual NxReal getAngularDamping() const = 0;
    virtual void setAngularDamping(NxReal damping) = 0;
    virtual NxReal getMaxAngularVelocity() const = 0;
    virtual void setMaxAngularVelocity(NxReal velocity) = 0;
    virtual NxVec3 getPointVelocity(const NxVec3& worldPoint) const = 0;
    virtual NxVec3 getLocalPointVelocity(const NxVec3& localPoint) const = 0;

    // Mass.
    virtual NxReal getMass() const = 0;
    virtual void setMass(NxReal mass) = 0;
    /// Mass and inertia from the shapes: with totalMass > 0 the mass is shared
    /// by volume, else each shape has density x volume. Triggers do not count.
    virtual void updateMassFromShapes(NxReal density, NxReal totalMass) = 0;
    virtual void setCMassOffsetLocalPosition(const NxVec3& position) = 0;
    virtual void setCMassOffsetLocalOrientation(const NxMat33& orientation) = 0;
    virtual NxVec3 getCMassLocalPosition() const = 0;
    virtual NxMat33 getCMassLocalOrientation() const = 0;
    virtual NxMat34 getCMassLocalPose() const = 0;
    virtual NxVec3 getCMassGlobalPosition() const = 0;
    virtual NxVec3 getMassSpaceInertiaTensor() const = 0;
    virtual void setMassSpaceInertiaTensor(const NxVec3& inertia) = 0;

    // Flags and groups.
    virtual void raiseBodyFlag(NxBodyFlag flag) = 0;
    virtual void clearBodyFlag(NxBodyFlag flag) = 0;
    virtual bool readBodyFlag(NxBodyFlag flag) const = 0;
    virtual void raiseActorFlag(NxActorFlag flag) = 0;
    virtual void clearActorFlag(NxActorFlag flag) = 0;
    virtual bool readActorFlag(NxActorFlag flag) const = 0;
    /// Actor groups select the contact reports of a pair.
    virtual void setGroup(NxU16 group) = 0;
    virtual NxU16 getGroup() const = 0;

    // Sleep and solver.
    virtual bool isSleeping() const = 0;
    virtual void putToSleep() = 0;
    virtual void wakeUp(NxReal wakeCounter = 0.4f) = 0;
    virtual void setSolverIterationCount(NxU32 count) = 0;
    virtual NxU32 getSolverIterationCount() const = 0;
    virtual void setSleepLinearVelocity(NxReal velocity) = 0;
    virtual NxReal getSleepLinearVelocity() const = 0;
    virtual void setSleepAngularVelocity(NxReal velocity) = 0;
    virtual NxReal getSleepAngularVelocity() const = 0;
    virtual void setCCDMotionThreshold(NxReal threshold) = 0;
    virtual NxReal getCCDMotionThreshold() const = 0;

    // Forces (modes NxForceMode).
    virtual void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeUp = true) = 0;
    virtual void addLocalForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeUp = true) = 0;
    virtual void addTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeUp = true) = 0;
    virtual void addLocalTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeUp = true) = 0;
    virtual void addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode = NX_FORCE,
                               bool wakeUp = true) = 0;

    /// The body's state, for an actor made again from it.
    virtual bool saveBodyToDesc(NxBodyDesc& desc) const = 0;

    void* userData = nullptr;

protected:
    virtual ~NxActor() = default;
};
