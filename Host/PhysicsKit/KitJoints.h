#pragma once
// The kit's joints over Bullet (only the kit's .cpp files include this).
//
// The angular motions of every kind are a btGeneric6DofSpring2Constraint
// between the joint frames (x the axis, y the normal, z their cross
// product), Bullet's body A being actor 1 (or the world) and body B actor 0,
// so that Bullet's relative angles are actor 0's against actor 1. The linear
// motions are rows of the layer's own (KitLinearRows): the locked axes, the
// distance joint's range and the six-axis joint's radial limit. (Bullet's
// six-axis constraint slows a pendulum on its locked linear axes by some 8%
// in period, measured; rows of the anchors' offset keep the period.) A spring on
// the distance range acts as a force before each step. After each step the
// joint's force and torque (Bullet's feedback) are held against its break
// limits, and projection moves a body that drifted past its distance back.

#include "KitInternal.h"
#include "PhysicsKit/NxJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

/// The linear rows between two anchors: one per locked axis of body A's
/// joint frame, and one that keeps the distance (over the axes of a mask)
/// within [minimum, maximum], made while the distance is at or past an end,
/// that pulls or pushes only.
class KitLinearRows : public btTypedConstraint
{
public:
    KitLinearRows(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

    /// The world anchors' offset over the masked axes (world space).
    btVector3 MaskedOffset() const;
    void SetFrames(const btTransform& frameA, const btTransform& frameB)
    {
        m_FrameA = frameA;
        m_FrameB = frameB;
    }

    bool useMinimum = false;
    bool useMaximum = false;
    btScalar minimum = 0.0f;
    btScalar maximum = 0.0f;
    /// Which of the joint frame's axes the range counts (bit 0 x, 1 y, 2 z).
    unsigned axisMask = 7;
    /// The joint frame's axes held at offset 0.
    unsigned lockedMask = 0;

private:
    btTransform m_FrameA;
    btTransform m_FrameB;
    btVector3 m_Direction;
    btScalar m_Error = 0.0f;
    bool m_Stretched = false;
    bool m_RangeRow = false;
};

/// The Bullet side of one joint, whatever its kind.
class KitJointCore
{
public:
    KitJointCore(KitScene& scene, NxJoint& owner);
    ~KitJointCore();

    /// Rebuilds the constraints from the description (its actors, frames and
    /// flags), added to the world while both actors are there.
    void BuildRevolute(const NxRevoluteJointDesc& desc);
    void BuildDistance(const NxDistanceJointDesc& desc);
    void BuildD6(const NxD6JointDesc& desc);
    /// Takes the constraints out of the world (broken or detached).
    void RemoveConstraints();
    /// An actor of the joint goes: the joint comes apart from it, unbound.
    void Detach(const NxActor& actor);

    /// Before the step: feedback cleared, the distance spring's force.
    void PrepareStep(NxReal dt);
    /// After the step: breaking (true when the joint broke now) and projection.
    bool FinishStep(NxReal& breakingForce);

    NxJointState State() const { return m_State; }
    NxActor* Actor(int index) const { return m_Actors[index]; }
    NxReal MaxForce() const { return m_MaxForce; }
    NxReal MaxTorque() const { return m_MaxTorque; }
    void SetBreakable(NxReal maxForce, NxReal maxTorque);
    NxVec3 GlobalAnchor() const;
    NxVec3 GlobalAxis() const;
    /// The revolute angle and speed (radians, radians per second).
    NxReal Angle() const;
    NxReal AngularSpeed() const;
    /// The six-axis drive targets, written to the constraint in place.
    void SetDriveTargets(const NxD6JointDesc& desc);
    NxJoint& Owner() const { return m_Owner; }
    KitScene& Scene() const { return m_Scene; }

private:
    void Reset(const NxJointDesc& desc);
    /// The six-axis constraint over the description's frames.
    btGeneric6DofSpring2Constraint& MakeSixAxis(const NxJointDesc& desc);
    KitLinearRows& MakeLinear(const NxJointDesc& desc);
    void AddToWorld();
    btRigidBody& BodyOf(int actorIndex) const;
    /// A side's frame about its body's centre of mass.
    btTransform BodyFrame(int actorIndex) const;
    /// The frames again when an actor's centre of mass moved since.
    void FollowMassPoses();
    void Project();
    /// Bullet sleeps a body slow for a while, a pendulum at the end of its
    /// swing too: a body whose speed changes is kept awake.
    void KeepAcceleratedAwake(NxReal dt);

    KitScene& m_Scene;
    NxJoint& m_Owner;
    NxActor* m_Actors[2] = {nullptr, nullptr};
    NxJointState m_State = NX_JS_UNBOUND;
    NxReal m_MaxForce = NX_MAX_REAL;
    NxReal m_MaxTorque = NX_MAX_REAL;
    bool m_Collide = false;
    /// Each side's frame in its actor's space, and about its body's centre of mass.
    btTransform m_ActorFrames[2];
    btTransform m_Frames[2];
    NxMat34 m_MassPoses[2];
    std::unique_ptr<btGeneric6DofSpring2Constraint> m_SixAxis;
    std::unique_ptr<KitLinearRows> m_Linear;
    btJointFeedback m_SixAxisFeedback;
    btJointFeedback m_LinearFeedback;
    bool m_InWorld = false;
    // The distance joint's spring (the range's ends pull back by it).
    bool m_Spring = false;
    NxReal m_SpringK = 0.0f;
    NxReal m_SpringC = 0.0f;
    /// The ends the spring pulls back to (negative: that end is not enforced).
    NxReal m_SpringMinimum = -1.0f;
    NxReal m_SpringMaximum = -1.0f;
    /// The actors' velocities as the last step began, and that step's time:
    /// a body the joint still accelerates is kept awake.
    btVector3 m_LastVelocities[2][2];
    NxReal m_LastStep = 0.0f;
    /// The spring's force on actor 0 in the last step.
    btVector3 m_SpringFeedback = btVector3(0, 0, 0);
    // Projection.
    NxJointProjectionMode m_Projection = NX_JPM_NONE;
    NxReal m_ProjectionDistance = 0.0f;
    /// The linear axes of the frame that are locked (bit 0 x, 1 y, 2 z).
    unsigned m_LockedLinear = 7;
};

/// The common calls of every kind over its core; Desc is the kind's description.
template <class Interface, class Desc>
class KitJointOf : public Interface
{
public:
    KitJointOf(KitScene& scene) : m_Core(scene, *this) {}

    NxJointType getType() const override { return m_Desc.getType(); }
    NxJointState getState() const override { return m_Core.State(); }
    NxScene& getScene() const override { return m_Core.Scene(); }
    void getActors(NxActor** actor0, NxActor** actor1) const override
    {
        if (actor0 != nullptr)
            *actor0 = m_Core.Actor(0);
        if (actor1 != nullptr)
            *actor1 = m_Core.Actor(1);
    }
    void setBreakable(NxReal maxForce, NxReal maxTorque) override
    {
        m_Desc.maxForce = maxForce;
        m_Desc.maxTorque = maxTorque;
        m_Core.SetBreakable(maxForce, maxTorque);
    }
    void getBreakable(NxReal& maxForce, NxReal& maxTorque) const override
    {
        maxForce = m_Core.MaxForce();
        maxTorque = m_Core.MaxTorque();
    }
    NxVec3 getGlobalAnchor() const override { return m_Core.GlobalAnchor(); }
    NxVec3 getGlobalAxis() const override { return m_Core.GlobalAxis(); }
    void saveToDesc(Desc& desc) const override
    {
        desc = CurrentDesc();
        desc.userData = this->userData;
    }
    void loadFromDesc(const Desc& desc) override;

    KitJointCore& Core() { return m_Core; }
    /// Takes a valid description (the scene's lock held).
    void Adopt(const Desc& desc);
    /// Builds the constraints of the kind from m_Desc.
    void Build();

protected:
    /// The description with the actors the joint holds now: an actor the
    /// scene has released is gone from the core, and m_Desc still names it.
    Desc CurrentDesc() const
    {
        Desc desc = m_Desc;
        desc.actor[0] = m_Core.Actor(0);
        desc.actor[1] = m_Core.Actor(1);
        return desc;
    }

    Desc m_Desc;
    KitJointCore m_Core;
};

class KitRevoluteJoint : public KitJointOf<NxRevoluteJoint, NxRevoluteJointDesc>
{
public:
    using KitJointOf::KitJointOf;
    NxRevoluteJoint* isRevoluteJoint() override { return this; }
    void setLimits(const NxJointLimitPairDesc& limits) override;
    bool getLimits(NxJointLimitPairDesc& limits) const override;
    void setMotor(const NxMotorDesc& motor) override;
    bool getMotor(NxMotorDesc& motor) const override;
    void setSpring(const NxSpringDesc& spring) override;
    bool getSpring(NxSpringDesc& spring) const override;
    void setFlags(NxU32 flags) override;
    NxU32 getFlags() const override { return m_Desc.flags; }
    NxReal getAngle() const override { return m_Core.Angle(); }
    NxReal getVelocity() const override { return m_Core.AngularSpeed(); }
};

class KitDistanceJoint : public KitJointOf<NxDistanceJoint, NxDistanceJointDesc>
{
public:
    using KitJointOf::KitJointOf;
    NxDistanceJoint* isDistanceJoint() override { return this; }
};

class KitD6Joint : public KitJointOf<NxD6Joint, NxD6JointDesc>
{
public:
    using KitJointOf::KitJointOf;
    NxD6Joint* isD6Joint() override { return this; }
    void setDrivePosition(const NxVec3& position) override;
    void setDriveOrientation(const NxQuat& orientation) override;
    void setDriveLinearVelocity(const NxVec3& velocity) override;
    void setDriveAngularVelocity(const NxVec3& velocity) override;
};

/// The core of a joint the kit made.
KitJointCore& KitCoreOf(NxJoint& joint);

/// Makes the joint of the description's kind (valid descriptions only).
NxJoint* KitMakeJoint(KitScene& scene, const NxJointDesc& desc);
/// Frees a joint the kit made.
void KitDestroyJoint(NxJoint& joint);
