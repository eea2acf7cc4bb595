// The joint descriptions' validity tests and frame helpers.

#include "KitJoints.h"

#include <cmath>

namespace
{
/// Anchors, distances and drive targets beyond the world's bounds (where
/// the kit refuses poses too) would overflow the rows' forces.
constexpr NxReal kWorldReach = 1e6f;

// The bound is per component, a box and not a sphere: (1e6, 1e6, 1e6) passes though its length is
// about 1.73e6.
bool WithinReach(const NxVec3& v)
{
    return v.isFinite() && std::fabs(v.x) <= kWorldReach && std::fabs(v.y) <= kWorldReach &&
           std::fabs(v.z) <= kWorldReach;
}

// Both ends are inclusive. A NaN fails both comparisons and so comes out false, which is why
// callers need no separate finite test.
bool Within(NxReal value, NxReal low, NxReal high)
{
    return value >= low && value <= high;
}

// The 0.1 slack is on squared lengths, so lengths from about 0.95 to 1.05 pass, and for unit
// vectors the angle may be some 5.7 degrees off square. Frame in KitJoints.cpp normalizes the axis
// and strips its share from the normal, so the slack does not reach the constraint.
bool FrameValid(const NxVec3& axis, const NxVec3& normal)
{
    return axis.isFinite() && normal.isFinite() && std::fabs(axis.magnitudeSquared() - 1.0f) <= 0.1f &&
           std::fabs(normal.magnitudeSquared() - 1.0f) <= 0.1f && std::fabs(axis.dot(normal)) <= 0.1f;
}

// Tests no sign or range; the D6 test adds those only for the axes whose motion is limited.
bool SoftLimitFinite(const NxJointLimitSoftDesc& limit)
{
    return NxIsFinite(limit.value) && NxIsFinite(limit.restitution) && NxIsFinite(limit.spring) &&
           NxIsFinite(limit.damping);
}

/// Not negative, not NaN; the force limit may be the kit's "no limit".
bool DriveValid(const NxJointDriveDesc& drive)
{
    return Within(drive.spring, 0.0f, NX_MAX_REAL) && Within(drive.damping, 0.0f, NX_MAX_REAL) &&
           Within(drive.forceLimit, 0.0f, NX_MAX_REAL);
}

// SetAngularMotion treats whatever is neither locked nor free as limited, so a stray value has to
// be stopped here.
bool MotionValid(NxD6JointMotion motion)
{
    return motion == NX_D6JOINT_MOTION_LOCKED || motion == NX_D6JOINT_MOTION_LIMITED ||
           motion == NX_D6JOINT_MOTION_FREE;
}
} // namespace

bool NxJointDesc::isValid() const
{
    // Also refuses two nulls, a joint from the world to itself.
    if (actor[0] == actor[1])
        return false;
    // A null actor stands for the world. A static actor is refused, so an anchor to fixed scenery
    // is given as null.
    for (const NxActor* held : actor)
        if (held != nullptr && !held->isDynamic())
            return false;
    if (m_Type >= NX_JOINT_COUNT)
        return false;
    for (int i = 0; i < 2; ++i)
        if (!FrameValid(localAxis[i], localNormal[i]) || !WithinReach(localAnchor[i]))
            return false;
    // Written as "greater than" so that zero and NaN limits are both refused.
    return maxForce > 0.0f && maxTorque > 0.0f && Within(solverExtrapolationFactor, 0.5f, 2.0f) &&
           (useAccelerationSpring == 0 || useAccelerationSpring == 1);
}

// Uses the actors' poses at the time of the call: set actor[] first, and call again if an actor or
// its pose changes before the joint is made.
void NxJointDesc::setGlobalAnchor(const NxVec3& worldAnchor)
{
    for (int i = 0; i < 2; ++i)
        localAnchor[i] = actor[i] != nullptr ? actor[i]->getGlobalPose().inverseRT() * worldAnchor : worldAnchor;
}

// The axis must be of unit length, since the projection below removes the helper's share only
// then. As with the anchor, actor[] must be set first.
void NxJointDesc::setGlobalAxis(const NxVec3& worldAxis)
{
    // Any normal perpendicular to the axis will do.
    const NxVec3 helper = std::fabs(worldAxis.x) < 0.9f ? NxVec3(1, 0, 0) : NxVec3(0, 1, 0);
    // The choice of helper keeps this from vanishing: with |x| below 0.9 at least 0.43 of its
    // length is left. An axis of (1, 0, 0) takes the y helper and gives the normal (0, 1, 0).
    NxVec3 normal = helper - worldAxis * worldAxis.dot(helper);
    normal = normal * (1.0f / normal.magnitude());
    for (int i = 0; i < 2; ++i)
    {
        if (actor[i] == nullptr)
        {
            localAxis[i] = worldAxis;
            localNormal[i] = normal;
            continue;
        }
        // The transpose of a rotation is its inverse; directions take no translation. Both sides
        // get the same world normal, so the two frames line up in the current pose and the joint's
        // angle counts from there.
        const NxMat33 inverse = actor[i]->getGlobalOrientation().transpose();
        localAxis[i] = inverse * worldAxis;
        localNormal[i] = inverse * normal;
    }
}

bool NxRevoluteJointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    const NxJointLimitDesc* ends[2] = {&limit.low, &limit.high};
    for (const NxJointLimitDesc* end : ends)
        if (!NxIsFinite(end->value) || !Within(end->restitution, 0.0f, 1.0f) || !Within(end->hardness, 0.0f, 1.0f))
            return false;
    // The order of the limits matters because the build passes them on as (-high, -low), and
    // Bullet frees an axis whose lower limit is above its upper. Low 0.5 with high -0.5 would
    // become (0.5, -0.5), a hinge with no limit at all.
    return Within(projectionDistance, 0.0f, NX_MAX_REAL) && Within(projectionAngle, 0.02f, NX_MAX_REAL) &&
           limit.low.value <= limit.high.value && NxIsFinite(motor.velTarget) &&
           Within(motor.maxForce, 0.0f, NX_MAX_REAL) && Within(spring.spring, 0.0f, NX_MAX_REAL) &&
           Within(spring.damper, 0.0f, NX_MAX_REAL) && NxIsFinite(spring.targetValue);
}

bool NxDistanceJointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    // Both distances are tested even when their flags are off, so an unused one must still hold a
    // sane value.
    if (!Within(maxDistance, 0.0f, kWorldReach) || !Within(minDistance, 0.0f, kWorldReach))
        return false;
    if (flags == (NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED) && maxDistance < minDistance)
        return false;
    return Within(spring.spring, 0.0f, NX_MAX_REAL) && Within(spring.damper, 0.0f, NX_MAX_REAL) &&
           NxIsFinite(spring.targetValue);
}

// KitD6Joint::setDrivePosition runs this whole test on a copy of the description, so a rule added
// here also decides which drive targets are accepted later.
bool NxD6JointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    const NxD6JointMotion motions[6] = {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion};
    for (NxD6JointMotion motion : motions)
        if (!MotionValid(motion))
            return false;
    if (!SoftLimitFinite(linearLimit) || linearLimit.value > kWorldReach || !SoftLimitFinite(swing1Limit) || !SoftLimitFinite(swing2Limit) ||
        !SoftLimitFinite(twistLimit.low) || !SoftLimitFinite(twistLimit.high))
        return false;
    const NxJointDriveDesc* drives[6] = {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive};
    for (const NxJointDriveDesc* drive : drives)
        if (!DriveValid(*drive))
            return false;
    // Velocities need only be finite, as SetDrive clamps them to its speed ceiling; the position
    // has no such clamp and must be within reach.
    if (!WithinReach(drivePosition) || !driveOrientation.isFinite() || !driveLinearVelocity.isFinite() ||
        !driveAngularVelocity.isFinite() || !Within(projectionDistance, 0.0f, NX_MAX_REAL) ||
        !NxIsFinite(projectionAngle) || !NxIsFinite(gearRatio))
        return false;
    // The slerp drive puts the same spring on all three angular axes, so none of them may be
    // locked.
    if ((flags & NX_D6JOINT_SLERP_DRIVE) != 0 &&
        (swing1Motion == NX_D6JOINT_MOTION_LOCKED || swing2Motion == NX_D6JOINT_MOTION_LOCKED ||
         twistMotion == NX_D6JOINT_MOTION_LOCKED))
        return false;
    // A locked or free swing skips this, so its unused limit may hold any finite value. Passing
    // does not mean the full angle is kept: the build cuts swing1 to just under a quarter turn.
    if (swing1Motion == NX_D6JOINT_MOTION_LIMITED && !Within(swing1Limit.value, 0.0f, kPi))
        return false;
    if (swing2Motion == NX_D6JOINT_MOTION_LIMITED && !Within(swing2Limit.value, 0.0f, kPi))
        return false;
    // NaN would slip through comparisons that refuse when true; SoftLimitFinite has already ruled
    // it out.
    if (twistMotion == NX_D6JOINT_MOTION_LIMITED &&
        (twistLimit.low.value < -kPi || twistLimit.high.value > kPi || twistLimit.low.value > twistLimit.high.value))
        return false;
    // Beside a free swing, a limited one may open a quarter turn at most: 2.0 radians is refused
    // here but passes when the other swing is limited or locked.
    if (swing1Motion == NX_D6JOINT_MOTION_LIMITED && swing2Motion == NX_D6JOINT_MOTION_FREE &&
        swing1Limit.value > kPi / 2.0f)
        return false;
    if (swing2Motion == NX_D6JOINT_MOTION_LIMITED && swing1Motion == NX_D6JOINT_MOTION_FREE &&
        swing2Limit.value > kPi / 2.0f)
        return false;
    return true;
}
