/*
 * Keeps the table of navigation layers, fills in its defaults and looks entries up by index or by
 * name. A cost change is stored in the table first and then passed on to the navigation manager,
 * if there is one, so the stored value is kept even without a running crowd.
 */
#include "Runtime/navigation/layers/NavMeshLayers.h"

#include <cstdio>

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(NavMeshLayers)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

void NavMeshLayers::Reset()
{
    Super::Reset();
    static const char* const kBuiltinNames[kBuiltinLayerCount] = {"Default", "Not Walkable", "Jump"};
    static const float kBuiltinCosts[kBuiltinLayerCount] = {1.0f, 1.0f, 2.0f};
    // Read as the two edit bits, 2 leaves only the cost editable and 0 neither; the 3 given to
    // user layers below leaves both.
    static const int kBuiltinEditTypes[kBuiltinLayerCount] = {2, 0, 2};
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        NavMeshLayerData& data = m_Layers[layer];
        if (layer < kBuiltinLayerCount)
        {
            data.name = kBuiltinNames[layer];
            data.cost = kBuiltinCosts[layer];
            data.editType = kBuiltinEditTypes[layer];
        }
        else
        {
            data.cost = 1.0f;
            data.editType = 3;
        }
    }
}

void NavMeshLayers::SetLayerCost(unsigned layer, float cost)
{
    // The unsigned index lets one comparison catch both ends: -1 converts to 4294967295 and is
    // refused like 32.
    if (layer >= unsigned(kLayerCount))
    {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[layer].cost = cost;
    // Every agent of the crowd takes it into its filter.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->SetLayerCost(int(layer), cost);
}

float NavMeshLayers::GetLayerCost(unsigned layer) const
{
    if (layer >= unsigned(kLayerCount))
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[layer].cost;
}

int NavMeshLayers::GetNavMeshLayerFromName(const std::string& name) const
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (m_Layers[layer].name == name)
            return layer;
    return -1;
}

NavMeshLayers* GetNavMeshLayers()
{
    return static_cast<NavMeshLayers*>(GetManagerFromSlot(kNavMeshLayersSlot));
}
