#pragma once
// The trees of a terrain grouped into a tree of cells, each inner cell split
// in two by a vertical plane through the middle of its trees: far cells are
// skipped or drawn from one cached billboard mesh without visiting their
// trees. A leaf holds at most kLeafTrees trees unless its trees cannot be
// split (all on one spot, or one side of the plane empty).

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/objects/model/OwnedObject.h"

#include <memory>
#include <vector>

class TreeStore;
struct TreeInstance;

/// Where the terrain's trees stand in the world: the terrain's position and size.
struct TreePlacement
{
    Vector3f origin{0.0f, 0.0f, 0.0f};
    Vector3f size{1.0f, 1.0f, 1.0f};

    Vector3f WorldPosition(const TreeInstance& tree) const;
    /// The prototype's box scaled by the tree's width and height around its
    /// world position; the prototype's bounds when its index is out of range.
    AABB WorldBox(const TreeStore& store, const TreeInstance& tree) const;
};

struct TreeCell
{
    static constexpr int kLeafTrees = 500;
    /// A leaf this full refuses an insertion: the cells are built again.
    static constexpr int kFullLeafTrees = 2 * kLeafTrees;

    TreeCell() = default;
    ~TreeCell();
    TreeCell(const TreeCell&) = delete;
    TreeCell& operator=(const TreeCell&) = delete;

    /// The cell tree over every tree of the store; null without trees.
    static std::unique_ptr<TreeCell> Build(const TreeStore& store, const TreePlacement& placement);
    /// The store's tree index goes down to its leaf; false when that leaf is full.
    bool Insert(int tree, const TreeStore& store, const TreePlacement& placement);
    bool IsLeaf() const { return positive == nullptr; }
    /// Positive side of the plane: splitNormal . p + splitDistance > 0.
    bool OnPositiveSide(const Vector3f& point) const { return Dot(splitNormal, point) + splitDistance > 0.0f; }
    /// 0..8: x part 0, 1, 2 (camera below, over, above the box in x), z part 6, 3, 0.
    int RegionOf(const Vector3f& camera) const;
    /// Squared distance in x and z from the point to the box; 0 inside.
    float SqrHorizontalDistance(const Vector3f& point) const;
    /// Drops the billboard mesh (meshState 0).
    void DestroyBillboardMesh();

    std::vector<int> trees;
    AABB bounds = AABB::zero;
    OwnedObject<Mesh> billboardMesh;
    int sortedFor = -1;
    int region = 0;
    /// 0 no mesh, 1 mesh drawn this frame, -1 mesh not (yet) drawn this frame.
    int meshState = 0;
    Vector3f splitNormal{1.0f, 0.0f, 0.0f};
    float splitDistance = 0.0f;
    /// Ascending prototype indices of the leaf's trees.
    std::vector<int> prototypes;
    std::unique_ptr<TreeCell> positive;
    std::unique_ptr<TreeCell> negative;

private:
    void Split(const TreeStore& store, const TreePlacement& placement);
    void ComputeBoundsAndPrototypes(const TreeStore& store, const TreePlacement& placement);
};
