/*
 * Holds a box and a flag as plain public values and serializes them; Reset and the member
 * initialisers must agree on the defaults.
 */
#pragma once
// A volume the occlusion baking used; the run time only keeps its values
// for scripts.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/serialize/TransferBase.h"

class OcclusionArea : public Component
{
    REGISTER_DERIVED_CLASS(OcclusionArea, Component)
    DECLARE_OBJECT_SERIALIZE()

    OcclusionArea(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    void Reset() override;

    Vector3f m_Size = Vector3f(1, 1, 1);
    Vector3f m_Center = Vector3f(0, 0, 0);
    bool m_IsViewVolume = true;
};

template <class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The order of these calls is the stored layout, so reordering them breaks existing data.
    // Align pads after the bool.
    TRANSFER(m_Size);
    TRANSFER(m_Center);
    TRANSFER(m_IsViewVolume);
    transfer.Align();
}

void RegisterClass_OcclusionArea();
