#pragma once
// The start values of every new particle (lifetime, size, rotation, colour,
// seed, the emitter's position and forward direction) drawn from the module's
// own random stream, and the per-step gravity and clearing of the per-step
// values that the velocity and rotation modules rebuild afterwards. It runs
// whatever its enabled flag says.

#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/curves/MinMaxGradient.h"
#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    void CheckConsistency();
    /// Seeds the stream from the settings' seed, or from the seed counter when it is 0.
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly);

    /// Fills the start values of particles [fromIndex, count) created at loop time t.
    void Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
               ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix, size_t fromIndex, float t);
    /// Appends the still living particles of one closed-form batch.
    void StartProceduralBatch(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                              ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix,
                              const ProceduralEmissionBatch& batch);
    /// Gravity in simulation space: the physics gravity times the modifier,
    /// turned into the system's local space when it simulates there.
    Vector3f ComputeGravity(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                            const Vector3f& physicsGravity) const;
    /// One step: the state's gravity into the velocities, the per-step values cleared.
    void Update(const ParticleSystemState& state, ParticleSystemParticles& particles, size_t fromIndex,
                size_t toIndex, float dt) const;

    MinMaxCurve& GetLifeTimeCurve() { return m_StartLifetime; }
    const MinMaxCurve& GetLifeTimeCurve() const { return m_StartLifetime; }
    MinMaxCurve& GetSpeedCurve() { return m_StartSpeed; }
    const MinMaxCurve& GetSpeedCurve() const { return m_StartSpeed; }
    MinMaxCurve& GetSizeCurve() { return m_StartSize; }
    const MinMaxCurve& GetSizeCurve() const { return m_StartSize; }
    MinMaxCurve& GetRotationCurve() { return m_StartRotation; }
    const MinMaxCurve& GetRotationCurve() const { return m_StartRotation; }
    MinMaxGradient& GetColor() { return m_StartColor; }
    const MinMaxGradient& GetColor() const { return m_StartColor; }
    float GetGravityModifier() const { return m_GravityModifier; }
    void SetGravityModifier(float modifier) { m_GravityModifier = modifier; }
    float GetInheritVelocity() const { return m_InheritVelocity; }
    int GetMaxNumParticles() const { return m_MaxNumParticles; }
    void SetMaxNumParticles(int count) { m_MaxNumParticles = count; }
    /// The limit as the emission uses it: a negative setting counts as 0.
    size_t GetParticleLimit() const { return m_MaxNumParticles > 0 ? static_cast<size_t>(m_MaxNumParticles) : 0; }
    ParticleRandom& GetRandom() { return m_Random; }

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    MinMaxCurve m_StartLifetime;
    MinMaxCurve m_StartSpeed;
    MinMaxGradient m_StartColor;
    MinMaxCurve m_StartSize;
    MinMaxCurve m_StartRotation;
    float m_GravityModifier;
    float m_InheritVelocity;
    int m_MaxNumParticles;
    ParticleRandom m_Random;
};

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(m_StartLifetime, "startLifetime");
    transfer.Transfer(m_StartSpeed, "startSpeed");
    transfer.Transfer(m_StartColor, "startColor");
    transfer.Transfer(m_StartSize, "startSize");
    transfer.Transfer(m_StartRotation, "startRotation");
    transfer.Transfer(m_GravityModifier, "gravityModifier");
    transfer.Transfer(m_InheritVelocity, "inheritVelocity");
    transfer.Transfer(m_MaxNumParticles, "maxNumParticles");
}
