#pragma once
// The collision module's settings as one update uses them, worked out once
// before the detection and the response.

#include "Runtime/particles/modules/CollisionModule.h"

#include <cstddef>

struct CollisionModule::UpdateParameters
{
    float oneMinusBounce;
    float energyLoss;
    float minKillSpeedSqr;
    float radius;
    float oneMinusDampen;
    float dt;
    /// A quality above 0: the budget's particles are cast, the rest use the cache.
    bool cached;
    bool world;
    int budget;
    /// The first particle cast by a cached update.
    size_t start;
};
