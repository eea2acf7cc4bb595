#pragma once
// The particle system's random numbers: a xorshift128 generator, seeded from
// one 32-bit word by the usual 1812433253 recurrence. Per-particle values are
// never stored: a use seeds a fresh generator with the particle's seed plus a
// constant of its own and takes its first output, so a particle gets the same
// value for the same use in every step. Longer-lived streams (the initial and
// shape modules') keep one generator between steps.

#include "Runtime/core/math/XorShift128.h"
#include "Runtime/core/utilities/BaseTypes.h"

/// 23 random bits times it span 0..1 inclusive.
constexpr float kParticleRandomUnit = kXorShiftUnitScale;

struct ParticleRandom : XorShift128
{
    /// The state seeding with 0 gives.
    ParticleRandom() { SetSeed(0); }
    explicit ParticleRandom(UInt32 seed) { SetSeed(seed); }

    void SetSeed(UInt32 seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    UInt32 Get() { return Next(); }
    /// The next output as a value in 0..1.
    float GetFloat() { return ToUnit(Get()); }

    /// Bits 15..22 of an output: a byte for colour blends.
    static UInt32 ToByte(UInt32 value) { return (value & 0x7FFFFFu) >> 15; }
};

/// The first output of a generator seeded with seed.
inline UInt32 RandomFirstOutput(UInt32 seed)
{
    ParticleRandom random(seed);
    return random.Get();
}

/// The per-particle value 0..1 of one use: seed is the particle's seed plus the use's constant.
inline float Value01(UInt32 seed)
{
    return ParticleRandom::ToUnit(RandomFirstOutput(seed));
}

/// The per-particle byte of one use (the colour modules').
inline UInt32 RandomByte01(UInt32 seed)
{
    return ParticleRandom::ToByte(RandomFirstOutput(seed));
}

/// The first three values 0..1 of a generator seeded with seed (the
/// three-curve modules' x, y and z).
struct RandomTriple
{
    float x, y, z;
};
inline RandomTriple Value01Triple(UInt32 seed)
{
    ParticleRandom random(seed);
    const float x = random.GetFloat();
    const float y = random.GetFloat();
    const float z = random.GetFloat();
    return RandomTriple{x, y, z};
}

/// The process-wide seed counter of systems whose seed setting is 0: starts
/// at 4919, incremented before use (the first call gives 4920). Main thread.
UInt32 NextRandomSeed();
/// Puts the counter back to its start (tests and the start of a run).
void ResetRandomSeedCounter();

// The constants each per-particle use adds to the particle's seed.
constexpr UInt32 kRandomStartSpeed = 0u - 1767223837u;
constexpr UInt32 kRandomVelocity = 0xE0FBD834u;
constexpr UInt32 kRandomForce = 0x12460F3Bu;
constexpr UInt32 kRandomClampVelocity = 0x13371337u;
constexpr UInt32 kRandomColor = 0x591BC05Cu;
constexpr UInt32 kRandomColorBySpeed = 0x40EB95E4u;
constexpr UInt32 kRandomSize = 0x8D2C8431u;
constexpr UInt32 kRandomSizeBySpeed = 0xF3857F6Fu;
constexpr UInt32 kRandomRotation = 0x6AED452Eu;
constexpr UInt32 kRandomRotationBySpeed = 0xDEC4AEA1u;
constexpr UInt32 kRandomSheetFrame = 0x13740583u;
constexpr UInt32 kRandomSheetRow = 0xAF502044u;
constexpr UInt32 kRandomMeshChoice = 0u - 1135456673u;
