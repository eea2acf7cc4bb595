// The joints' constraints: each kind written as six-axis limits, motors and
// springs, the range rows, the break test and projection (KitJoints.h).

#include "KitJoints.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Bullet frees an axis whose lower limit lies above its upper one.
constexpr btScalar kFreeLow = 1.0f;
constexpr btScalar kFreeHigh = 0.0f;
/// Bullet's Euler order keeps the middle angle (about y) within a quarter turn.
constexpr btScalar kMiddleAngleLimit = 1.5607964f;
/// The share of a locked row's error closed per step. Bullet's 0.2 leaves a
/// swinging pair of locked bodies centimetres apart (the arc's curvature
/// reopens the gap every step); joints close most of it at once.
constexpr btScalar kLockedErp = 0.8f;
/// Motor speeds beyond this would carry a body out of the world in a step.
constexpr btScalar kSpeedCeiling = 1e6f;
/// Bullet's motors take forces up to this; the kit's "no limit" is larger.
constexpr btScalar kForceCeiling = 1e30f;

btScalar Ceiling(NxReal force)
{
    return std::min<btScalar>(force, kForceCeiling);
}

/// The frame of one side: x the axis, y the normal, z their cross product.
btTransform Frame(const NxVec3& anchor, const NxVec3& axis, const NxVec3& normal)
{
    btVector3 x = ToBt(axis);
    btVector3 y = ToBt(normal);
    x.safeNormalize();
    y = (y - x * x.dot(y));
    y.safeNormalize();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}

void SetAngularMotion(btGeneric6DofSpring2Constraint& c, int axis, NxD6JointMotion motion, btScalar low,
                      btScalar high)
{
    if (motion == NX_D6JOINT_MOTION_LOCKED)
        c.setLimit(axis + 3, 0.0f, 0.0f);
    else if (motion == NX_D6JOINT_MOTION_FREE)
        c.setLimit(axis + 3, kFreeLow, kFreeHigh);
    else
        c.setLimit(axis + 3, low, high);
}

/// A drive on one of the six indices (0-2 linear, 3-5 angular).
void SetDrive(btGeneric6DofSpring2Constraint& c, int index, const NxJointDriveDesc& drive, btScalar target,
              btScalar targetVelocity)
{
    const bool position = (drive.driveType & NX_D6JOINT_DRIVE_POSITION) != 0 && drive.spring > 0.0f;
    const bool velocity = (drive.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0;
    c.enableSpring(index, position);
    if (position)
    {
        c.setStiffness(index, drive.spring);
        c.setDamping(index, drive.damping);
        c.setEquilibriumPoint(index, target);
    }
    c.enableMotor(index, velocity && !position);
    if (velocity && !position)
    {
        // Bullet counts its angles the other way about each axis (see Angle).
        const btScalar speed = std::clamp<btScalar>(targetVelocity, -kSpeedCeiling, kSpeedCeiling);
        c.setTargetVelocity(index, index >= 3 ? -speed : speed);
        c.setMaxMotorForce(index, Ceiling(drive.forceLimit));
    }
}

/// The drive orientation as the constraint's three angles.
btVector3 OrientationAngles(const NxQuat& q)
{
    btQuaternion rotation(q.x, q.y, q.z, q.w);
    const btScalar length2 = rotation.length2();
    if (!(length2 > 1e-10f && length2 < 1e30f))
        rotation = btQuaternion::getIdentity();
    rotation.normalize();
    btVector3 angles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(rotation), angles);
    return angles;
}
} // namespace

// The range rows.

KitLinearRows::KitLinearRows(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                       const btTransform& frameB)
    : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), m_FrameA(frameA), m_FrameB(frameB),
      m_Direction(1, 0, 0)
{
}

btVector3 KitLinearRows::MaskedOffset() const
{
    const btTransform a = m_rbA.getCenterOfMassTransform() * m_FrameA;
    const btVector3 pb = m_rbB.getCenterOfMassTransform() * m_FrameB.getOrigin();
    const btVector3 offset = pb - a.getOrigin();
    if (axisMask == 7)
        return offset;
    btVector3 masked(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        if ((axisMask & (1u << i)) != 0)
        {
            const btVector3 axis = a.getBasis().getColumn(i);
            masked += axis * axis.dot(offset);
        }
    return masked;
}

void KitLinearRows::getInfo1(btConstraintInfo1* info)
{
    int rows = 0;
    for (int i = 0; i < 3; ++i)
        rows += (lockedMask >> i) & 1;
    m_RangeRow = false;
    if (useMinimum || useMaximum)
    {
        const btVector3 offset = MaskedOffset();
        const btScalar distance = offset.length();
        // Within a small band of an end the row already stands, so that the
        // approach is slowed before it passes (as a contact would be).
        const btScalar band = 1e-3f;
        if (distance > 1e-6f)
            m_Direction = offset / distance;
        if (useMaximum && distance >= maximum - band && distance > 1e-6f)
        {
            m_RangeRow = m_Stretched = true;
            m_Error = distance - maximum;
        }
        else if (useMinimum && distance <= minimum + band && distance > 1e-6f)
        {
            m_RangeRow = true;
            m_Stretched = false;
            m_Error = distance - minimum;
        }
        rows += m_RangeRow ? 1 : 0;
    }
    info->m_numConstraintRows = rows;
    info->nub = 6 - rows;
}

void KitLinearRows::getInfo2(btConstraintInfo2* info)
{
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btTransform frame = ta * m_FrameA;
    const btVector3 pa = frame.getOrigin();
    const btVector3 pb = tb * m_FrameB.getOrigin();
    const btVector3 ra = pa - ta.getOrigin();
    const btVector3 rb = pb - tb.getOrigin();
    const btVector3 offset = pb - pa;
    // J v is minus the offset's rate along n: a positive impulse draws the ends together.
    int row = 0;
    auto fill = [&](const btVector3& n, btScalar error, btScalar low, btScalar high) {
        const btVector3 angularA = ra.cross(n);
        const btVector3 angularB = rb.cross(n);
        const int at = row * info->rowskip;
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[at + i] = n[i];
            info->m_J1angularAxis[at + i] = angularA[i];
            info->m_J2linearAxis[at + i] = -n[i];
            info->m_J2angularAxis[at + i] = -angularB[i];
        }
        info->m_constraintError[at] = error;
        info->cfm[at] = 0.0f;
        info->m_lowerLimit[at] = low;
        info->m_upperLimit[at] = high;
        ++row;
    };
    btMatrix3x3 axes = frame.getBasis();
    if (lockedMask == 7)
    {
        // All three held: any three directions will do, and those along and
        // across the lever that turns its body most decouple the rows (the
        // one along it moves no angle), which Gauss-Seidel then solves in a
        // few iterations even for a small body on a long arm.
        const btVector3& inverseA = m_rbA.getInvInertiaDiagLocal();
        const btVector3& inverseB = m_rbB.getInvInertiaDiagLocal();
        const btScalar turnA = inverseA[inverseA.maxAxis()] * ra.length2();
        const btScalar turnB = inverseB[inverseB.maxAxis()] * rb.length2();
        const btVector3& lever = turnB >= turnA ? rb : ra;
        if (lever.length2() > 1e-8f)
        {
            btVector3 n0 = lever.normalized();
            btVector3 n1, n2;
            btPlaneSpace1(n0, n1, n2);
            axes = btMatrix3x3(n0.x(), n1.x(), n2.x(), n0.y(), n1.y(), n2.y(), n0.z(), n1.z(), n2.z());
        }
    }
    for (int i = 0; i < 3; ++i)
        if ((lockedMask & (1u << i)) != 0)
        {
            const btVector3 axis = axes.getColumn(i);
            fill(axis, info->fps * kLockedErp * axis.dot(offset), -SIMD_INFINITY, SIMD_INFINITY);
        }
    if (!m_RangeRow)
        return;
    // Past the end the error is closed at the solver's rate; short of it the
    // ends may close the gap within the step and no more.
    const btScalar k = info->fps * ((m_Error > 0.0f) == m_Stretched ? info->erp : 1.0f);
    if (m_Stretched)
        fill(m_Direction, k * m_Error, 0.0f, SIMD_INFINITY);
    else
        fill(m_Direction, k * m_Error, -SIMD_INFINITY, 0.0f);
}

// The core.

KitJointCore::KitJointCore(KitScene& scene, NxJoint& owner) : m_Scene(scene), m_Owner(owner) {}

KitJointCore::~KitJointCore()
{
    RemoveConstraints();
}

btRigidBody& KitJointCore::BodyOf(int actorIndex) const
{
    NxActor* actor = m_Actors[actorIndex];
    return actor != nullptr ? static_cast<KitActor*>(actor)->Body() : btTypedConstraint::getFixedBody();
}

btTransform KitJointCore::BodyFrame(int actorIndex) const
{
    NxActor* actor = m_Actors[actorIndex];
    if (actor == nullptr)
        return m_ActorFrames[actorIndex];
    // Bullet's body sits at the actor's centre of mass.
    return ToBt(actor->getCMassLocalPose()).inverse() * m_ActorFrames[actorIndex];
}

void KitJointCore::FollowMassPoses()
{
    bool moved = false;
    for (int i = 0; i < 2; ++i)
    {
        if (m_Actors[i] == nullptr)
            continue;
        const NxMat34 pose = m_Actors[i]->getCMassLocalPose();
        const NxMat34& held = m_MassPoses[i];
        bool same = pose.t == held.t;
        for (int r = 0; r < 3 && same; ++r)
            for (int c = 0; c < 3 && same; ++c)
                same = pose.M.m[r][c] == held.M.m[r][c];
        if (!same)
        {
            m_MassPoses[i] = pose;
            m_Frames[i] = BodyFrame(i);
            moved = true;
        }
    }
    if (!moved)
        return;
    if (m_SixAxis)
        m_SixAxis->setFrames(m_Frames[1], m_Frames[0]);
    if (m_Linear)
        m_Linear->SetFrames(m_Frames[1], m_Frames[0]);
}

void KitJointCore::Reset(const NxJointDesc& desc)
{
    RemoveConstraints();
    m_SixAxis.reset();
    m_Linear.reset();
    m_Actors[0] = desc.actor[0];
    m_Actors[1] = desc.actor[1];
    m_MaxForce = desc.maxForce;
    m_MaxTorque = desc.maxTorque;
    m_Collide = (desc.jointFlags & NX_JF_COLLISION_ENABLED) != 0;
    for (int i = 0; i < 2; ++i)
    {
        m_ActorFrames[i] = Frame(desc.localAnchor[i], desc.localAxis[i], desc.localNormal[i]);
        m_MassPoses[i] = m_Actors[i] != nullptr ? m_Actors[i]->getCMassLocalPose() : NxMat34();
        m_Frames[i] = BodyFrame(i);
    }
    m_Spring = false;
    m_Projection = NX_JPM_NONE;
    m_LockedLinear = 7;
    m_State = NX_JS_UNBOUND;
}

btGeneric6DofSpring2Constraint& KitJointCore::MakeSixAxis(const NxJointDesc&)
{
    // Body A is actor 1 (or the world), body B actor 0.
    m_SixAxis = std::make_unique<btGeneric6DofSpring2Constraint>(BodyOf(1), BodyOf(0), m_Frames[1], m_Frames[0]);
    m_SixAxis->setJointFeedback(&m_SixAxisFeedback);
    for (int axis = 3; axis < 6; ++axis)
        m_SixAxis->setParam(BT_CONSTRAINT_STOP_ERP, kLockedErp, axis);
    return *m_SixAxis;
}

KitLinearRows& KitJointCore::MakeLinear(const NxJointDesc&)
{
    m_Linear = std::make_unique<KitLinearRows>(BodyOf(1), BodyOf(0), m_Frames[1], m_Frames[0]);
    m_Linear->setJointFeedback(&m_LinearFeedback);
    return *m_Linear;
}

void KitJointCore::AddToWorld()
{
    // A joint's angular rows and its linear rows are solved one after the
    // other, each undoing a little of the other through the bodies' levers:
    // Gauss-Seidel needs more sweeps over them than over contacts (a hinge
    // driven into its limit passed it by 20 degrees at 4). Bullet runs these
    // rows alone for the extra sweeps.
    constexpr int kJointIterations = 16;
    if (m_SixAxis)
        m_SixAxis->setOverrideNumSolverIterations(kJointIterations);
    if (m_Linear)
        m_Linear->setOverrideNumSolverIterations(kJointIterations);
    m_State = NX_JS_SIMULATING;
    // A body that left the simulation takes no constraint (see TakeJointsOutOfWorld).
    for (NxActor* actor : m_Actors)
        if (actor != nullptr && static_cast<KitActor*>(actor)->LeftScene())
            return;
    for (int i = 0; i < 2; ++i)
        if (m_Actors[i] != nullptr)
            static_cast<KitActor*>(m_Actors[i])->Body().activate(true);
    if (m_SixAxis)
        m_Scene.World().addConstraint(m_SixAxis.get(), !m_Collide);
    if (m_Linear)
        m_Scene.World().addConstraint(m_Linear.get(), !m_Collide);
    m_InWorld = true;
    m_State = NX_JS_SIMULATING;
}

void KitJointCore::RemoveConstraints()
{
    if (!m_InWorld)
        return;
    if (m_SixAxis)
        m_Scene.World().removeConstraint(m_SixAxis.get());
    if (m_Linear)
        m_Scene.World().removeConstraint(m_Linear.get());
    for (int i = 0; i < 2; ++i)
        if (m_Actors[i] != nullptr)
            static_cast<KitActor*>(m_Actors[i])->Body().activate(true);
    m_InWorld = false;
}

void KitJointCore::Detach(const NxActor& actor)
{
    if (m_Actors[0] != &actor && m_Actors[1] != &actor)
        return;
    RemoveConstraints();
    m_SixAxis.reset();
    m_Linear.reset();
    for (NxActor*& held : m_Actors)
        if (held == &actor)
            held = nullptr;
    if (m_State == NX_JS_SIMULATING)
        m_State = NX_JS_UNBOUND;
}

void KitJointCore::BuildRevolute(const NxRevoluteJointDesc& desc)
{
    Reset(desc);
    btGeneric6DofSpring2Constraint& c = MakeSixAxis(desc);
    c.setLinearLowerLimit(btVector3(kFreeLow, kFreeLow, kFreeLow));
    c.setLinearUpperLimit(btVector3(kFreeHigh, kFreeHigh, kFreeHigh));
    MakeLinear(desc).lockedMask = 7;
    c.setLimit(4, 0.0f, 0.0f);
    c.setLimit(5, 0.0f, 0.0f);
    // Bullet counts its angles the other way about the axis (see Angle).
    if ((desc.flags & NX_RJF_LIMIT_ENABLED) != 0)
    {
        c.setLimit(3, -desc.limit.high.value, -desc.limit.low.value);
        c.setBounce(3, std::max(desc.limit.low.restitution, desc.limit.high.restitution));
    }
    else
        c.setLimit(3, kFreeLow, kFreeHigh);
    if ((desc.flags & NX_RJF_MOTOR_ENABLED) != 0)
    {
        c.enableMotor(3, true);
        c.setTargetVelocity(3, -std::clamp<btScalar>(desc.motor.velTarget, -kSpeedCeiling, kSpeedCeiling));
        c.setMaxMotorForce(3, Ceiling(desc.motor.maxForce));
    }
    if ((desc.flags & NX_RJF_SPRING_ENABLED) != 0 && desc.spring.spring > 0.0f)
    {
        c.enableSpring(3, true);
        c.setStiffness(3, desc.spring.spring);
        c.setDamping(3, desc.spring.damper);
        c.setEquilibriumPoint(3, -desc.spring.targetValue);
    }
    m_Projection = desc.projectionMode;
    m_ProjectionDistance = desc.projectionDistance;
    AddToWorld();
}

void KitJointCore::BuildDistance(const NxDistanceJointDesc& desc)
{
    Reset(desc);
    m_Spring = (desc.flags & NX_DJF_SPRING_ENABLED) != 0;
    m_SpringK = desc.spring.spring;
    m_SpringC = desc.spring.damper;
    KitLinearRows& range = MakeLinear(desc);
    range.minimum = desc.minDistance;
    range.maximum = desc.maxDistance;
    range.useMinimum = !m_Spring && (desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0;
    range.useMaximum = !m_Spring && (desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0;
    // With the spring on, the ends pull back by it (PrepareStep) instead.
    if (m_Spring)
    {
        m_SpringMinimum = (desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0 ? desc.minDistance : -1.0f;
        m_SpringMaximum = (desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0 ? desc.maxDistance : -1.0f;
    }
    AddToWorld();
}

void KitJointCore::BuildD6(const NxD6JointDesc& desc)
{
    Reset(desc);
    btGeneric6DofSpring2Constraint& c = MakeSixAxis(desc);
    const NxD6JointMotion linear[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    unsigned limitedMask = 0;
    m_LockedLinear = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Every linear axis is free in the six-axis constraint; the rows
        // hold the locked ones and the radius of the limited ones.
        c.setLimit(i, kFreeLow, kFreeHigh);
        if (linear[i] == NX_D6JOINT_MOTION_LOCKED)
            m_LockedLinear |= 1u << i;
        else if (linear[i] == NX_D6JOINT_MOTION_LIMITED)
            limitedMask |= 1u << i;
    }
    SetAngularMotion(c, 0, desc.twistMotion, -desc.twistLimit.high.value, -desc.twistLimit.low.value);
    c.setBounce(3, std::max(desc.twistLimit.low.restitution, desc.twistLimit.high.restitution));
    const btScalar swing1 = std::min<btScalar>(desc.swing1Limit.value, kMiddleAngleLimit);
    SetAngularMotion(c, 1, desc.swing1Motion, -swing1, swing1);
    c.setBounce(4, desc.swing1Limit.restitution);
    SetAngularMotion(c, 2, desc.swing2Motion, -desc.swing2Limit.value, desc.swing2Limit.value);
    c.setBounce(5, desc.swing2Limit.restitution);
    if (limitedMask != 0 || m_LockedLinear != 0)
    {
        KitLinearRows& rows = MakeLinear(desc);
        rows.lockedMask = m_LockedLinear;
        rows.axisMask = limitedMask;
        rows.useMaximum = limitedMask != 0;
        rows.maximum = desc.linearLimit.value;
    }
    SetDriveTargets(desc);
    m_Projection = desc.projectionMode;
    m_ProjectionDistance = desc.projectionDistance;
    AddToWorld();
}

void KitJointCore::SetDriveTargets(const NxD6JointDesc& desc)
{
    if (!m_SixAxis)
        return;
    btGeneric6DofSpring2Constraint& c = *m_SixAxis;
    const NxJointDriveDesc* linear[3] = {&desc.xDrive, &desc.yDrive, &desc.zDrive};
    const float position[3] = {desc.drivePosition.x, desc.drivePosition.y, desc.drivePosition.z};
    const float speed[3] = {desc.driveLinearVelocity.x, desc.driveLinearVelocity.y, desc.driveLinearVelocity.z};
    for (int i = 0; i < 3; ++i)
        SetDrive(c, i, *linear[i], position[i], speed[i]);
    const btVector3 angles = OrientationAngles(desc.driveOrientation);
    const btVector3 spin = ToBt(desc.driveAngularVelocity);
    const bool slerp = (desc.flags & NX_D6JOINT_SLERP_DRIVE) != 0;
    for (int i = 0; i < 3; ++i)
    {
        // The slerp drive is three equal angular springs.
        const NxJointDriveDesc& drive = slerp ? desc.slerpDrive : (i == 0 ? desc.twistDrive : desc.swingDrive);
        SetDrive(c, i + 3, drive, angles[i], spin[i]);
    }
    for (int i = 0; i < 2; ++i)
        if (m_Actors[i] != nullptr)
            static_cast<KitActor*>(m_Actors[i])->Body().activate(true);
}

void KitJointCore::SetBreakable(NxReal maxForce, NxReal maxTorque)
{
    // A NaN limit never breaks: every comparison with it is false.
    m_MaxForce = maxForce;
    m_MaxTorque = maxTorque;
}

void KitJointCore::PrepareStep(NxReal dt)
{
    m_SixAxisFeedback = btJointFeedback();
    m_LinearFeedback = btJointFeedback();
    m_SpringFeedback = btVector3(0, 0, 0);
    if (m_InWorld)
    {
        FollowMassPoses();
        KeepAcceleratedAwake(dt);
    }
    if (!m_InWorld || !m_Spring || !m_Linear || dt <= 0.0f)
        return;
    // The range's ends pull back by the spring: F = k x + c v along the line.
    btRigidBody& a = BodyOf(1);
    btRigidBody& b = BodyOf(0);
    const btVector3 pa = a.getCenterOfMassTransform() * m_Frames[1].getOrigin();
    const btVector3 pb = b.getCenterOfMassTransform() * m_Frames[0].getOrigin();
    const btVector3 offset = pb - pa;
    const btScalar distance = offset.length();
    if (distance < 1e-6f)
        return;
    btScalar stretch = 0.0f;
    if (m_SpringMaximum >= 0.0f && distance > m_SpringMaximum)
        stretch = distance - m_SpringMaximum;
    else if (m_SpringMinimum >= 0.0f && distance < m_SpringMinimum)
        stretch = distance - m_SpringMinimum;
    else
        return;
    const btVector3 n = offset / distance;
    const btVector3 ra = pa - a.getCenterOfMassPosition();
    const btVector3 rb = pb - b.getCenterOfMassPosition();
    const btScalar speed = n.dot(b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra));
    // An explicit spring is stable while w k dt^2 and w c dt stay small (w the
    // pair's inverse mass along the line); past that a stiff spring on a
    // light body would blow up, so it is softened to the stable bound, as
    // Bullet's own springs are. The rest length holds exactly otherwise.
    const btScalar w = a.computeImpulseDenominator(pa, n) + b.computeImpulseDenominator(pb, n);
    btScalar k = m_SpringK;
    btScalar c = m_SpringC;
    if (w > 0.0f)
    {
        k = std::min<btScalar>(k, 0.25f / (w * dt * dt));
        c = std::min<btScalar>(c, 0.5f / (w * dt));
    }
    const btScalar magnitude = k * stretch + c * speed;
    const btVector3 force = n * magnitude;
    if (a.getInvMass() > 0.0f)
    {
        a.activate(true);
        a.applyForce(force, ra);
    }
    if (b.getInvMass() > 0.0f)
    {
        b.activate(true);
        b.applyForce(-force, rb);
    }
    m_SpringFeedback = -force;
}

void KitJointCore::KeepAcceleratedAwake(NxReal dt)
{
    // Below this change of speed per second the body may sleep.
    constexpr btScalar kAwakeAcceleration = 0.2f;
    for (int i = 0; i < 2; ++i)
    {
        if (m_Actors[i] == nullptr)
            continue;
        btRigidBody& body = static_cast<KitActor*>(m_Actors[i])->Body();
        const btVector3 linear = body.getLinearVelocity();
        const btVector3 angular = body.getAngularVelocity();
        if (m_LastStep > 0.0f && body.isActive())
        {
            const btScalar limit = kAwakeAcceleration * m_LastStep;
            if ((linear - m_LastVelocities[i][0]).length() > limit ||
                (angular - m_LastVelocities[i][1]).length() > limit)
                body.setDeactivationTime(0.0f);
        }
        m_LastVelocities[i][0] = linear;
        m_LastVelocities[i][1] = angular;
    }
    m_LastStep = dt;
}

bool KitJointCore::FinishStep(NxReal& breakingForce)
{
    if (!m_InWorld)
        return false;
    // Force and torque on actor 0 (Bullet's body B), the torque about the anchor.
    btVector3 force = m_SixAxisFeedback.m_appliedForceBodyB + m_LinearFeedback.m_appliedForceBodyB + m_SpringFeedback;
    btVector3 torque = m_SixAxisFeedback.m_appliedTorqueBodyB + m_LinearFeedback.m_appliedTorqueBodyB;
    btRigidBody& b = BodyOf(0);
    const btVector3 anchor = b.getCenterOfMassTransform() * m_Frames[0].getOrigin();
    torque -= (anchor - b.getCenterOfMassPosition()).cross(force);
    const btScalar forceMagnitude = force.length();
    const btScalar torqueMagnitude = torque.length();
    if (forceMagnitude > m_MaxForce || torqueMagnitude > m_MaxTorque)
    {
        breakingForce = forceMagnitude > m_MaxForce ? forceMagnitude : torqueMagnitude;
        RemoveConstraints();
        m_State = NX_JS_BROKEN;
        return true;
    }
    if (m_Projection != NX_JPM_NONE)
        Project();
    return false;
}

void KitJointCore::Project()
{
    btRigidBody& a = BodyOf(1);
    btRigidBody& b = BodyOf(0);
    const btTransform frameA = a.getCenterOfMassTransform() * m_Frames[1];
    const btVector3 pb = b.getCenterOfMassTransform() * m_Frames[0].getOrigin();
    const btVector3 full = pb - frameA.getOrigin();
    // The drift: the offset along the locked axes, and past the radial limit.
    btVector3 offset(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        if ((m_LockedLinear & (1u << i)) != 0)
        {
            const btVector3 axis = frameA.getBasis().getColumn(i);
            offset += axis * axis.dot(full);
        }
    if (m_Linear && m_Linear->useMaximum)
    {
        const btVector3 masked = m_Linear->MaskedOffset();
        const btScalar length = masked.length();
        if (length > m_Linear->maximum)
            offset += masked * ((length - m_Linear->maximum) / length);
    }
    if (offset.length() <= m_ProjectionDistance)
        return;
    // The body that moves is actor 0 when it can, else actor 1.
    btRigidBody& moved = b.getInvMass() > 0.0f ? b : a;
    if (moved.getInvMass() <= 0.0f)
        return;
    btTransform transform = moved.getWorldTransform();
    transform.setOrigin(transform.getOrigin() + (&moved == &b ? -offset : offset));
    moved.setWorldTransform(transform);
    moved.setInterpolationWorldTransform(transform);
    if (moved.getMotionState() != nullptr)
        moved.getMotionState()->setWorldTransform(transform);
}

NxVec3 KitJointCore::GlobalAnchor() const
{
    return ToNx(BodyOf(0).getCenterOfMassTransform() * m_Frames[0].getOrigin());
}

NxVec3 KitJointCore::GlobalAxis() const
{
    return ToNx((BodyOf(0).getCenterOfMassTransform().getBasis() * m_Frames[0].getBasis()).getColumn(0));
}

NxReal KitJointCore::Angle() const
{
    if (!m_SixAxis)
        return 0.0f;
    // Bullet's angles turn the other way: its x angle grows as actor 0 turns
    // clockwise about the axis seen from its tip.
    m_SixAxis->calculateTransforms();
    return -m_SixAxis->getAngle(0);
}

NxReal KitJointCore::AngularSpeed() const
{
    if (!m_SixAxis)
        return 0.0f;
    const btVector3 axis = (BodyOf(1).getCenterOfMassTransform().getBasis() * m_Frames[1].getBasis()).getColumn(0);
    return axis.dot(BodyOf(0).getAngularVelocity() - BodyOf(1).getAngularVelocity());
}

// The kinds.

template <class Interface, class Desc>
void KitJointOf<Interface, Desc>::loadFromDesc(const Desc& desc)
{
    if (!desc.isValid())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxJoint::loadFromDesc: invalid joint description");
        return;
    }
    KitWriteLock lock(m_Core.Scene().Lock());
    Adopt(desc);
}

template <class Interface, class Desc>
void KitJointOf<Interface, Desc>::Adopt(const Desc& desc)
{
    m_Desc = desc;
    this->userData = desc.userData;
    Build();
}

template <>
void KitJointOf<NxRevoluteJoint, NxRevoluteJointDesc>::Build()
{
    m_Core.BuildRevolute(m_Desc);
}
template <>
void KitJointOf<NxDistanceJoint, NxDistanceJointDesc>::Build()
{
    m_Core.BuildDistance(m_Desc);
}
template <>
void KitJointOf<NxD6Joint, NxD6JointDesc>::Build()
{
    m_Core.BuildD6(m_Desc);
}

template class KitJointOf<NxRevoluteJoint, NxRevoluteJointDesc>;
template class KitJointOf<NxDistanceJoint, NxDistanceJointDesc>;
template class KitJointOf<NxD6Joint, NxD6JointDesc>;

void KitRevoluteJoint::setLimits(const NxJointLimitPairDesc& limits)
{
    NxRevoluteJointDesc desc = CurrentDesc();
    desc.limit = limits;
    loadFromDesc(desc);
}

bool KitRevoluteJoint::getLimits(NxJointLimitPairDesc& limits) const
{
    limits = m_Desc.limit;
    return (m_Desc.flags & NX_RJF_LIMIT_ENABLED) != 0;
}

void KitRevoluteJoint::setMotor(const NxMotorDesc& motor)
{
    NxRevoluteJointDesc desc = CurrentDesc();
    desc.motor = motor;
    loadFromDesc(desc);
}

bool KitRevoluteJoint::getMotor(NxMotorDesc& motor) const
{
    motor = m_Desc.motor;
    return (m_Desc.flags & NX_RJF_MOTOR_ENABLED) != 0;
}

void KitRevoluteJoint::setSpring(const NxSpringDesc& spring)
{
    NxRevoluteJointDesc desc = CurrentDesc();
    desc.spring = spring;
    loadFromDesc(desc);
}

bool KitRevoluteJoint::getSpring(NxSpringDesc& spring) const
{
    spring = m_Desc.spring;
    return (m_Desc.flags & NX_RJF_SPRING_ENABLED) != 0;
}

void KitRevoluteJoint::setFlags(NxU32 flags)
{
    NxRevoluteJointDesc desc = CurrentDesc();
    desc.flags = flags;
    loadFromDesc(desc);
}

namespace
{
/// The drive targets set alone pass the description's test too.
bool RefusedTarget(bool valid, const char* call)
{
    if (valid)
        return false;
    KIT_REPORT(NXE_INVALID_PARAMETER, (std::string(call) + ": a NaN, infinite or out-of-reach target is refused").c_str());
    return true;
}
} // namespace

void KitD6Joint::setDrivePosition(const NxVec3& position)
{
    NxD6JointDesc test = CurrentDesc();
    test.drivePosition = position;
    if (RefusedTarget(test.isValid(), "NxD6Joint::setDrivePosition"))
        return;
    m_Desc.drivePosition = position;
    m_Core.SetDriveTargets(m_Desc);
}

void KitD6Joint::setDriveOrientation(const NxQuat& orientation)
{
    if (RefusedTarget(orientation.isFinite(), "NxD6Joint::setDriveOrientation"))
        return;
    m_Desc.driveOrientation = orientation;
    m_Core.SetDriveTargets(m_Desc);
}

void KitD6Joint::setDriveLinearVelocity(const NxVec3& velocity)
{
    if (RefusedTarget(velocity.isFinite(), "NxD6Joint::setDriveLinearVelocity"))
        return;
    m_Desc.driveLinearVelocity = velocity;
    m_Core.SetDriveTargets(m_Desc);
}

void KitD6Joint::setDriveAngularVelocity(const NxVec3& velocity)
{
    if (RefusedTarget(velocity.isFinite(), "NxD6Joint::setDriveAngularVelocity"))
        return;
    m_Desc.driveAngularVelocity = velocity;
    m_Core.SetDriveTargets(m_Desc);
}

KitJointCore& KitCoreOf(NxJoint& joint)
{
    if (NxRevoluteJoint* revolute = joint.isRevoluteJoint())
        return static_cast<KitRevoluteJoint*>(revolute)->Core();
    if (NxDistanceJoint* distance = joint.isDistanceJoint())
        return static_cast<KitDistanceJoint*>(distance)->Core();
    return static_cast<KitD6Joint*>(joint.isD6Joint())->Core();
}

NxJoint* KitMakeJoint(KitScene& scene, const NxJointDesc& desc)
{
    switch (desc.getType())
    {
        case NX_JOINT_REVOLUTE:
        {
            const auto& kind = static_cast<const NxRevoluteJointDesc&>(desc);
            if (!kind.isValid())
                return nullptr;
            auto* joint = new KitRevoluteJoint(scene);
            joint->Adopt(kind);
            return joint;
        }
        case NX_JOINT_DISTANCE:
        {
            const auto& kind = static_cast<const NxDistanceJointDesc&>(desc);
            if (!kind.isValid())
                return nullptr;
            auto* joint = new KitDistanceJoint(scene);
            joint->Adopt(kind);
            return joint;
        }
        case NX_JOINT_D6:
        {
            const auto& kind = static_cast<const NxD6JointDesc&>(desc);
            if (!kind.isValid())
                return nullptr;
            auto* joint = new KitD6Joint(scene);
            joint->Adopt(kind);
            return joint;
        }
        default:
            return nullptr;
    }
}

void KitDestroyJoint(NxJoint& joint)
{
    if (NxRevoluteJoint* revolute = joint.isRevoluteJoint())
        delete static_cast<KitRevoluteJoint*>(revolute);
    else if (NxDistanceJoint* distance = joint.isDistanceJoint())
        delete static_cast<KitDistanceJoint*>(distance);
    else if (NxD6Joint* d6 = joint.isD6Joint())
        delete static_cast<KitD6Joint*>(d6);
}
