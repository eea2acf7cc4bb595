#pragma once
// A component without fields or behaviour (class 17), registered so that
// game objects saved with one load and write back without loss.

#include "Runtime/objects/model/Component.h"

class Pipeline : public Component
{
    REGISTER_DERIVED_CLASS(Pipeline, Component)
    DECLARE_OBJECT_SERIALIZE()

    Pipeline(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

template <class TransferFunction>
void Pipeline::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_Pipeline();
