#pragma once
// Marks where probes were placed for baking; at run time it carries nothing
// and joins no manager.

#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/serialize/TransferBase.h"

class LightProbeGroup : public Behaviour
{
    REGISTER_DERIVED_CLASS(LightProbeGroup, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    LightProbeGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}
};

template <class TransferFunction>
void LightProbeGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_LightProbeGroup();
