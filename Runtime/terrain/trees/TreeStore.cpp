/*
 * Keeps a terrain's tree list consistent while it is edited. The edits follow one order: change
 * the list, run ValidateTrees, then tell the owner's users, so that they see only clamped
 * positions and valid prototype indices. Changing the prototypes ends in RefreshPrototypes
 * instead, which prepares them and announces a full rebuild. Heights are stored as fractions of
 * the terrain's height, taken from the owner's heightmap.
 */
#include "Runtime/terrain/trees/TreeStore.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
/// 0..1; NaN gives 0 (std::clamp would let it through).
float Clamp01(float value)
{
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}
} // namespace

void TreeStore::Notify(int flags)
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}

float TreeStore::SurfaceHeight(float x, float z) const
{
    if (m_Owner == nullptr)
        return 0.0f;
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const float height = heightmap.GetSize().y;
    // A flat terrain of height 0 would divide 0 by 0.
    if (height == 0.0f)
        return 0.0f;
    // Brings the height back to a fraction: 150 on a terrain 600 high gives 0.25.
    return heightmap.GetInterpolatedHeight(x, z) / height;
}

void TreeStore::ValidateTrees()
{
    std::set<int> invalid;
    const int prototypes = static_cast<int>(m_TreePrototypes.size());
    std::vector<TreeInstance> kept;
    kept.reserve(m_TreeInstances.size());
    for (TreeInstance tree : m_TreeInstances)
    {
        tree.position = Vector3f(Clamp01(tree.position.x), Clamp01(tree.position.y), Clamp01(tree.position.z));
        if (tree.index < 0 || tree.index >= prototypes)
        {
            invalid.insert(tree.index);
            continue;
        }
        kept.push_back(tree);
    }
    // The remaining trees keep their order, but those behind a removed one move to lower indices.
    // Whatever stores indices, as TreeCell does, must be built again.
    m_TreeInstances.swap(kept);
    for (int index : invalid)
        ErrorString(FormatString("Tree removed: invalid prototype index %d", index));
}

bool TreeStore::AddTree(const TreeInstance& tree)
{
    // Checked before the tree is stored; otherwise ValidateTrees would drop it again and the
    // caller would still get true.
    if (tree.index < 0 || tree.index >= static_cast<int>(m_TreePrototypes.size()))
    {
        ErrorString(FormatString("Cannot add tree instance: invalid prototype index %d", tree.index));
        return false;
    }
    m_TreeInstances.push_back(tree);
    // This reference is good only until ValidateTrees, which swaps in a new list.
    TreeInstance& added = m_TreeInstances.back();
    added.position.y = SurfaceHeight(added.position.x, added.position.z);
    ValidateTrees();
    Notify(kTreesChanged);
    return true;
}

int TreeStore::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    std::vector<TreeInstance> kept;
    kept.reserve(m_TreeInstances.size());
    for (const TreeInstance& tree : m_TreeInstances)
    {
        const float dx = tree.position.x - position.x;
        // The second coordinate of position runs along the terrain's z. The circle is round only
        // in normalized units: on a terrain of 1000 by 500, radius 0.1 reaches 100 in x and 50 in
        // z.
        const float dz = tree.position.z - position.y;
        const bool kind = prototypeIndex == -1 || tree.index == prototypeIndex;
        if (kind && dx * dx + dz * dz <= radius * radius)
            continue;
        kept.push_back(tree);
    }
    const int removed = static_cast<int>(m_TreeInstances.size() - kept.size());
    // Nothing changed, so the users are spared a rebuild.
    if (removed == 0)
        return 0;
    m_TreeInstances.swap(kept);
    ValidateTrees();
    Notify(kTreesChanged);
    return removed;
}

void TreeStore::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_TreeInstances)
        tree.position.y = SurfaceHeight(tree.position.x, tree.position.z);
    ValidateTrees();
    Notify(kTreesChanged);
}

void TreeStore::UpdateTreeInstances()
{
    ValidateTrees();
    Notify(kTreesChanged);
}

void TreeStore::SetTreePrototypes(const std::vector<TreePrototype>& prototypes)
{
    // Stored first, because ValidateTrees checks against the new count: going from three
    // prototypes to two removes the trees with index 2.
    m_TreePrototypes = prototypes;
    ValidateTrees();
    RefreshPrototypes();
}

void TreeStore::RefreshPrototypes()
{
    m_Prepared.clear();
    for (const TreePrototype& prototype : m_TreePrototypes)
    {
        // The entry is added even without an owner to prepare it, so that a tree's index finds the
        // same position in both lists.
        m_Prepared.push_back(std::make_unique<PreparedTreePrototype>());
        if (m_Owner != nullptr)
            m_Prepared.back()->Set(prototype, prototype.bendFactor, *m_Owner);
    }
    Notify(kRebuildAll);
}

void TreeStore::RemoveTreePrototype(int)
{
    // Leaves the prototypes and trees as they are.
    ErrorString("only implemented in editor");
}
