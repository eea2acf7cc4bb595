#pragma once
// The trees of a terrain asset: the kinds (prototypes) and the placed
// instances. The detail database's stored record carries both lists.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/terrain/trees/PreparedTreePrototype.h"
#include "Runtime/terrain/trees/TreeInstance.h"

#include <memory>
#include <vector>

class TerrainData;

class TreeStore
{
public:
    explicit TreeStore(TerrainData* owner) : m_Owner(owner) {}
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    std::vector<TreeInstance>& GetInstances() { return m_TreeInstances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_TreeInstances; }
    std::vector<TreePrototype>& GetPrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetPrototypes() const { return m_TreePrototypes; }
    TerrainData* GetOwner() const { return m_Owner; }

    /// Clamps every position to 0..1 and removes trees whose prototype
    /// index is out of range, one report per distinct index.
    void ValidateTrees();
    /// The tree lands on the surface at its x and z (its y is ignored);
    /// false, with a report, for an index out of range.
    bool AddTree(const TreeInstance& tree);
    /// Trees of the prototype (-1: any) within radius of (x, z), all
    /// normalized; the circle's edge counts as inside. Answers how many went.
    int RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    /// Every tree back on the surface at its x and z.
    void RecalculateTreePositions();
    /// After the instance list was replaced wholesale.
    void UpdateTreeInstances();
    /// Replaces the prototypes (the trees validated against them) and prepares them again.
    void SetTreePrototypes(const std::vector<TreePrototype>& prototypes);
    /// Every prototype prepared afresh from its prefab, then a rebuild
    /// announced, whatever failed.
    void RefreshPrototypes();
    /// One entry per prototype, same order, after RefreshPrototypes.
    const std::vector<std::unique_ptr<PreparedTreePrototype>>& GetPreparedPrototypes() const { return m_Prepared; }
    /// Nothing is removed at run time: reported.
    void RemoveTreePrototype(int index);

private:
    /// Normalized height of the surface at (x, z); 0 on a terrain of height 0.
    float SurfaceHeight(float x, float z) const;
    void Notify(int flags);

    TerrainData* m_Owner;
    std::vector<TreeInstance> m_TreeInstances;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<std::unique_ptr<PreparedTreePrototype>> m_Prepared;
};
