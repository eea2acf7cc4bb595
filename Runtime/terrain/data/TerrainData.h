#pragma once
// The asset behind every terrain: heightmap, splat layers, detail layers and
// trees, stored as one record. Game objects that show it register as users
// and hear of every change through "OnTerrainChanged".

#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/terrain/details/DetailDatabase.h"
#include "Runtime/terrain/heightmap/Heightmap.h"
#include "Runtime/terrain/splats/SplatDatabase.h"
#include "Runtime/terrain/trees/TreeStore.h"

#include <set>

class GameObject;

class TerrainData : public NamedObject
{
    REGISTER_DERIVED_CLASS(TerrainData, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    TerrainData(MemoryLabel label, ObjectCreationMode mode);
    /// Tells every live user DataDestroyed before any member goes.
    ~TerrainData() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    const DetailDatabase& GetDetailDatabase() const { return m_DetailDatabase; }
    TreeStore& GetTreeStore() { return m_TreeStore; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    /// A null game object stands for instance ID 0.
    void AddUser(GameObject* user);
    void RemoveUser(GameObject* user);
    bool HasUser(GameObject* user) const;
    const std::set<int>& GetUsers() const { return m_Users; }
    /// "OnTerrainChanged" with the flags to every user that resolves, in
    /// ascending instance-ID order; IDs that do not resolve stay.
    void NotifyUsers(int flags);

private:
    SplatDatabase m_SplatDatabase;
    TreeStore m_TreeStore;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int> m_Users;
};

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kHideInEditorMask);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kHideInEditorMask);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kHideInEditorMask);
    // Whatever a file holds, the heightmap behind every later call is consistent.
    if (transfer.IsReading())
        m_Heightmap.ValidateLoadedData();
}

void RegisterClass_TerrainData();
