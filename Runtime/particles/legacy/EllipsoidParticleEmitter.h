#pragma once
// The legacy emitter that starts particles at random points of an ellipsoid
// shell around it (class 15): uniform in volume between the inner shell
// ("m_MinEmitterRange" of the volume) and the surface, spread along the
// frame's emitter path and the particles' own motion, with velocity along
// the shape's tangents and normal on top.

#include "Runtime/particles/legacy/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
    REGISTER_DERIVED_CLASS(EllipsoidParticleEmitter, ParticleEmitter)
    DECLARE_OBJECT_SERIALIZE()

    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);

    void InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& emission,
                          size_t first) override;
    void InitParticle(LegacyParticle& particle, const Vector3f& velocityOffset, const Matrix3x3f& emission, float dt);

    /// Radii along the emitter's x, y and z axes.
    Vector3f m_Ellipsoid;
    /// 0 fills the ellipsoid; towards 1 keeps particles near the surface.
    float m_MinEmitterRange;
};

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 0x800 | 0x200000);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}

void RegisterClass_EllipsoidParticleEmitter();
