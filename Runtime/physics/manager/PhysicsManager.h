#pragma once
// The global manager of the 3D world: its settings (gravity, default
// material, thresholds, solver iterations, whether queries see triggers,
// the layer collision matrix), the fixed step with its write-back of body
// poses in depth order, the per-frame interpolation of poses, the scene
// queries, and the ignored collisions. Its class initialisation starts the
// physics kit; its cleanup shuts it down.
//
// The bounce, sleep, angular speed and penetration settings live in the
// kit as SDK parameters, converted on every read and write. Without an SDK
// (the data builder, a start-up that failed) the manager keeps them itself,
// so that a build writes what it read.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics/contacts/PhysicsReports.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/queries/RaycastHit.h"

#include <algorithm>
#include <memory>
#include <vector>

class Collider;
class Rigidbody;
class Ray;

/// How long, in seconds, an actor, shape or cloth the engine wakes stays awake
/// before it may sleep again: the kit's own default.
constexpr float kPhysicsWakeCounter = 0.4f;

class PhysicsManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(PhysicsManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr int kLayerCount = 32;
    static constexpr int kDepthBucketCount = 64;
    static constexpr int kMinSolverIterations = 1;
    static constexpr int kMaxSolverIterations = 100;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    /// The bodies it lists forget their bucket and node.
    ~PhysicsManager() override;

    /// Gravity and the layer matrix to the scene; the default material when
    /// this is the manager in its slot.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    // Settings.
    const Vector3f& GetGravity() const { return m_Gravity; }
    /// A different value is stored, given to the scene and wakes every dynamic actor.
    void SetGravity(const Vector3f& gravity);
    float GetBounceThreshold() const;
    void SetBounceThreshold(float value);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float value);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float value);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float value);
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float value);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    /// Clamped to 1..100; bodies made later take it.
    void SetSolverIterationCount(int count);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);
    /// The asset the default material resolved to at the last update; null for the built-in values.
    PhysicMaterial* GetResolvedDefaultMaterial() const { return m_ResolvedDefaultMaterial; }
    /// Kit material 0 takes the default material asset's values, or the built-in ones.
    void UpdateDefaultMaterial();

    // Layers and pairs.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    const dynamic_array<UInt32>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);

    // The loop's steps.
    /// One simulate of the fixed delta time, then the write-back.
    void FixedUpdate();
    /// Interpolated and extrapolated poses, once per frame after the fixed steps.
    void Update();
    /// Before the first fixed step's scripts: bodies stand at their simulated poses.
    void ResetInterpolatedPoses();
    /// A step of no time while the time scale is zero.
    void SimulateAtZeroTimeScale();

    // Bodies.
    /// Files the body in bucket min(depth, 63); parents are written back before children.
    void AddRigidbodyToDepthBucket(int depth, Rigidbody& body);
    void RemoveRigidbodyFromDepthBucket(Rigidbody& body);
    void AddInterpolatedBody(Rigidbody& body);
    void RemoveInterpolatedBody(Rigidbody& body);
    /// Switches "OnTransformChanged" of every collider class.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // Queries (the main scene; the direction is a unit vector).
    bool RaycastTest(const Ray& ray, float distance, int layerMask) const;
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask) const;
    /// The shared hit list, replaced by the next call.
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, float distance, int layerMask);
    /// Sweeps of the capsule from point1 to point2 (a sphere when they meet)
    /// along the unit direction; an infinite distance sweeps 1e6. The hits'
    /// distances are along the sweep, their texture coordinates (0, 0).
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float distance, RaycastHit& hit, int layerMask) const;
    /// The shared hit list (at most 128, in the kit's order), replaced by the next call.
    const dynamic_array<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                    const Vector3f& direction, float distance, int layerMask);
    /// The shared list of colliders, one per overlapping shape (triggers too), replaced by the next call.
    const dynamic_array<Collider*>& OverlapSphere(const Vector3f& centre, float radius, int layerMask);
    bool CheckSphere(const Vector3f& centre, float radius, int layerMask) const;
    bool CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int layerMask) const;

    /// The main scene's reports, installed by the manager made last; null without an SDK.
    PhysicsReports* GetReports() const { return m_Reports.get(); }

    /// For tests: the bucket a body is filed in, -1 when none.
    int FindBucketOf(const Rigidbody& body) const;
    int GetInterpolatedBodyCount() const { return static_cast<int>(m_InterpolatedBodies.size()); }

    /// After a level's objects were unloaded: an empty main scene is
    /// released (the kit keeps what released actors leave behind; a level
    /// without 3D physics needs none), and the next 3D object makes one anew
    /// with the materials and the manager's settings. A scene still holding
    /// anything is left as it is.
    void RecreateScene();

    /// The class's callbacks: the physics kit's start-up and shut-down.
    static void InitializeClass();
    static void CleanupClass();

private:
    /// A main scene just made: the reports installed on it, the materials
    /// and the manager's settings put into it.
    void PutSettingsIntoNewScene();
    void ApplyLayerCollisionMatrix();
    void WriteBackBodies();
    void InterpolatePoses();

    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers;
    bool m_TransformMessagesEnabled;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_ResolvedDefaultMaterial;
    int m_SolverIterationCount;
    dynamic_array<UInt32> m_LayerCollisionMatrix;
    // The kit's settings while there is no SDK.
    float m_BounceThreshold;
    float m_SleepVelocity;
    float m_SleepAngularVelocity;
    float m_MaxAngularVelocity;
    float m_MinPenetrationForPenalty;
    std::vector<int> m_ColliderClassIDs;
    std::vector<Rigidbody*> m_DepthBuckets[kDepthBucketCount];
    std::vector<Rigidbody*> m_InterpolatedBodies;
    // The bodies a step's write-back and a frame's interpolation walk, copied
    // into storage kept from step to step rather than a new list each time.
    std::vector<Rigidbody*> m_WrittenBackBodies;
    std::vector<Rigidbody*> m_InterpolationWalk;
    dynamic_array<RaycastHit> m_RaycastAllHits;
    dynamic_array<RaycastHit> m_CapsuleCastAllHits;
    dynamic_array<Collider*> m_OverlapColliders;
    std::unique_ptr<PhysicsReports> m_Reports;
};

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    if (transfer.IsRemapPPtrTransfer())
        return;
    float bounce = GetBounceThreshold();
    float sleep = GetSleepVelocity();
    float sleepAngular = GetSleepAngularVelocity();
    float maxAngular = GetMaxAngularVelocity();
    float penetration = GetMinPenetrationForPenalty();
    transfer.Transfer(bounce, "m_BounceThreshold");
    transfer.Transfer(sleep, "m_SleepVelocity");
    transfer.Transfer(sleepAngular, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngular, "m_MaxAngularVelocity");
    transfer.Transfer(penetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    if (transfer.IsReading())
    {
        SetBounceThreshold(bounce);
        SetSleepVelocity(sleep);
        SetSleepAngularVelocity(sleepAngular);
        SetMaxAngularVelocity(maxAngular);
        SetMinPenetrationForPenalty(penetration);
        m_SolverIterationCount = std::clamp(m_SolverIterationCount, kMinSolverIterations, kMaxSolverIterations);
        m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    }
}

/// The manager in its slot; null without one (a builder or a test without managers).
PhysicsManager* GetPhysicsManagerPtr();

void RegisterClass_PhysicsManager();
