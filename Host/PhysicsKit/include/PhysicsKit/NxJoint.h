#pragma once
// Joints between two actors of a scene (or an actor and the world): the
// revolute, distance and six-axis kinds, their descriptions, and the notify
// interface that hears of broken joints. Each side's frame is given in its
// actor's space (in world space for the world side): an anchor, an axis and
// a normal perpendicular to it.

#include "PhysicsKit/NxFoundation.h"

class NxActor;
class NxScene;

enum NxJointType
{
    NX_JOINT_PRISMATIC = 0,
    NX_JOINT_REVOLUTE = 1,
    NX_JOINT_CYLINDRICAL = 2,
    NX_JOINT_SPHERICAL = 3,
    NX_JOINT_POINT_ON_LINE = 4,
    NX_JOINT_POINT_IN_PLANE = 5,
    NX_JOINT_DISTANCE = 6,
    NX_JOINT_PULLEY = 7,
    NX_JOINT_FIXED = 8,
    NX_JOINT_D6 = 9,
    NX_JOINT_COUNT = 10,
};

enum NxJointState
{
    NX_JS_UNBOUND = 0,
    NX_JS_SIMULATING = 1,
    NX_JS_BROKEN = 2,
};

enum NxJointFlag : NxU32
{
    NX_JF_COLLISION_ENABLED = 1,
    NX_JF_VISUALIZATION = 2,
};

// A plain number from the caller's data; any but none projects.
enum NxJointProjectionMode : int
{
    NX_JPM_NONE = 0,
    NX_JPM_POINT_MINDIST = 1,
    NX_JPM_LINEAR_MINDIST = 2,
};

/// The part every joint description shares.
class NxJointDesc
{
public:
    NxJointType getType() const { return m_Type; }
    /// Both actors given, different, dynamic; unit perpendicular frames; limits above 0.
    bool isValid() const;
    /// Sets the frames of both sides from one world anchor and axis.
    void setGlobalAnchor(const NxVec3& worldAnchor);
    void setGlobalAxis(const NxVec3& worldAxis);

    NxActor* actor[2] = {nullptr, nullptr};
    NxVec3 localNormal[2] = {NxVec3(1, 0, 0), NxVec3(1, 0, 0)};
    NxVec3 localAxis[2] = {NxVec3(0, 0, 1), NxVec3(0, 0, 1)};
    NxVec3 localAnchor[2];
    NxReal maxForce = NX_MAX_REAL;
    NxReal maxTorque = NX_MAX_REAL;
    NxReal solverExtrapolationFactor = 1.0f;
    NxU32 useAccelerationSpring = 0;
    void* userData = nullptr;
    const char* name = nullptr;
    NxU32 jointFlags = NX_JF_VISUALIZATION;

protected:
    explicit NxJointDesc(NxJointType type) : m_Type(type) {}

private:
    NxJointType m_Type;
};

struct NxJointLimitDesc
{
    NxReal value = 0.0f;
    NxReal restitution = 0.0f;
    NxReal hardness = 1.0f;
};

struct NxJointLimitPairDesc
{
    NxJointLimitDesc low;
    NxJointLimitDesc high;
};

struct NxMotorDesc
{
    NxReal velTarget = NX_MAX_REAL;
    NxReal maxForce = 0.0f;
    NxU32 freeSpin = 0;
};

struct NxSpringDesc
{
    NxReal spring = 0.0f;
    NxReal damper = 0.0f;
    NxReal targetValue = 0.0f;
};

enum NxRevoluteJointFlag : NxU32
{
    NX_RJF_LIMIT_ENABLED = 1,
    NX_RJF_MOTOR_ENABLED = 2,
    NX_RJF_SPRING_ENABLED = 4,
};

/// Turning about the axis (the angle of actor 0 against actor 1).
class NxRevoluteJointDesc : public NxJointDesc
{
public:
    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
    void setToDefault() { *this = NxRevoluteJointDesc(); }
    bool isValid() const;

    NxJointLimitPairDesc limit;
    NxMotorDesc motor;
    NxSpringDesc spring;
    NxReal projectionDistance = 1.0f;
    NxReal projectionAngle = 0.0872f;
    NxU32 flags = 0;
    NxJointProjectionMode projectionMode = NX_JPM_NONE;
};

enum NxDistanceJointFlag : NxU32
{
    NX_DJF_MAX_DISTANCE_ENABLED = 1,
    NX_DJF_MIN_DISTANCE_ENABLED = 2,
    NX_DJF_SPRING_ENABLED = 4,
};

/// The two anchors kept within a distance range; with the spring on, the
/// range's ends pull back by the spring instead of holding rigidly.
class NxDistanceJointDesc : public NxJointDesc
{
public:
    NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) {}
    void setToDefault() { *this = NxDistanceJointDesc(); }
    bool isValid() const;

    NxReal maxDistance = 0.0f;
    NxReal minDistance = 0.0f;
    NxSpringDesc spring;
    NxU32 flags = 0;
};

// Callers hand in motions as plain numbers from their data: the type holds
// any int, and isValid refuses one that names no motion.
enum NxD6JointMotion : int
{
    NX_D6JOINT_MOTION_LOCKED = 0,
    NX_D6JOINT_MOTION_LIMITED = 1,
    NX_D6JOINT_MOTION_FREE = 2,
};

enum NxD6JointDriveType : NxU32
{
    NX_D6JOINT_DRIVE_POSITION = 1,
    NX_D6JOINT_DRIVE_VELOCITY = 2,
};

enum NxD6JointFlag : NxU32
{
    NX_D6JOINT_SLERP_DRIVE = 1,
    NX_D6JOINT_GEAR_DISABLED = 2,
};

struct NxJointLimitSoftDesc
{
    NxReal value = 0.0f;
    NxReal restitution = 0.0f;
    NxReal spring = 0.0f;
    NxReal damping = 0.0f;
};

struct NxJointLimitSoftPairDesc
{
    NxJointLimitSoftDesc low;
    NxJointLimitSoftDesc high;
};

struct NxJointDriveDesc
{
    NxU32 driveType = 0;
    NxReal spring = 0.0f;
    NxReal damping = 0.0f;
    NxReal forceLimit = NX_MAX_REAL;
};

/// Six motions about the joint frame (x the axis, y the normal, z their
/// cross product): three linear, the twist about x and the swings about y
/// (swing 1) and z (swing 2), each locked, limited or free, with drives.
class NxD6JointDesc : public NxJointDesc
{
public:
    NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) {}
    void setToDefault() { *this = NxD6JointDesc(); }
    bool isValid() const;

    NxD6JointMotion xMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion yMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion zMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion swing1Motion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion swing2Motion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion twistMotion = NX_D6JOINT_MOTION_FREE;
    /// The linear limit is a radius about the anchor over the limited axes.
    NxJointLimitSoftDesc linearLimit;
    NxJointLimitSoftDesc swing1Limit;
    NxJointLimitSoftDesc swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    NxJointDriveDesc xDrive, yDrive, zDrive;
    NxJointDriveDesc swingDrive, twistDrive, slerpDrive;
    NxVec3 drivePosition;
    NxQuat driveOrientation;
    NxVec3 driveLinearVelocity;
    NxVec3 driveAngularVelocity;
    NxJointProjectionMode projectionMode = NX_JPM_NONE;
    NxReal projectionDistance = 0.1f;
    NxReal projectionAngle = 0.0872f;
    NxReal gearRatio = 1.0f;
    NxU32 flags = 0;
};

class NxRevoluteJoint;
class NxDistanceJoint;
class NxD6Joint;

class NxJoint
{
public:
    virtual NxJointType getType() const = 0;
    virtual NxJointState getState() const = 0;
    virtual NxScene& getScene() const = 0;
    virtual void getActors(NxActor** actor0, NxActor** actor1) const = 0;
    /// A joint breaks when its force or torque passes these (NX_MAX_REAL: never).
    virtual void setBreakable(NxReal maxForce, NxReal maxTorque) = 0;
    virtual void getBreakable(NxReal& maxForce, NxReal& maxTorque) const = 0;
    virtual NxVec3 getGlobalAnchor() const = 0;
    virtual NxVec3 getGlobalAxis() const = 0;

    virtual NxRevoluteJoint* isRevoluteJoint() { return nullptr; }
    virtual NxDistanceJoint* isDistanceJoint() { return nullptr; }
    virtual NxD6Joint* isD6Joint() { return nullptr; }

    void* userData = nullptr;

protected:
    virtual ~NxJoint() = default;
};

class NxRevoluteJoint : public NxJoint
{
public:
    /// The description of the joint as it is now (actors, frames and all).
    virtual void saveToDesc(NxRevoluteJointDesc& desc) const = 0;
    /// Takes the description when it is valid (reported and kept otherwise).
    virtual void loadFromDesc(const NxRevoluteJointDesc& desc) = 0;
    virtual void setLimits(const NxJointLimitPairDesc& limits) = 0;
    virtual bool getLimits(NxJointLimitPairDesc& limits) const = 0;
    virtual void setMotor(const NxMotorDesc& motor) = 0;
    virtual bool getMotor(NxMotorDesc& motor) const = 0;
    virtual void setSpring(const NxSpringDesc& spring) = 0;
    virtual bool getSpring(NxSpringDesc& spring) const = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() const = 0;
    /// Radians of actor 0 about the axis against actor 1, from the frames' start.
    virtual NxReal getAngle() const = 0;
    /// Radians per second.
    virtual NxReal getVelocity() const = 0;
};

class NxDistanceJoint : public NxJoint
{
public:
    virtual void saveToDesc(NxDistanceJointDesc& desc) const = 0;
    virtual void loadFromDesc(const NxDistanceJointDesc& desc) = 0;
};

class NxD6Joint : public NxJoint
{
public:
    virtual void saveToDesc(NxD6JointDesc& desc) const = 0;
    virtual void loadFromDesc(const NxD6JointDesc& desc) = 0;
    virtual void setDrivePosition(const NxVec3& position) = 0;
    virtual void setDriveOrientation(const NxQuat& orientation) = 0;
    virtual void setDriveLinearVelocity(const NxVec3& velocity) = 0;
    virtual void setDriveAngularVelocity(const NxVec3& velocity) = 0;
};

/// Told in fetchResults of each joint the step broke, with the force or
/// torque magnitude that passed its limit. Answering true releases the joint
/// there and then (the joint must not be used after); false keeps it broken.
class NxUserNotify
{
public:
    virtual ~NxUserNotify() = default;
    virtual bool onJointBreak(NxReal breakingForce, NxJoint& brokenJoint) = 0;
};
