#pragma once
// The joint that holds its body to the connected one (or the world) as it
// stands: a six-axis kit joint with every motion locked.

#include "Runtime/physics/joints/Joint.h"

class FixedJoint : public Joint
{
    REGISTER_DERIVED_CLASS(FixedJoint, Joint)
    DECLARE_OBJECT_SERIALIZE()

    FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAxes(int mask) override;
};

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferTail(transfer);
}

void RegisterClass_FixedJoint();
