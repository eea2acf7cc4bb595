#pragma once
// The component that makes a game object a simulated 2D body. It owns one
// Box2D body while its game object is active, mirrors its settings onto it,
// follows moves of its Transform, and offers forces, velocities, kinematic
// moves and point conversions. Colliders on the game object or below it put
// their fixtures on this body; joints connect bodies.
//
// The mass data is computed here and pushed with b2Body::SetMassData, never
// left to Box2D: the component's mass always wins over the colliders'
// areas, which only shape the centre and the inertia, and trigger fixtures
// count for nothing. Box2D resets the mass data whenever a fixture is made
// or destroyed and whenever the body type changes, so those paths call
// RecalculateMassData again.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/physics2d/bodies/Interpolation2D.h"
#include "Runtime/physics2d/world/Physics2DListNode.h"

#include <cstdint>

class b2Body;
class Transform;
struct ListedCollisionRecord2D;
struct MessageData;

enum RigidbodyInterpolation2D : std::uint8_t
{
    kRigidbodyInterpolationNone = 0,
    kRigidbodyInterpolate = 1,
    kRigidbodyExtrapolate = 2,
};

enum RigidbodySleepMode2D : std::uint8_t
{
    kRigidbodyNeverSleep = 0,
    kRigidbodyStartAwake = 1,
    kRigidbodyStartAsleep = 2,
};

enum CollisionDetectionMode2D : std::uint8_t
{
    kCollisionDetectionDiscrete = 0,
    kCollisionDetectionContinuous = 1,
};

class Rigidbody2D : public Component
{
    REGISTER_DERIVED_CLASS(Rigidbody2D, Component)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr float kMinMass = 0.0001f;
    static constexpr float kMaxMass = 1000000.0f;

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    /// Unlinks both list nodes; a body still present (a component freed
    /// without deactivation) is destroyed first.
    ~Rigidbody2D() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    /// Destroys the body.
    void Deactivate(int operation) override;

    // Body life.
    /// Makes the body when there is none.
    void Create();
    void DestroyBody();
    /// The world is going away with the body in it: the pointer is dropped.
    void ForgetBody();
    b2Body* GetBody() const { return m_Body; }
    Interpolation2D& GetInterpolationRecord() { return m_Interpolation; }
    Physics2DListNode<Rigidbody2D>& GetBucketNode() { return m_BucketNode; }
    /// The collision listener's records of this body.
    Physics2DListNode<ListedCollisionRecord2D>& GetContactRecordList() { return m_ContactRecords; }
    /// The mass rule, pushed to the body.
    void RecalculateMassData();

    // Serialized settings.
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetDrag() const { return m_LinearDrag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixedAngle);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);
    int GetSleepMode() const { return m_SleepingMode; }
    void SetSleepMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);

    // Mass properties.
    void SetCenterOfMass(const Vector2f& center);
    Vector2f GetCenterOfMass() const;
    Vector2f GetWorldCenterOfMass() const;
    /// About the centre of mass; customInertia when set, 0 without a body.
    float GetInertia() const;
    void SetInertia(float inertia);

    // Pose and velocities; angles in degrees.
    Vector2f GetPosition() const;
    void SetPosition(const Vector2f& position);
    float GetRotation() const;
    void SetRotation(float degrees);
    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Sleep and simulation.
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();
    bool IsSimulated() const;
    void SetSimulated(bool simulated);

    // Forces; mode 0 is a force, any other an impulse.
    void AddForce(const Vector2f& force, int mode);
    void AddRelativeForce(const Vector2f& force, int mode);
    void AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode);
    void AddTorque(float torque, int mode);

    // Conversions; the zero vector without a body.
    Vector2f GetPoint(const Vector2f& worldPoint) const;
    Vector2f GetRelativePoint(const Vector2f& localPoint) const;
    Vector2f GetVector(const Vector2f& worldVector) const;
    Vector2f GetRelativeVector(const Vector2f& localVector) const;
    Vector2f GetPointVelocity(const Vector2f& worldPoint) const;
    Vector2f GetRelativePointVelocity(const Vector2f& localPoint) const;

    // Kinematic moves through the next step.
    void MovePosition(const Vector2f& position);
    /// Degrees.
    void MoveRotation(float degrees);
    void FinishPositionMove();
    void FinishRotationMove();

    /// After a step produced a non-finite pose: the body goes to the origin
    /// at rest and its joints rebuild.
    void ResetInvalidPose();
    /// The body's pose in Transform terms: translation with the Transform's z,
    /// rotation about z by the body angle.
    void GetBodyPose(Vector3f& position, Quaternionf& rotation) const;
    /// Every joint attached to the body rebuilds its Box2D joint.
    void RecreateAttachedJoints();

    void OnTransformChanged(MessageData& data);
    void OnAnimatorMoveBuiltin(MessageData& data);

    static void InitializeClass();

private:
    Transform* GetTransformPtr() const;
    /// The world pose of the Transform: x, y and the z Euler angle in radians.
    void GetTransformPose(Vector2f& position, float& angle) const;
    /// The velocity threshold, mass rule and body flags after a type change.
    void ApplyBodyType();

    b2Body* m_Body = nullptr;
    Interpolation2D m_Interpolation;
    Physics2DListNode<Rigidbody2D> m_BucketNode;
    Physics2DListNode<ListedCollisionRecord2D> m_ContactRecords;
    Vector2f m_CustomCenterOfMass = Vector2f(0.0f, 0.0f);
    float m_CustomInertia = 1.0f;
    bool m_HasCustomCenterOfMass = false;
    bool m_HasCustomInertia = false;

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_FixedAngle;
    bool m_IsKinematic;
    std::uint8_t m_Interpolate;
    std::uint8_t m_SleepingMode;
    std::uint8_t m_CollisionDetection;
};

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
}

/// The Rigidbody2D of the game object (active, not the one to ignore), else
/// the first such body up the Transform parents; null when there is none.
Rigidbody2D* FindAttachedRigidbody2D(GameObject& gameObject, const Rigidbody2D* ignore);

void RegisterClass_Rigidbody2D();
