/*
 * Keeps one generator per owner in a static array built on first use and hands them out by
 * reference, so every draw advances the state that later callers see.
 */
#include "Runtime/particles/legacy/LegacyParticles.h"

namespace
{
constexpr UInt32 kSeeds[kLegacyRandomCount] = {2, 3, 4, 5};

XorshiftRandom* Generators()
{
    static XorshiftRandom generators[kLegacyRandomCount] = {XorshiftRandom(kSeeds[0]), XorshiftRandom(kSeeds[1]),
                                                            XorshiftRandom(kSeeds[2]), XorshiftRandom(kSeeds[3])};
    return generators;
}
} // namespace

XorshiftRandom& GetLegacyRandom(LegacyRandomOwner owner)
{
    return Generators()[owner];
}

void ReseedLegacyRandoms()
{
    for (int i = 0; i < kLegacyRandomCount; ++i)
        Generators()[i].SetSeed(kSeeds[i]);
}
