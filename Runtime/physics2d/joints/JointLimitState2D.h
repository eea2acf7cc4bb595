#pragma once
// Box2D 2.4.1 no longer reports a joint's limit state; it follows from the
// joint's value and its limits.

enum JointLimitState2D
{
    kJointLimitInactive = 0,
    kJointLimitAtLower = 1,
    kJointLimitAtUpper = 2,
    kJointLimitEqual = 3,
};

/// Equal within the tolerance gives 3; at or below the lower limit 1, at or
/// above the upper 2; otherwise 0. Limits switched off give 0.
inline JointLimitState2D ComputeJointLimitState(bool enabled, float value, float lower, float upper, float tolerance)
{
    if (!enabled)
        return kJointLimitInactive;
    if (upper - lower < tolerance)
        return kJointLimitEqual;
    if (value <= lower)
        return kJointLimitAtLower;
    if (value >= upper)
        return kJointLimitAtUpper;
    return kJointLimitInactive;
}
