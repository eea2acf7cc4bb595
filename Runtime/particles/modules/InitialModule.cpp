/*
 * Gives new particles their starting values and opens each step for living ones. Start fills slots
 * that the caller has already added, while StartProceduralBatch adds its own and drops particles
 * that would already be dead. Both draw from m_Random, so the order of calls after ResetSeed
 * determines the result. Update then applies the gravity stored in the state and clears the
 * per-step velocities.
 */
#include "Runtime/particles/modules/InitialModule.h"

#include <algorithm>

namespace
{
/// The float with bits 0x322BCC76: a smaller velocity change is not applied.
constexpr float kMinGravityStepSqr = 9.999999e-9f;
constexpr float kMinLifetimeScalar = 0.05f;
constexpr float kMaxLifetimeScalar = 100000.0f;
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true), m_GravityModifier(0.0f), m_InheritVelocity(0.0f),
                                 m_MaxNumParticles(1000)
{
}

void InitialModule::CheckConsistency()
{
    // A scalar of 0 becomes 0.05 here, while the values evaluated at emission are merely kept from
    // going negative.
    m_StartLifetime.SetScalar(std::min(kMaxLifetimeScalar, std::max(kMinLifetimeScalar, m_StartLifetime.GetScalar())));
    m_StartSize.SetScalar(std::max(0.0f, m_StartSize.GetScalar()));
    m_MaxNumParticles = std::max(0, m_MaxNumParticles);
}

void InitialModule::ResetSeed(const ParticleSystemReadOnlyState& readOnly)
{
    // Seed 0 stands for no fixed seed: a new one is taken, so runs differ. Another value repeats
    // the same sequence.
    m_Random.SetSeed(readOnly.randomSeed != 0 ? readOnly.randomSeed : NextRandomSeed());
}

void InitialModule::Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState&,
                          ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix, size_t fromIndex,
                          float t)
{
    // Start curves are read at the system's position in its loop, not at the particle's age.
    const float normalizedT = t / readOnly.lengthInSec;
    const Vector3f origin = emitterMatrix.GetPosition();
    const Vector3f forward = emitterMatrix.GetAxisZ();
    const size_t count = particles.array_size();
    for (size_t i = fromIndex; i < count; ++i)
    {
        // One draw drives colour, size, lifetime and rotation together, so with ranges on each a
        // particle high in one is high in the others.
        const UInt32 v = m_Random.Get();
        const float r = ParticleRandom::ToUnit(v);
        particles.color[i] = m_StartColor.Evaluate(normalizedT, ParticleRandom::ToByte(v));
        particles.size[i] = std::max(0.0f, m_StartSize.Evaluate(normalizedT, r));
        const float lifetime = std::max(0.0f, m_StartLifetime.Evaluate(normalizedT, r));
        particles.lifetime[i] = lifetime;
        particles.startLifetime[i] = lifetime;
        particles.rotation[i] = m_StartRotation.Evaluate(normalizedT, r);
        particles.position[i] = origin;
        particles.velocity[i] = forward;
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        // Optional arrays are written only when their flag says they are in use.
        if (particles.usesRotationalSpeed)
            particles.rotationalSpeed[i] = 0.0f;
        // A second draw becomes the particle's own seed, from which modules such as ForceModule
        // derive their random values by adding a constant.
        particles.randomSeed[i] = m_Random.Get();
        if (particles.usesAxisOfRotation)
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int k = 0; k < particles.numEmitAccumulators; ++k)
            particles.emitAccumulator[k][i] = 0.0f;
    }
}

void InitialModule::StartProceduralBatch(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState&,
                                         ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix,
                                         const ProceduralEmissionBatch& batch)
{
    const float normalizedT = batch.t / readOnly.lengthInSec;
    const Vector3f origin = emitterMatrix.GetPosition();
    const Vector3f forward = emitterMatrix.GetAxisZ();
    // Room for the whole batch at once; the particles already dead at the
    // end are not kept, and the arrays are cut to the ones that are.
    size_t i = particles.array_size();
    // A negative count adds no room, and the loop below then does not run.
    particles.array_resize(i + static_cast<size_t>(std::max(0, batch.count)));
    for (int j = 0; j < batch.count; ++j)
    {
        const UInt32 v = m_Random.Get();
        const float r = ParticleRandom::ToUnit(v);
        const ColorRGBA32 color = m_StartColor.Evaluate(normalizedT, ParticleRandom::ToByte(v));
        // Continuous particles come first in the batch and are spread in age; burst particles
        // share batch.age. With age 0.1, accumulator 0.5 and spacing 0.02, the first two are 0.11
        // and 0.13 old.
        const float age = j < batch.continuousCount
                              ? batch.age + (static_cast<float>(j) + batch.accumulator) * batch.spacing
                              : batch.age;
        const float size = m_StartSize.Evaluate(normalizedT, r);
        const float startLifetime = std::max(0.0f, m_StartLifetime.Evaluate(normalizedT, r));
        const float rotation = m_StartRotation.Evaluate(normalizedT, r);
        const float lifetime = startLifetime - age;
        // A particle with exactly 0 left is kept. A dropped one has used one draw and a kept one
        // uses two, so moving this test changes the random values of those after it.
        if (lifetime < 0.0f)
            continue;
        particles.position[i] = origin;
        particles.velocity[i] = forward;
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.lifetime[i] = lifetime;
        particles.startLifetime[i] = startLifetime;
        particles.size[i] = std::max(0.0f, size);
        particles.rotation[i] = rotation;
        if (particles.usesRotationalSpeed)
            particles.rotationalSpeed[i] = 0.0f;
        particles.color[i] = color;
        particles.randomSeed[i] = m_Random.Get();
        if (particles.usesAxisOfRotation)
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int k = 0; k < particles.numEmitAccumulators; ++k)
            particles.emitAccumulator[k][i] = 0.0f;
        // The write index advances only for kept particles, which packs them without gaps; the
        // next one reuses a skipped slot.
        ++i;
    }
    // Cuts off the slots reserved for dropped particles, which were never filled.
    particles.array_resize(i);
}

Vector3f InitialModule::ComputeGravity(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                       const Vector3f& physicsGravity) const
{
    Vector3f gravity = physicsGravity * m_GravityModifier;
    // Gravity is given in world space. Local particles need it turned by the inverse transform, or
    // it would rotate with the emitter.
    if (readOnly.moveWithTransform)
    {
        Matrix4x4f inverse;
        InvertAffineMatrix4x4(state.localToWorld, inverse);
        gravity = inverse.MultiplyVector3(gravity);
    }
    return gravity;
}

void InitialModule::Update(const ParticleSystemState& state, ParticleSystemParticles& particles, size_t fromIndex,
                           size_t toIndex, float dt) const
{
    // The step uses state.gravity, so that field has to be in simulation space before this runs.
    const Vector3f step = state.gravity * dt;
    // The test is on the squared length, so the limit is a change of about 0.0001: gravity 0.001
    // over 0.02 s gives 0.00002 and is skipped.
    if (SqrMagnitude(step) >= kMinGravityStepSqr)
    {
        for (size_t i = fromIndex; i < toIndex; ++i)
            particles.velocity[i] += step;
    }
    // Cleared even when gravity is skipped. Whatever was in these arrays before the call is lost,
    // so modules that add to them must run later in the step.
    for (size_t i = fromIndex; i < toIndex; ++i)
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (particles.usesRotationalSpeed)
    {
        for (size_t i = fromIndex; i < toIndex; ++i)
            particles.rotationalSpeed[i] = 0.0f;
    }
}
