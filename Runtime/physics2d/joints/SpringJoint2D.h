#pragma once
// Pulls two anchors toward a distance with a spring of a frequency and a
// damping ratio. Box2D 2.4.1 wants a stiffness and a damping instead, which
// follow from the frequency, the ratio and the two bodies' masses; they are
// recomputed whenever one of those changes. A frequency of 0 is a rigid rod.

#include "Runtime/physics2d/joints/AnchoredJoint2D.h"

class SpringJoint2D : public AnchoredJoint2D
{
    REGISTER_DERIVED_CLASS(SpringJoint2D, AnchoredJoint2D)
    DECLARE_OBJECT_SERIALIZE()

    SpringJoint2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void OnBodyMassChanged() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio);
    float GetFrequency() const { return m_Frequency; }
    void SetFrequency(float frequency);

private:
    /// The live joint's length, limits, stiffness and damping from the fields.
    void ApplySpring();

    float m_Distance;
    float m_DampingRatio;
    float m_Frequency;
};

template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}

void RegisterClass_SpringJoint2D();
