#pragma once
// A vehicle wheel: a kit wheel shape on the actor of the Rigidbody up the
// hierarchy, with a suspension spring, forward and sideways tire curves and
// a wheel mass. Motor torque, brake torque and steer angle live only in the
// kit shape. It has no material: its shape uses the scene's frictionless
// material 2, so grip comes only from the tire curves. Without a body it
// makes no shape. Every change wakes the body.

#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/joints/JointValues.h"
#include "Runtime/physics/wheels/WheelValues.h"

class NxWheelShape;

class WheelCollider : public Collider
{
    REGISTER_DERIVED_CLASS(WheelCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

    WheelCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToDefaults() override;
    bool SupportsMaterial() const override { return false; }

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float GetMass() const { return m_Mass; }
    /// Stored as at least 1e-5.
    void SetMass(float mass);
    /// Read from and written to the kit shape (0 without one).
    float GetMotorTorque() const;
    void SetMotorTorque(float torque);
    float GetBrakeTorque() const;
    void SetBrakeTorque(float torque);
    /// Degrees.
    float GetSteerAngle() const;
    void SetSteerAngle(float degrees);
    bool IsGrounded() const;
    /// False without a shape or a contact; else the contact, hit untouched otherwise.
    bool GetGroundHit(WheelHit& hit) const;
    /// Turns per minute of the axle.
    float GetRpm() const;

    /// The scaled values the kit gets.
    float GetScaledRadius() const;
    float GetScaledSuspensionDistance() const;

    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& bodyTransform,
                                                Matrix4x4f& matrix) override;
    void TransformChanged(int changeMask) override;
    void UpdateStaticPose() override;

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:
    NxWheelShape* Wheel() const;
    void WakeBody() const;

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius;
    float m_SuspensionDistance;
    float m_Mass;
};

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // The collider's material and trigger fields are not written.
    Component::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance");
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring");
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    TransferEnabled(transfer);
    transfer.Align();
}

void RegisterClass_WheelCollider();
