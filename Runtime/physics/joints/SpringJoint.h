#pragma once
// The joint that keeps its anchor within a distance range of the connected
// anchor, pulled back by a spring, over the kit's distance joint.

#include "Runtime/physics/joints/Joint.h"

class SpringJoint : public Joint
{
    REGISTER_DERIVED_CLASS(SpringJoint, Joint)
    DECLARE_OBJECT_SERIALIZE()

    SpringJoint(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAxes(int mask) override;

    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring);
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper);
    float GetMinDistance() const { return m_MinDistance; }
    /// The kit always gets the smaller of the two distances as its minimum.
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);

private:
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Spring = 0.0f;
    float m_Damper = 0.0f;
};

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferHead(transfer, false);
    transfer.Transfer(m_Spring, "m_Spring", kJointFieldFlags);
    transfer.Transfer(m_Damper, "m_Damper", kJointFieldFlags);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kJointFieldFlags);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kJointFieldFlags);
    TransferTail(transfer);
}

void RegisterClass_SpringJoint();
