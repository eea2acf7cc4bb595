/*
 * Gives each newborn particle a random start inside an ellipsoidal shell. InitNewParticles walks
 * the records from the first new one to the end of the array and grows the shared bounds by each.
 * InitParticle draws lifetime, place and velocity from the ellipsoid generator, whose state
 * carries over from particle to particle, so the order of draws decides the outcome.
 */
#include "Runtime/particles/legacy/EllipsoidParticleEmitter.h"

#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/managers/TimeManager.h"

#include <cmath>

IMPLEMENT_CLASS(EllipsoidParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

namespace
{
constexpr float kEllipsoidMinDirectionLength = 0.00001f;

// A vector too short to have a reliable direction gives zero, so a particle at the centre or on
// the y axis gets no push instead of a division by almost nothing.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kEllipsoidMinDirectionLength ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

float EllipsoidEmitterFrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the step is 0, which removes the spread along the particles' motion.
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}
} // namespace

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode), m_Ellipsoid(1.0f, 1.0f, 1.0f), m_MinEmitterRange(0.0f)
{
}

void EllipsoidParticleEmitter::InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset,
                                                const Matrix3x3f& emission, size_t first)
{
    const float dt = EllipsoidEmitterFrameDeltaTime();
    for (size_t i = first; i < particles.size(); ++i)
    {
        InitParticle(particles[i], velocityOffset, emission, dt);
        GetSharedState().Encapsulate(particles[i].position);
    }
}

void EllipsoidParticleEmitter::InitParticle(LegacyParticle& particle, const Vector3f& velocityOffset,
                                            const Matrix3x3f& emission, float dt)
{
    XorshiftRandom& random = GetLegacyRandom(kLegacyRandomEllipsoidEmitter);
    InitParticleEnergy(random, particle, dt);
    const float t = random.Range(0.0f, dt);
    const float u = random.GetFloat();
    const float h = random.Range(-1.0f, 1.0f);
    const float theta = random.Range(0.0f, kLegacyTwoPi);
    // The cube root makes the density uniform in volume: a range starting at 0.125 gives radii
    // from 0.5 to 1.
    const float rho = std::pow(random.Range(m_MinEmitterRange, 1.0f), 0.33333334f);
    const float s = std::sqrt(1.0f - h * h);
    const Vector3f offset(s * std::cos(theta) * rho * m_Ellipsoid.x, s * std::sin(theta) * rho * m_Ellipsoid.y,
                          h * rho * m_Ellipsoid.z);
    // Spread along the particles' own motion and the emitter's path of the frame.
    const Vector3f& previous = GetPreviousEmitterPosition();
    // Only the offset goes through the emission matrix; the emitter positions and velocityOffset
    // are already in simulation space.
    particle.position = previous + velocityOffset * t + (GetEmitterPosition() - previous) * u +
                        emission.MultiplyVector3(offset);
    particle.velocity = velocityOffset;
    InitRandomMotion(random, particle, emission);

    // Around the emitter's y axis, along (x, 0, -y) of the offset, and outwards.
    const Vector3f around = NormalizedOrZero(Vector3f(offset.z, 0.0f, -offset.x));
    const Vector3f across = NormalizedOrZero(Vector3f(offset.x, 0.0f, -offset.y));
    const Vector3f outwards = NormalizedOrZero(offset);
    particle.velocity += emission.MultiplyVector3(around * m_TangentVelocity.x);
    particle.velocity += emission.MultiplyVector3(across * m_TangentVelocity.y);
    particle.velocity += emission.MultiplyVector3(outwards * m_TangentVelocity.z);
    InitColorAndSize(random, particle);
}
