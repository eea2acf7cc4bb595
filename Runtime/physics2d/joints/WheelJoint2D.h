#pragma once
// A sprung axis with a driven rotation: the game's cart wheels. The
// suspension is a frequency and a damping ratio; Box2D 2.4.1 wants a
// stiffness and a damping, which follow from those and the two bodies'
// masses and are recomputed whenever one of them changes. A frequency of 0
// leaves the axis free. The wheel needs two rigid bodies: without a
// connected one nothing is built.

#include "Runtime/physics2d/joints/AnchoredJoint2D.h"
#include "Runtime/physics2d/joints/JointValues2D.h"

class WheelJoint2D : public AnchoredJoint2D
{
    REGISTER_DERIVED_CLASS(WheelJoint2D, AnchoredJoint2D)
    DECLARE_OBJECT_SERIALIZE()

    WheelJoint2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void OnBodyMassChanged() override;

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    /// Stored as given; rebuilds when the joint exists.
    void SetSuspension(const JointSuspension2D& suspension);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    /// Stored as given; also switches the motor on.
    void SetMotor(const JointMotor2D& motor);

    float GetMotorTorque(float timeStep) const;
    float GetJointTranslation() const;
    /// Degrees per second.
    float GetJointSpeed() const;

private:
    void ApplySuspension();

    JointSuspension2D m_Suspension;
    bool m_UseMotor;
    JointMotor2D m_Motor;
};

template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}

void RegisterClass_WheelJoint2D();
