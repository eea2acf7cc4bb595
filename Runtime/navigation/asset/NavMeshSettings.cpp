/*
 * Connects the scene's mesh asset to the navigation manager through the notification hooks. Waking
 * builds the asset's mesh and announces it, and destruction announces the cleanup. The off-mesh
 * link calls look the mesh up afresh each time, so they follow a rebuilt or replaced asset.
 */
#include "Runtime/navigation/asset/NavMeshSettings.h"

#include "Runtime/navigation/asset/NavMeshManagerHooks.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

// The class's start and stop make and take down the navigation manager.
IMPLEMENT_CLASS_WITH_CALLBACKS(NavMeshSettings, &CreateNavMeshManager, nullptr, &DestroyNavMeshManager)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

NavMeshSettings::~NavMeshSettings()
{
    NotifyNavMeshCleanup();
}

void NavMeshSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    NavMesh* mesh = m_NavMesh;
    if (mesh == nullptr)
    {
        NotifyNavMeshCleanup();
        NotifyNavMeshLoaded(nullptr, nullptr);
        return;
    }
    // Create frees the previous mesh and height query, so both pointers are read only after it
    // returns.
    mesh->Create();
    NotifyNavMeshLoaded(mesh->GetTiledMesh(), mesh->GetHeightQuery());
}

nmNavMesh* NavMeshSettings::GetTiledNavMesh() const
{
    const NavMesh* mesh = m_NavMesh;
    return mesh != nullptr ? mesh->GetTiledMesh() : nullptr;
}

bool NavMeshSettings::SetOffMeshLinkUserId(NavPolyRef reference, uint32_t userId)
{
    nmNavMesh* mesh = GetTiledNavMesh();
    // False covers both a missing mesh and a failed call; the two calls below pass the mesh's own
    // status on instead.
    return mesh != nullptr && NavStatusSucceeded(mesh->SetOffMeshLinkUserId(reference, userId));
}

NavStatus NavMeshSettings::SetOffMeshLinkCostOverride(NavPolyRef reference, float cost)
{
    nmNavMesh* mesh = GetTiledNavMesh();
    return mesh != nullptr ? mesh->SetOffMeshLinkCostOverride(reference, cost) : 0;
}

NavStatus NavMeshSettings::SetOffMeshLinkActive(NavPolyRef reference, bool active)
{
    nmNavMesh* mesh = GetTiledNavMesh();
    return mesh != nullptr ? mesh->SetOffMeshLinkActive(reference, active) : 0;
}

NavMeshSettings* GetNavMeshSettings()
{
    GameManager* manager = GetManagerPtrFromSlot(kNavMeshSettingsSlot);
    // The slot yields a plain GameManager, so its class is checked before the static cast.
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(NavMeshSettings)))
        return nullptr;
    return static_cast<NavMeshSettings*>(manager);
}
