#pragma once
// The list of assets a level needs, kept in the level's shared-assets file,
// so that they are read before the level's own objects.

#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PPtr.h"

#include <vector>

class PreloadData : public NamedObject
{
    REGISTER_DERIVED_CLASS(PreloadData, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    /// It names every asset of a level; a scan through it would take them all.
    bool IsDependencyScanStop() const override { return true; }

    std::vector<PPtr<Object>> m_Assets;
};

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

void RegisterClass_PreloadData();
