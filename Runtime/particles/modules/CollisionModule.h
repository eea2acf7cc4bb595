/*
 * Keeps the collision settings behind getters and passes them through one Transfer template, whose
 * call order is the serialized layout. Transfer clamps nothing itself; the ranges hold only after
 * CheckConsistency has run.
 */
#pragma once
// Collision: particles bouncing off up to six planes given by transforms, or
// off the 3D physics world within a raycast budget. The settings and their
// read clamps are here; the pipeline reads `type`, `quality` and
// `collisionMessages` to share the ray budget and to send the events.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"

// The numbers are serialized, since m_Type is transferred as a plain int; renumbering would change
// what saved data means.
enum CollisionType
{
    kCollisionTypePlanes = 0,
    kCollisionTypeWorld = 1,
};

class CollisionModule : public ParticleSystemModule
{
public:
    // Sizes both m_Planes and the name table in Transfer. Raising it needs a name for each new
    // slot, or the added entries would be null.
    static constexpr int kMaxPlanes = 6;

    CollisionModule();

    void CheckConsistency();
    int GetType() const { return m_Type; }
    int GetQuality() const { return m_Quality; }
    bool GetSendsCollisionMessages() const { return m_CollisionMessages; }
    float GetDampen() const { return m_Dampen; }
    float GetBounce() const { return m_Bounce; }
    float GetEnergyLoss() const { return m_EnergyLossOnCollision; }
    float GetMinKillSpeed() const { return m_MinKillSpeed; }
    float GetParticleRadius() const { return m_ParticleRadius; }
    float GetVoxelSize() const { return m_VoxelSize; }
    UInt32 GetCollidesWith() const { return m_CollidesWith.m_Bits; }
    // The index is not checked: it must lie from 0 to kMaxPlanes - 1.
    PPtr<Transform> GetPlane(int index) const { return m_Planes[index]; }

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int m_Type;
    PPtr<Transform> m_Planes[kMaxPlanes];
    float m_Dampen;
    float m_Bounce;
    float m_EnergyLossOnCollision;
    float m_MinKillSpeed;
    float m_ParticleRadius;
    // The detection hands these bits to the raycaster as its int mask.
    BitField m_CollidesWith;
    int m_Quality;
    // Passed to the hit cache as its cell size, and the unit of the cached rays' length: the
    // default 0.5 makes them 2 long.
    float m_VoxelSize;
    bool m_CollisionMessages;
};

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    // Matched to m_Planes by index; these strings are the serialized names, so changing one
    // affects saved data.
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    TransferEnabled(transfer);
    transfer.Transfer(m_Type, "type");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(m_Planes[i], kPlaneNames[i]);
    transfer.Transfer(m_Dampen, "dampen");
    transfer.Transfer(m_Bounce, "bounce");
    transfer.Transfer(m_EnergyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(m_MinKillSpeed, "minKillSpeed");
    transfer.Transfer(m_ParticleRadius, "particleRadius");
    transfer.Align();
    transfer.Transfer(m_CollidesWith, "collidesWith");
    transfer.Transfer(m_Quality, "quality");
    transfer.Align();
    transfer.Transfer(m_VoxelSize, "voxelSize");
    transfer.Transfer(m_CollisionMessages, "collisionMessages");
    // Pads after the single-byte bool, so that whatever is transferred next starts aligned.
    transfer.Align();
}
