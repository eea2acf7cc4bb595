#pragma once
// The scene's navigation manager slot: it names the scene's mesh, builds
// it when the scene wakes and hands it to the navigation manager.

#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/core/NavStatus.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"

class NavMeshSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(NavMeshSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~NavMeshSettings() override;

    /// Builds the named mesh and hands it over; without one, the manager
    /// drops its mesh and gets none.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override {}

    NavMesh* GetNavMesh() const { return m_NavMesh; }
    void SetNavMesh(NavMesh* mesh) { m_NavMesh = mesh; }
    /// The named asset's built mesh; null when it does not resolve or was not built.
    nmNavMesh* GetTiledNavMesh() const;

    // The off-mesh link component's calls on the scene's mesh.
    bool SetOffMeshLinkUserId(NavPolyRef reference, uint32_t userId);
    /// The mesh's status, 0 without a mesh.
    NavStatus SetOffMeshLinkCostOverride(NavPolyRef reference, float cost);
    NavStatus SetOffMeshLinkActive(NavPolyRef reference, bool active);

private:
    PPtr<NavMesh> m_NavMesh;
};

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_NavMesh);
}

void RegisterClass_NavMeshSettings();

/// The manager in level manager slot 21, or null.
NavMeshSettings* GetNavMeshSettings();
