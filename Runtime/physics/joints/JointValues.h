#pragma once
// The value records of the 3D joints, laid out as scripts see them (the
// script API passes them by reference): motor, spring, limits, soft limits
// and drives, and the degree and radian conversions the joints use.

#include <cstdint>

/// Degrees to radians as d / 360 * 2 * pi, in single precision and in that order.
inline float JointDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}
/// Radians to degrees as r * 0.5 / pi * 360.
inline float JointRadiansToDegrees(float radians)
{
    return radians * 0.5f / 3.1415927f * 360.0f;
}

/// The meta flag of the joints' serialized fields.
constexpr std::uint32_t kJointFieldFlags = 0x800;

struct JointMotor
{
    /// Degrees per second.
    float targetVelocity = 0.0f;
    float force = 0.0f;
    /// A 32-bit word; scripts read its low byte as a bool.
    std::int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", kJointFieldFlags);
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", 0x100);
    }
};

struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    /// Degrees.
    float targetPosition = 0.0f;

    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
        transfer.Transfer(targetPosition, "targetPosition");
    }
};

/// Two triples of (angle in degrees, bounce, hardness); the hardness values
/// are not serialized.
struct JointLimits
{
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;

    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min", kJointFieldFlags);
        transfer.Transfer(max, "max", kJointFieldFlags);
        transfer.Transfer(minBounce, "minBounce", kJointFieldFlags);
        transfer.Transfer(maxBounce, "maxBounce", kJointFieldFlags);
    }
};

struct SoftJointLimit
{
    /// Degrees for angles, a distance for the linear limit.
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", kJointFieldFlags);
        transfer.Transfer(bounciness, "bounciness", kJointFieldFlags);
        transfer.Transfer(spring, "spring", kJointFieldFlags);
        transfer.Transfer(damper, "damper", kJointFieldFlags);
    }
};

struct JointDrive
{
    /// The kit's drive type bits: 1 drives the position, 2 the velocity.
    std::int32_t mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 3.4028235e38f;

    static const char* GetTypeString() { return "JointDrive"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(mode, "mode");
        transfer.Transfer(positionSpring, "positionSpring");
        transfer.Transfer(positionDamper, "positionDamper");
        transfer.Transfer(maximumForce, "maximumForce");
    }
};

static_assert(sizeof(JointMotor) == 12 && sizeof(JointSpring) == 12 && sizeof(JointLimits) == 24 &&
                  sizeof(SoftJointLimit) == 16 && sizeof(JointDrive) == 16,
              "the records have the script API's layouts");
