#pragma once
// The global manager that names the 32 navigation layers and gives each a
// cost factor per unit of distance: the costs whole-scene path requests use
// and agents take over when they join the crowd.

#include <cstdio>
#include <string>

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

struct NavMeshLayerData
{
    static constexpr TransferMetaFlags kEditableFlag = 0x10;
    static constexpr TransferMetaFlags kEditTypeFlags = 0x11;

    std::string name;
    float cost = 1.0f;
    /// Bit 0 makes the name editable, bit 1 the cost; read by nothing else.
    int editType = 3;

    static const char* GetTypeString() { return "NavMeshLayerData"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name", (editType & 1) != 0 ? kNoTransferFlags : kEditableFlag);
        transfer.Align();
        transfer.Transfer(cost, "cost", (editType & 2) != 0 ? kNoTransferFlags : kEditableFlag);
        transfer.Transfer(editType, "editType", kEditTypeFlags);
    }
};

class NavMeshLayers : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(NavMeshLayers, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    /// The built-in names, every cost and edit type back to the defaults;
    /// the user layers keep their names.
    void Reset() override;

    /// Out of range: "Index out of bounds", nothing changed.
    void SetLayerCost(unsigned layer, float cost);
    /// Out of range: "Index out of bounds" and 0.
    float GetLayerCost(unsigned layer) const;
    /// The first layer with exactly that name, -1 when none.
    int GetNavMeshLayerFromName(const std::string& name) const;
    const NavMeshLayerData& GetLayer(int layer) const { return m_Layers[layer]; }
    void SetLayerName(int layer, const std::string& name) { m_Layers[layer].name = name; }

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

void RegisterClass_NavMeshLayers();

/// The manager in global manager slot 15, or null.
NavMeshLayers* GetNavMeshLayers();

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
        {
            char fieldName[32];
            if (layer < kBuiltinLayerCount)
                std::snprintf(fieldName, sizeof(fieldName), "Built-in Layer %d", layer);
            else
                std::snprintf(fieldName, sizeof(fieldName), "User Layer %d", layer - kBuiltinLayerCount);
            transfer.Transfer(m_Layers[layer], fieldName);
        }
    }
}
