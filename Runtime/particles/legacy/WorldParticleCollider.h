#pragma once
// The legacy emitter's world collider (class 76): after the animator has
// moved the particles, a ray along each particle's motion of the step finds
// the physics world's colliders; a hit puts the particle back on the
// surface, reflects and damps its velocity, takes energy off, may remove it
// and can send "OnParticleCollision" to both game objects. The rays go
// through the raycast module; without it nothing collides.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/serialize/TransferBase.h"

class ParticleEmitter;

class WorldParticleCollider : public Component
{
    REGISTER_DERIVED_CLASS(WorldParticleCollider, Component)
    DECLARE_OBJECT_SERIALIZE()

    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode);

    void ResetToDefaults() override;
    /// The emitter's particles after its animator's step of dt. Scripts the
    /// messages reach may change the particles: the walk is by index, and
    /// immediate destruction is refused while it runs.
    void CollideParticles(ParticleEmitter& emitter, float dt);

    float m_BounceFactor;
    float m_CollisionEnergyLoss;
    BitField m_CollidesWith;
    bool m_SendCollisionMessage;
    float m_MinKillVelocity;
};

template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}

void RegisterClass_WorldParticleCollider();
