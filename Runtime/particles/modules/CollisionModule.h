#pragma once
// Collision: particles bouncing off up to six planes given by transforms, or
// off the 3D physics world within a raycast budget. The main thread resolves
// the planes before the job (BeforeUpdate) and frees them after it
// (AfterUpdate); the job finds the touched surfaces, puts each particle back
// on its surface, reflects its motion, fires the collision sub-emitters,
// records events for scripts and kills the particles left too slow or out
// of lifetime. World rays go to the raycast module in one batch per update;
// with a quality above 0 only the budget's particles are cast, round robin,
// and the rest reuse the surfaces cached per voxel.
//
// The world detection is in CollisionWorldDetection.cpp.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/core/geometry/SegmentBounds.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/ParticleCollisionCache.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"

class IRaycast;
class ParticleSystem;
struct ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

enum CollisionType
{
    kCollisionTypePlanes = 0,
    kCollisionTypeWorld = 1,
};

/// What the detection found for one particle.
struct CollisionQueryResult
{
    /// Distance FLT_MAX: no collision.
    Plane plane;
    /// Found by a ray of this update, not from the cache.
    bool exact;
    int colliderInstanceID;
    int bodyInstanceID;
};

class CollisionModule : public ParticleSystemModule
{
public:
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
    PPtr<Transform> GetPlane(int index) const { return m_Planes[index]; }

    // Setters store as given; CheckConsistency clamps as a read does.
    void SetType(int type) { m_Type = type; }
    void SetPlane(int index, PPtr<Transform> plane) { m_Planes[index] = plane; }
    void SetDampen(float dampen) { m_Dampen = dampen; }
    void SetBounce(float bounce) { m_Bounce = bounce; }
    void SetEnergyLoss(float loss) { m_EnergyLossOnCollision = loss; }
    void SetMinKillSpeed(float speed) { m_MinKillSpeed = speed; }
    void SetParticleRadius(float radius) { m_ParticleRadius = radius; }
    void SetCollidesWith(UInt32 mask) { m_CollidesWith.m_Bits = mask; }
    void SetQuality(int quality) { m_Quality = quality; }
    void SetVoxelSize(float size) { m_VoxelSize = size; }
    void SetSendsCollisionMessages(bool send) { m_CollisionMessages = send; }

    /// Main thread, before the job: the set planes' world planes, in
    /// simulation space, into the state (unset or destroyed ones skipped).
    void BeforeUpdate(const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state) const;
    /// The job's collision pass over the particles from fromIndex on, after
    /// a step of dt; may kill particles (the arrays end at the survivors).
    void Update(ParticleSystem& system, const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t fromIndex, float dt);
    /// Main thread, after the job: frees the planes.
    static void AfterUpdate(ParticleSystemState& state);

    const ParticleCollisionCache& GetHitCache() const { return m_HitCache; }

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    struct UpdateParameters;

    void DetectPlanes(const ParticleSystemState& state, const ParticleSystemParticles& particles, size_t fromIndex);
    /// The rays of this update and the cache lookups; how many rays went out.
    int DetectWorld(IRaycast& raycaster, const UpdateParameters& parameters, const ParticleSystemReadOnlyState& readOnly,
                    const ParticleSystemState& state, const ParticleSystemParticles& particles, size_t fromIndex);
    void Respond(ParticleSystem& system, const UpdateParameters& parameters, const ParticleSystemReadOnlyState& readOnly,
                 ParticleSystemState& state, ParticleSystemParticles& particles, size_t fromIndex);

    int m_Type;
    PPtr<Transform> m_Planes[kMaxPlanes];
    float m_Dampen;
    float m_Bounce;
    float m_EnergyLossOnCollision;
    float m_MinKillSpeed;
    float m_ParticleRadius;
    BitField m_CollidesWith;
    int m_Quality;
    float m_VoxelSize;
    bool m_CollisionMessages;

    // Runtime only. The cache grows for the module's life; the arrays keep
    // their storage between updates.
    ParticleCollisionCache m_HitCache;
    dynamic_array<CollisionQueryResult> m_QueryResults;
    dynamic_array<SegmentRecord> m_Segments;
    dynamic_array<RaycastSegmentHit> m_Hits;
};

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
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
    transfer.Align();
}
