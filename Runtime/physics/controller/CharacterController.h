#pragma once
// A character controller: an upright capsule collider moved by Move and
// SimpleMove through the kit's controller, sliding along walls, climbing
// steps and slopes up to its limits and deaf to forces. Every shape a move
// touches becomes an "OnControllerColliderHit" message after the move.

#include "Runtime/physics/colliders/Collider.h"

class NxCapsuleController;

class CharacterController : public Collider
{
    REGISTER_DERIVED_CLASS(CharacterController, Collider)
    DECLARE_OBJECT_SERIALIZE()

    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;

    /// Registers the root-motion handler.
    static void InitializeClass();
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToDefaults() override;

    /// Root motion of an animator on the object: moved as by Move (the
    /// animator then leaves the transform alone).
    void OnAnimatorMoveBuiltin(MessageData& data);
    /// The flags of the move (1 sides, 2 above, 4 below); 0 without a controller.
    unsigned Move(const Vector3f& motion);
    /// Falls under gravity; the horizontal speed is taken only while grounded.
    /// Whether it touches ground after the move.
    bool SimpleMove(const Vector3f& speed);

    bool IsGrounded() const { return (m_CollisionFlags & 4u) != 0; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    unsigned GetCollisionFlags() const { return m_CollisionFlags; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    NxCapsuleController* GetKitController() const { return m_Controller; }

    /// The capsule with the world scale: radius and the distance between the sphere centres.
    float GetScaledRadius() const;
    float GetScaledHeight() const;

    AABB GetBounds() const override;
    void SetIsTrigger(bool trigger) override;
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int changeMask) override;

private:
    Vector3f WorldCentre() const;

    NxCapsuleController* m_Controller = nullptr;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity;
    Vector3f m_GroundedMoveVelocity;
    unsigned m_CollisionFlags = 0;
    /// Set while a move puts the Transform where the controller went.
    bool m_FollowingController = false;
};

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // The collider's own fields are not written.
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit");
    transfer.Transfer(m_StepOffset, "m_StepOffset");
    transfer.Transfer(m_SkinWidth, "m_SkinWidth");
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_CharacterController();
