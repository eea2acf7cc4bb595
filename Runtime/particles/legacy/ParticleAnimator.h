#pragma once
// The legacy emitter's animator (class 12): at every emitter step it ages
// the particles and drops the dead ones, colours them by age from five keys,
// applies force, random force and damping, turns their velocity about a
// rotation axis, moves, grows and turns them, rebuilds the emitter's bounds,
// and can destroy its game object once the effect is over.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/particles/legacy/LegacyParticles.h"

#include <algorithm>

class ParticleAnimator : public Component
{
    REGISTER_DERIVED_CLASS(ParticleAnimator, Component)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr int kColorKeys = 5;
    enum Autodestruct
    {
        kAutodestructOff = 0,
        kAutodestructOn = 1,
        /// On, and particles have been seen.
        kAutodestructArmed = 2,
    };

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);

    void Animate(LegacyParticleArray& particles, EmitterSharedState& state, float dt);
    void AdvanceParticles(LegacyParticleArray& particles, EmitterSharedState& state, float dt);
    bool ShouldAutodestruct(const EmitterSharedState& state) const;

    void GetColorAnimation(ColorRGBAf out[kColorKeys]) const;
    void SetColorAnimation(const ColorRGBAf colors[kColorKeys]);
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    void SetAutodestruct(bool on) { m_Autodestruct = on ? kAutodestructOn : kAutodestructOff; }
    int GetAutodestructState() const { return m_Autodestruct; }

    // The serialized settings; the bindings read and write them directly.
    Vector3f m_WorldRotationAxis;
    Vector3f m_LocalRotationAxis;
    Vector3f m_RndForce;
    Vector3f m_Force;
    /// Share of the velocity kept per second; files hold 0..1, scripts anything.
    float m_Damping;
    /// Relative size growth per second.
    float m_SizeGrow;
    ColorRGBA32 m_ColorAnimation[kColorKeys];
    bool m_DoesAnimateColor;
    bool m_StopSimulation;

private:
    int m_Autodestruct;
};

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kSimple = 0x800;
    constexpr TransferMetaFlags kVector = 0x200000;
    static const char* const kKeyNames[kColorKeys] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                                      "colorAnimation[3]", "colorAnimation[4]"};
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    for (int i = 0; i < kColorKeys; ++i)
        transfer.Transfer(m_ColorAnimation[i], kKeyNames[i], kSimple);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis", kVector);
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis", kVector);
    transfer.Transfer(m_SizeGrow, "sizeGrow", kSimple);
    transfer.Transfer(m_RndForce, "rndForce", kSimple | kVector);
    transfer.Transfer(m_Force, "force", kSimple | kVector);
    transfer.Transfer(m_Damping, "damping", kSimple);
    // Files hold 0..1 (NaN reads as 0).
    m_Damping = m_Damping > 0.0f ? std::min(m_Damping, 1.0f) : 0.0f;
    transfer.Transfer(m_StopSimulation, "stopSimulation", kHideInEditorMask);
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    if (transfer.IsReading())
        m_Autodestruct = !autodestruct ? kAutodestructOff : std::max<int>(m_Autodestruct, kAutodestructOn);
}

void RegisterClass_ParticleAnimator();
