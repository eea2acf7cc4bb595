#pragma once
// The record of one particle as scripts exchange it (84 bytes, the layout of
// the managed ParticleSystem.Particle), and the record of one particle
// collision (the first 40 bytes are what scripts read).

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Vector3f.h"

#include <cstddef>

struct ParticleSystemParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f axisOfRotation;
    /// Radians.
    float rotation;
    /// Radians per second.
    float rotationalSpeed;
    float size;
    ColorRGBA32 color;
    UInt32 randomSeed;
    /// Remaining seconds.
    float lifetime;
    float startLifetime;
    float emitAccumulator[2];
};
static_assert(sizeof(ParticleSystemParticle) == 84);
static_assert(offsetof(ParticleSystemParticle, rotation) == 48);
static_assert(offsetof(ParticleSystemParticle, color) == 60);
static_assert(offsetof(ParticleSystemParticle, emitAccumulator) == 76);

struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID;
    /// The hit collider's rigidbody, or the collider itself without one.
    int bodyInstanceID;
};
/// What scripts receive of an event.
constexpr size_t kScriptCollisionEventSize = 40;
static_assert(offsetof(ParticleCollisionEvent, bodyInstanceID) == kScriptCollisionEventSize);
