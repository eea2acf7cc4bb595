/*
 * Hands out successive seeds from one unlocked global counter that wraps on overflow.
 */
#include "Runtime/particles/curves/ParticleRandom.h"

namespace
{
constexpr UInt32 kFirstSeedCounter = 4919;
UInt32 g_SeedCounter = kFirstSeedCounter;
} // namespace

UInt32 NextRandomSeed()
{
    return ++g_SeedCounter;
}

void ResetRandomSeedCounter()
{
    g_SeedCounter = kFirstSeedCounter;
}
