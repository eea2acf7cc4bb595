#pragma once
// The legacy particle emitter (class 88, abstract): it owns the particles of
// its game object's effect. Once per frame it emits new ones (the concrete
// ellipsoid or mesh emitter places them), then lets the animator, the world
// collider and the renderer of the same game object work on the same array,
// in that order. Emitters of active game objects sit in one program-wide
// list, which the frame's legacy particle update walks. Main thread.

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/particles/legacy/LegacyParticles.h"

/// A particle as scripts read and write it: angles in degrees, a float colour.
struct ScriptLegacyParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    float color[4];
};
static_assert(sizeof(ScriptLegacyParticle) == 60, "the script particle is 60 bytes");

/// The arguments of a script's single-particle emission.
struct ScriptEmitParticleArguments
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float energy;
    float color[4];
    float rotation;
    float angularVelocity;
};

class ParticleEmitter : public Component
{
    REGISTER_DERIVED_ABSTRACT_CLASS(ParticleEmitter, Component)
    DECLARE_OBJECT_SERIALIZE()

    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(int operation) override;

    /// The concrete emitter's placement: every record from first on (they
    /// arrive zeroed) gets its values, and the shared bounds grow by each.
    virtual void InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset,
                                  const Matrix3x3f& emission, size_t first) = 0;

    /// One step of the emitter and its companions; nothing while the game
    /// object is missing or inactive or the emitter is switched off.
    void Step(float dt);
    void EmitForFrame(float dt);
    /// Up to count new particles (the total never passes the limit).
    void EmitParticles(int count, float inverseDeltaTime);
    void ComputeEmissionFrame(Vector3f& velocityOffset, Matrix3x3f& emission, float inverseDeltaTime);
    void ResetEmitterPositions();
    void SetActiveInList(bool active);
    bool IsInList() const { return m_ListIndex != -1; }

    // Script operations.
    void SetEmit(bool emit);
    bool GetEmit() const { return m_Emit; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEnabled() const { return m_Enabled; }
    void EmitOne(const ScriptEmitParticleArguments& arguments);
    void ClearParticles();
    void ReadParticles(ScriptLegacyParticle* out, int first, int count) const;
    void WriteParticles(const ScriptLegacyParticle* in, int count);
    /// Script bursts: positions reset first, no emitter velocity.
    void EmitFromScript(int count);

    LegacyParticleArray& GetParticles() { return m_Particles; }
    const LegacyParticleArray& GetParticles() const { return m_Particles; }
    int GetParticleCount() const { return static_cast<int>(m_Particles.size()); }
    EmitterSharedState& GetSharedState() { return m_State; }
    const EmitterSharedState& GetSharedState() const { return m_State; }
    const Vector3f& GetPreviousEmitterPosition() const { return m_PreviousEmitterPosition; }
    const Vector3f& GetEmitterPosition() const { return m_EmitterPosition; }
    /// Seconds of life for a new particle from the given generator, and the
    /// frame's delta time on top so the animator's step leaves 0.001 above it.
    void InitParticleEnergy(XorshiftRandom& random, LegacyParticle& particle, float dt) const;
    /// The start values both concrete emitters finish with: the random
    /// velocity, rotation and angular velocity.
    void InitRandomMotion(XorshiftRandom& random, LegacyParticle& particle, const Matrix3x3f& emission) const;
    /// White and a size.
    void InitColorAndSize(XorshiftRandom& random, LegacyParticle& particle) const;

    // The serialized settings; the bindings read and write them directly.
    float m_MinSize, m_MaxSize;
    float m_MinEnergy, m_MaxEnergy;
    float m_MinEmission, m_MaxEmission;
    float m_EmitterVelocityScale;
    Vector3f m_WorldVelocity, m_LocalVelocity, m_TangentVelocity, m_RndVelocity;
    bool m_UseWorldSpace;
    bool m_RndRotation;
    float m_RndAngularVelocity, m_AngularVelocity;
    bool m_OneShot;

private:
    Vector3f m_EmitterPosition;
    Vector3f m_PreviousEmitterPosition;
    LegacyParticleArray m_Particles;
    EmitterSharedState m_State;
    float m_EmissionRemainder;
    bool m_Enabled;
    bool m_Emit;
    bool m_FirstEmission;
    int m_ListIndex;

    friend void UpdateLegacyParticles(float dt);
    friend void UnlinkAllLegacyEmitters();
};

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kSimple = 0x800;
    constexpr TransferMetaFlags kVector = 0x200000;
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditorMask);
    transfer.Transfer(m_Emit, "m_Emit", kSimple);
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", kSimple);
    transfer.Transfer(m_MaxSize, "maxSize", kSimple);
    transfer.Transfer(m_MinEnergy, "minEnergy", kSimple);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", kSimple);
    transfer.Transfer(m_MinEmission, "minEmission", kSimple);
    transfer.Transfer(m_MaxEmission, "maxEmission", kSimple);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", kSimple | kVector);
    transfer.Transfer(m_LocalVelocity, "localVelocity", kSimple | kVector);
    transfer.Transfer(m_RndVelocity, "rndVelocity", kSimple | kVector);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(m_TangentVelocity, "tangentVelocity", kVector);
    transfer.Transfer(m_AngularVelocity, "angularVelocity", kSimple);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", kSimple);
    transfer.Transfer(m_RndRotation, "rndRotation", kSimple);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
}

/// The frame's legacy particle step: every listed emitter, first to last.
/// A frame shorter than 0.0001 s steps nothing.
void UpdateLegacyParticles(float dt);
/// At exit: every emitter leaves the list.
void UnlinkAllLegacyEmitters();
int GetLegacyEmitterListSize();

void RegisterClass_ParticleEmitter();
