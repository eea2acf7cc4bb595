/*
 * Groups a store's placed trees into a binary tree of cells and answers camera questions about
 * each cell. Build gives the root every instance index, and Split passes those indices down until
 * a cell is small enough or cannot be divided, so only leaves end up holding any. Insert takes the
 * same plane test down to one leaf and widens the boxes on its way. Cells keep indices into the
 * store's instance list, not copies, so they stay valid only while that list keeps its order.
 */
#include "Runtime/terrain/trees/TreeCell.h"

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/terrain/trees/TreeStore.h"

#include <algorithm>
#include <cmath>

Vector3f TreePlacement::WorldPosition(const TreeInstance& tree) const
{
    return Vector3f(origin.x + size.x * tree.position.x, origin.y + size.y * tree.position.y,
                    origin.z + size.z * tree.position.z);
}

AABB TreePlacement::WorldBox(const TreeStore& store, const TreeInstance& tree) const
{
    const auto& prepared = store.GetPreparedPrototypes();
    // An index outside the prepared list, or an empty slot in it, gives the zero box, which
    // shrinks the result to the point where the tree stands.
    const AABB bounds = tree.index >= 0 && size_t(tree.index) < prepared.size() && prepared[size_t(tree.index)]
                            ? prepared[size_t(tree.index)]->bounds
                            : AABB::zero;
    const Vector3f w = WorldPosition(tree);
    const Vector3f& c = bounds.GetCenter();
    const Vector3f& e = bounds.GetExtent();
    // The scale applies to the centre as well as the extent, so an off-centre box moves outward
    // with a larger tree. With w.x 10, widthScale 2, c.x 1 and e.x 3 the box runs from 6 to 18 in
    // x.
    const MinMaxAABB box(Vector3f(w.x + tree.widthScale * (c.x - e.x), w.y + tree.heightScale * (c.y - e.y),
                                  w.z + tree.widthScale * (c.z - e.z)),
                         Vector3f(w.x + tree.widthScale * (c.x + e.x), w.y + tree.heightScale * (c.y + e.y),
                                  w.z + tree.widthScale * (c.z + e.z)));
    return box.ToAABB();
}

TreeCell::~TreeCell()
{
    DestroyBillboardMesh();
}

void TreeCell::DestroyBillboardMesh()
{
    billboardMesh.Free();
    meshState = 0;
}

std::unique_ptr<TreeCell> TreeCell::Build(const TreeStore& store, const TreePlacement& placement)
{
    const size_t count = store.GetInstances().size();
    // Stops here because ComputeBoundsAndPrototypes reads trees[0] and so needs at least one tree.
    if (count == 0)
        return nullptr;
    auto root = std::make_unique<TreeCell>();
    root->trees.resize(count);
    for (size_t i = 0; i < count; ++i)
        root->trees[i] = int(i);
    root->Split(store, placement);
    return root;
}

void TreeCell::ComputeBoundsAndPrototypes(const TreeStore& store, const TreePlacement& placement)
{
    const std::vector<TreeInstance>& instances = store.GetInstances();
    // Starts at the first tree's root, so a box lying above it still reaches down to it.
    MinMaxAABB box(placement.WorldPosition(instances[size_t(trees[0])]),
                   placement.WorldPosition(instances[size_t(trees[0])]));
    prototypes.clear();
    for (int tree : trees)
    {
        const TreeInstance& instance = instances[size_t(tree)];
        box.Encapsulate(MinMaxAABB(placement.WorldBox(store, instance)));
        prototypes.push_back(instance.index);
    }
    bounds = box.ToAABB();
    // Sorting comes first since std::unique drops only neighbouring repeats: 2, 0, 2, 1 becomes 0,
    // 1, 2.
    std::sort(prototypes.begin(), prototypes.end());
    prototypes.erase(std::unique(prototypes.begin(), prototypes.end()), prototypes.end());
}

void TreeCell::Split(const TreeStore& store, const TreePlacement& placement)
{
    ComputeBoundsAndPrototypes(store, placement);
    if (trees.size() <= size_t(kLeafTrees))
        return;
    const std::vector<TreeInstance>& instances = store.GetInstances();
    // The plane is placed by the trees' positions, not their boxes, so one wide crown does not
    // shift it.
    MinMaxAABB roots;
    for (int tree : trees)
        roots.Encapsulate(placement.WorldPosition(instances[size_t(tree)]));
    const Vector3f extent = roots.GetExtent();
    // Trees that differ only in height cannot be parted by a vertical plane.
    if (extent.x < 1e-6f && extent.z < 1e-6f)
        return;
    // Cuts across the longer horizontal side. With x extent 40, z extent 30 and centre x 100,
    // splitDistance is -100: a tree at x 120 gives 20 and goes to the positive child, one at
    // exactly 100 gives 0 and goes to the negative one.
    splitNormal = extent.x > extent.z ? Vector3f(1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 0.0f, 1.0f);
    splitDistance = -Dot(splitNormal, roots.GetCenter());
    std::vector<int> above, below;
    for (int tree : trees)
        (OnPositiveSide(placement.WorldPosition(instances[size_t(tree)])) ? above : below).push_back(tree);
    // A child without trees would break the trees[0] read, so the cell stays a leaf even above
    // kLeafTrees.
    if (above.empty() || below.empty())
        return;
    positive = std::make_unique<TreeCell>();
    negative = std::make_unique<TreeCell>();
    positive->trees = std::move(above);
    negative->trees = std::move(below);
    // An inner cell gives up its lists but keeps its bounds, which enclose both children.
    trees.clear();
    trees.shrink_to_fit();
    prototypes.clear();
    positive->Split(store, placement);
    negative->Split(store, placement);
}

bool TreeCell::Insert(int tree, const TreeStore& store, const TreePlacement& placement)
{
    const TreeInstance& instance = store.GetInstances()[size_t(tree)];
    MinMaxAABB grown(bounds);
    grown.Encapsulate(MinMaxAABB(placement.WorldBox(store, instance)));
    bounds = grown.ToAABB();
    if (!IsLeaf())
    {
        TreeCell& next = OnPositiveSide(placement.WorldPosition(instance)) ? *positive : *negative;
        return next.Insert(tree, store, placement);
    }
    // The sort order and the billboard mesh belong to the old tree list, so both are dropped
    // before the list changes.
    sortedFor = -1;
    DestroyBillboardMesh();
    // A leaf may grow past kLeafTrees without being split again; at 1000 trees it refuses the next
    // one.
    if (trees.size() >= size_t(kFullLeafTrees))
        return false;
    trees.push_back(tree);
    // A leaf that held none starts its box from the new tree alone.
    ComputeBoundsAndPrototypes(store, placement);
    return true;
}

int TreeCell::RegionOf(const Vector3f& camera) const
{
    const Vector3f low = bounds.GetMin(), high = bounds.GetMax();
    // The two parts add up to one number: right of the box in x and below it in z gives 2 + 6 = 8,
    // straight above the box gives 1 + 3 = 4.
    const int x = camera.x > high.x ? 2 : (camera.x > low.x ? 1 : 0);
    const int z = camera.z > high.z ? 0 : (camera.z > low.z ? 3 : 6);
    return x + z;
}

float TreeCell::SqrHorizontalDistance(const Vector3f& point) const
{
    const Vector3f low = bounds.GetMin(), high = bounds.GetMax();
    // Each axis adds only what lies outside the box: for a box from 10 to 20 in x, a point at 4
    // gives dx 6, and with dz 0 the result is 36.
    const float dx = point.x < low.x ? low.x - point.x : (point.x > high.x ? point.x - high.x : 0.0f);
    const float dz = point.z < low.z ? low.z - point.z : (point.z > high.z ? point.z - high.z : 0.0f);
    return dx * dx + dz * dz;
}
