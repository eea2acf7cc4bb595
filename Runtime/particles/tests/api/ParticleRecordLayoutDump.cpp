// Prints the engine's particle and collision-event records as scripts see
// them: the size, then each field's offset and size in declaration order.
// ParticleRecordLayout.cs prints the managed value types the same way.
#include "Runtime/particles/system/ParticleSystemParticle.h"

#include <cstddef>
#include <cstdio>

#define VELTO_FIELD(record, field) \
    std::printf("%zu %zu\n", offsetof(record, field), sizeof(record::field))

int main()
{
    std::printf("Particle %zu\n", sizeof(ParticleSystemParticle));
    VELTO_FIELD(ParticleSystemParticle, position);
    VELTO_FIELD(ParticleSystemParticle, velocity);
    VELTO_FIELD(ParticleSystemParticle, animatedVelocity);
    VELTO_FIELD(ParticleSystemParticle, axisOfRotation);
    VELTO_FIELD(ParticleSystemParticle, rotation);
    VELTO_FIELD(ParticleSystemParticle, rotationalSpeed);
    VELTO_FIELD(ParticleSystemParticle, size);
    VELTO_FIELD(ParticleSystemParticle, color);
    VELTO_FIELD(ParticleSystemParticle, randomSeed);
    VELTO_FIELD(ParticleSystemParticle, lifetime);
    VELTO_FIELD(ParticleSystemParticle, startLifetime);
    // The managed record names the two accumulators one by one.
    std::printf("%zu %zu\n", offsetof(ParticleSystemParticle, emitAccumulator), sizeof(float));
    std::printf("%zu %zu\n", offsetof(ParticleSystemParticle, emitAccumulator) + sizeof(float), sizeof(float));
    // Scripts see the event without its last field.
    std::printf("CollisionEvent %zu\n", kScriptCollisionEventSize);
    VELTO_FIELD(ParticleCollisionEvent, intersection);
    VELTO_FIELD(ParticleCollisionEvent, normal);
    VELTO_FIELD(ParticleCollisionEvent, velocity);
    VELTO_FIELD(ParticleCollisionEvent, colliderInstanceID);
    return 0;
}
