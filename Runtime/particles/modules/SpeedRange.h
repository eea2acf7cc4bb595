#pragma once
// The by-speed modules' mapping of a particle's speed onto their curve.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

#include <algorithm>

/// scale = 1 / (b − a), offset = −a × scale: a maps onto 0 and b onto 1.
struct RangeToUnit
{
    float scale;
    float offset;

    explicit RangeToUnit(const Vector2f& range)
    {
        scale = 1.0f / (range.y - range.x);
        offset = -range.x * scale;
    }
    /// The curve time of particle i: its speed mapped and held to 0..1.
    float SpeedParameter(const ParticleSystemParticles& particles, size_t i) const
    {
        const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
        const float t = speed * scale + offset;
        return t >= 0.0f ? std::min(1.0f, t) : 0.0f;
    }
};

/// A by-speed module's "range" field: written as one flow-style vector node.
constexpr unsigned kSpeedRangeMetaFlags = 0x200000;
