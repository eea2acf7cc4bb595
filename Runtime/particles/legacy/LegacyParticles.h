#pragma once
// What the legacy particle components share: the 48-byte particle record,
// the state block the emitter lends its animator, collider and renderer, the
// particle limit, the four classes' random generators (reseeded at every
// level load, so a level replays the same numbers) and the conversions of
// the script records. Main thread only.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/particles/curves/ParticleRandom.h"

#include <limits>

struct LegacyParticle
{
    /// In the emitter's simulation space (world, or the emitter's own).
    Vector3f position;
    /// Units per second, same space.
    Vector3f velocity;
    float size;
    /// Radians.
    float rotation;
    /// Radians per second.
    float angularVelocity;
    /// Seconds of life left; dead at 0 or below.
    float energy;
    /// Seconds of life at birth; colour and tiles run on energy / startEnergy.
    float startEnergy;
    ColorRGBA32 color;
};
static_assert(sizeof(LegacyParticle) == 48, "the legacy particle record is 48 bytes");

using LegacyParticleArray = dynamic_array<LegacyParticle, 16>;

/// No emitter holds more (16,250, not 16,384).
constexpr int kMaxLegacyParticles = 16250;

/// Read and written by the emitter's companions.
struct EmitterSharedState
{
    EmitterSharedState() { ResetBounds(); }

    void ResetBounds()
    {
        const float infinity = std::numeric_limits<float>::infinity();
        boundsMin = Vector3f(infinity, infinity, infinity);
        boundsMax = Vector3f(-infinity, -infinity, -infinity);
    }
    void Encapsulate(const Vector3f& point)
    {
        boundsMin = Min(boundsMin, point);
        boundsMax = Max(boundsMax, point);
    }

    /// The particle positions' box in simulation space; empty is +inf..-inf.
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxEmitterParticleSize = 0.0f;
    /// The largest size a particle can grow to (the animator raises it).
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    UInt8 useWorldSpace = 1;
    UInt8 emittedSinceActivation = 0;
    UInt8 isEmitting = 0;
};

/// xorshift128 with the range the legacy classes draw from.
struct XorshiftRandom : ParticleRandom
{
    using ParticleRandom::ParticleRandom;
    /// a × r + b × (1 − r) for one r in 0..1.
    float Range(float a, float b)
    {
        const float r = GetFloat();
        return a * r + b * (1.0f - r);
    }
};

enum LegacyRandomOwner
{
    kLegacyRandomAnimator = 0,
    kLegacyRandomEllipsoidEmitter = 1,
    kLegacyRandomMeshEmitter = 2,
    kLegacyRandomEmitter = 3,
    kLegacyRandomCount = 4,
};

XorshiftRandom& GetLegacyRandom(LegacyRandomOwner owner);
/// Each generator with its class's seed (2, 3, 4, 5).
void ReseedLegacyRandoms();

constexpr float kLegacyPi = 3.1415927f;
constexpr float kLegacyTwoPi = 6.2831855f;
inline float LegacyRadiansToDegrees(float radians)
{
    return radians * 0.5f / kLegacyPi * 360.0f;
}
inline float LegacyDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * kLegacyPi;
}
/// 0 for NaN or not above 0, 255 above 1, else the integer part of c × 255 + 0.5.
inline UInt8 LegacyChannelToByte(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c > 1.0f)
        return 255;
    return static_cast<UInt8>(c * 255.0f + 0.5f);
}
/// A non-negative setting limited to 1e20; anything else (NaN included) is 0.
inline float LegacyLimitedEnergy(float value)
{
    return value >= 0.0f ? (value < 1e20f ? value : 1e20f) : 0.0f;
}
