#pragma once
// Lets two bodies turn about a common point, with an optional motor and
// angle limits (degrees). Box2D stops on unsorted limits, so they are sorted
// before they reach it; the stored value keeps the script's order.

#include "Runtime/physics2d/joints/AnchoredJoint2D.h"
#include "Runtime/physics2d/joints/JointValues2D.h"

class HingeJoint2D : public AnchoredJoint2D
{
    REGISTER_DERIVED_CLASS(HingeJoint2D, AnchoredJoint2D)
    DECLARE_OBJECT_SERIALIZE()

    HingeJoint2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void Destroy(bool keepReferenceAngle) override;

    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    /// Also switches the motor on.
    void SetMotor(const JointMotor2D& motor);
    const JointAngleLimits2D& GetLimits() const { return m_AngleLimits; }
    /// Also switches the limits on.
    void SetLimits(const JointAngleLimits2D& limits);

    float GetMotorTorque(float timeStep) const;
    int GetLimitState() const;
    /// Degrees.
    float GetReferenceAngle() const;
    float GetJointAngle() const;
    /// Degrees per second.
    float GetJointSpeed() const;

private:
    bool m_UseMotor;
    JointMotor2D m_Motor;
    bool m_UseLimits;
    JointAngleLimits2D m_AngleLimits;
    float m_SavedReferenceAngle = 0.0f;
    bool m_HasSavedReferenceAngle = false;
};

template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

/// A motor within the setters' ranges: speed [-1e6, 1e6], force [0, 1e6].
JointMotor2D ClampJointMotor(const JointMotor2D& motor);

void RegisterClass_HingeJoint2D();
