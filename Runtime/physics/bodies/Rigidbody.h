#pragma once
// The component that makes its game object a dynamic or kinematic body of
// the 3D world. It owns one kit actor with a body: in the main scene while
// its game object is active, in the inactive scene (keeping its state)
// while it is not. Colliders on the game object or below it add their
// shapes to the actor. The manager writes the actor's pose back to the
// Transform after each step, parents first, and interpolates it per frame.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/physics/queries/RaycastHit.h"

#include <cstdint>

class NxActor;
class Transform;
struct MessageData;

enum RigidbodyInterpolation : std::uint8_t
{
    kRigidbodyNoInterpolation = 0,
    kRigidbodyInterpolatePose = 1,
    kRigidbodyExtrapolatePose = 2,
};

/// The pose the manager interpolates from: the last fixed step's.
struct RigidbodyInterpolationNode
{
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf::identity;
    /// Set until a fixed step recorded a real pose, and after a teleport.
    bool skip = true;
    bool linked = false;
};

class Rigidbody : public Component
{
    REGISTER_DERIVED_CLASS(Rigidbody, Component)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr float kMinMass = 1e-7f;
    static constexpr float kMinInertia = 1.1920929e-7f;

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    /// Releases the actor without re-creating colliders and leaves the bucket.
    ~Rigidbody() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void OnSupportedMessagesChanged(int mask) override;
    void Deactivate(int operation) override;

    // The actor.
    NxActor* GetActor() const { return m_Actor; }
    /// In the main scene (active) or the inactive one, its state carried over.
    void CreateActor(bool active);
    /// The colliders on it release their shapes; with recreateColliders they
    /// build them again, attaching to another body or becoming static.
    void ReleaseActor(bool recreateColliders);
    bool IsInMainScene() const { return m_InMainScene; }
    /// With automatic mass properties: the mass spread over the shapes that
    /// count (not triggers), or unit inertia at the origin without any.
    void UpdateMassDistribution();

    // Serialized settings.
    float GetMass() const;
    void SetMass(float mass);
    void SetDensity(float density);
    float GetDrag() const;
    void SetDrag(float drag);
    float GetAngularDrag() const;
    void SetAngularDrag(float drag);
    bool GetUseGravity() const;
    void SetUseGravity(bool use);
    bool GetIsKinematic() const;
    void SetIsKinematic(bool kinematic);
    int GetConstraints() const;
    void SetConstraints(int constraints);
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);

    // Motion.
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    // Mass properties.
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetWorldCenterOfMass() const;
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3f& tensor);
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);

    // Switches of the actor.
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);

    // Sleep and solver.
    void Sleep();
    bool IsSleeping() const;
    void WakeUp();
    int GetSolverIterationCount() const;
    void SetSolverIterationCount(int count);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);

    // Forces (the mode is the kit's force mode; nothing on a kinematic body).
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    /// Sweeps the body's solid shapes along the unit direction (an infinite
    /// distance sweeps 1e6) against the other shapes; false without an actor
    /// or a touch (RigidbodySweep.cpp).
    bool SweepTest(const Vector3f& direction, float distance, RaycastHit& hit) const;
    /// Every touch, at most 128, in a shared list the next call replaces.
    const dynamic_array<RaycastHit>& SweepTestAll(const Vector3f& direction, float distance) const;
    /// The closest point of the shapes' world boxes and its squared distance.
    Vector3f ClosestPointOnBounds(const Vector3f& point, float& squaredDistance) const;

    // For the manager.
    RigidbodyInterpolationNode& GetInterpolationNode() { return m_InterpolationNode; }
    int GetDepthBucket() const { return m_DepthBucket; }
    void SetDepthBucket(int bucket) { m_DepthBucket = bucket; }
    /// The write-back leaves a kinematic body just placed at its Transform alone.
    bool IsPoseFromTransform() const { return m_PoseFromTransform; }
    void OnTransformChanged(MessageData& data);
    /// Root motion of an animator on the object: moves the body (the
    /// animator then leaves the transform alone).
    void OnAnimatorMoveBuiltin(MessageData& data);

    static void InitializeClass();

    /// The actor's pose from the Transform (and the move target of a kinematic body).
    void SetPoseFromTransform();

private:
    Transform* GetTransformPtr() const;
    void UpdateInterpolationNode();
    void UpdateDepthBucket();
    void LeaveDepthBucket();
    /// Every collider on the actor builds its shape again.
    void RecreateColliderShapes();

    NxActor* m_Actor = nullptr;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_InMainScene = false;
    bool m_AutomaticMassProperties = true;
    bool m_UseGravity;
    bool m_IsKinematic;
    int m_Constraints;
    int m_CollisionDetection;
    int m_AppliedCollisionDetection = 0;
    std::uint8_t m_Interpolate;
    bool m_PoseFromTransform = false;
    int m_DepthBucket = -1;
    RigidbodyInterpolationNode m_InterpolationNode;
};

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

/// The Rigidbody of the collider's game object, else of the nearest parent,
/// that is not ignore and whose game object is active; null for none.
Rigidbody* FindAttachedRigidbody(GameObject& gameObject, const Rigidbody* ignore);

void RegisterClass_Rigidbody();
