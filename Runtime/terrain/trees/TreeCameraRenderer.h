#pragma once
// Draws one terrain's trees for one camera. Each frame the trees fall into
// three classes by their horizontal distance: near trees are drawn as their
// meshes, through renderers made once (in an arena) that join the camera's
// cull; far trees in cells partly in the near range are billboards in one
// mesh rebuilt every frame; far trees in cells wholly beyond it are drawn
// from their cell's cached billboard mesh. Trees past the tree distance, and
// far trees outside the view, are not drawn.

#include "Runtime/camera/culling/RendererSceneNode.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/BlockArena.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/terrain/trees/TreeCell.h"

#include <memory>
#include <vector>

class Camera;
class Light;
class TreeImposter;
class TreeMeshIntermediateRenderer;
class TreeStore;

class TreeCameraRenderer
{
public:
    /// Inactive (draws nothing, ignores changes) when no prepared prototype has a material.
    TreeCameraRenderer(TreeStore& store, const Vector3f& terrainPosition, int lightmapIndex);
    ~TreeCameraRenderer();
    TreeCameraRenderer(const TreeCameraRenderer&) = delete;
    TreeCameraRenderer& operator=(const TreeCameraRenderer&) = delete;

    bool IsActive() const { return m_Store != nullptr; }
    /// Classifies the trees for the camera, sets the tree lights, queues the
    /// billboards into the camera's list and sets the near trees' values.
    void Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance, float treeDistance,
                float crossFadeLength, int layer);
    /// The near trees' render nodes and world boxes of the last Render, appended.
    void CollectMeshTreeRenderers(std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds) const;
    /// The store's last tree was just added.
    void InsertNewTree();
    /// After trees were removed or moved: cells and renderers made again.
    void RebuildTrees();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    // What the last Render decided, for the tests.
    const TreeCell* GetRoot() const { return m_Root.get(); }
    const std::vector<int>& GetMeshTrees() const { return m_MeshTrees; }
    const std::vector<int>& GetFrameBillboards() const { return m_FrameBillboards; }
    const std::vector<TreeCell*>& GetBillboardCells() const { return m_BillboardCells; }
    /// The tree's first renderer and count; first -1 when its mesh did not resolve.
    struct TreeRenderers
    {
        int first = -1;
        int count = 0;
    };
    const std::vector<TreeRenderers>& GetTreeRenderers() const { return m_TreeRenderers; }
    const std::vector<RendererSceneNode>& GetRenderNodes() const { return m_RenderNodes; }
    float GetSqrMeshDistance() const { return m_SqrMeshDistance; }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial.Get(); }
    TreeImposter* GetImposter() const { return m_Imposter.get(); }
    Mesh* GetFrameBillboardMesh() const { return m_FrameBillboardMesh.Get(); }

    // The billboard meshes (TreeBillboardMeshes.cpp).
    /// Four billboard vertices per listed tree; the quads' indices in list order when withIndices.
    void BuildBillboardMesh(Mesh& mesh, const std::vector<int>& trees, bool withIndices);
    /// A cell drawn from its cached mesh this frame: the mesh made when missing.
    void EnsureCellMesh(TreeCell& cell);
    /// The cell's quads ordered back to front for a camera in the region.
    void SortCellBillboards(TreeCell& cell, int region);

private:
    void CullCell(TreeCell& cell, const Plane planes[6], const Vector3f& camera);
    void CreateTreeRenderers(int instance);
    void DestroyTreeRenderers();
    void SetTreeLights(const std::vector<Light*>& lights) const;
    void SetBillboardValues(Camera& camera);
    void DrawBillboards(Camera& camera, int layer);
    void DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera);
    void UpdateNearTrees(Camera& camera, int layer);
    /// The kinds' meshes tell one listener each, not every tree renderer:
    /// a mesh's user list is searched on each join and leave.
    void ListenTo(Mesh& mesh);
    void ForgetMesh(Mesh& mesh);

    class MeshListener : public MeshObjectUser
    {
    public:
        MeshListener(TreeCameraRenderer& owner, Mesh& mesh) : m_Owner(owner), m_Mesh(&mesh) { mesh.AddObjectUser(*this); }
        ~MeshListener() override
        {
            if (m_Mesh != nullptr)
                m_Mesh->RemoveObjectUser(*this);
        }
        MeshListener(const MeshListener&) = delete;
        MeshListener& operator=(const MeshListener&) = delete;
        void OnMeshDeleted() override
        {
            Mesh* mesh = m_Mesh;
            m_Mesh = nullptr;
            m_Owner.ForgetMesh(*mesh);
        }
        Mesh* GetMesh() const { return m_Mesh; }

    private:
        TreeCameraRenderer& m_Owner;
        Mesh* m_Mesh;
    };

    TreeStore* m_Store = nullptr;
    OwnedObject<Material> m_BillboardMaterial;
    RendererPropertyBlock m_BillboardProperties;
    TreePlacement m_Placement;
    std::unique_ptr<TreeCell> m_Root;
    float m_SqrTreeDistance = 0.0f;
    float m_BillboardStart = 0.0f;
    float m_CrossFadeLength = 0.0f;
    float m_SqrMeshDistance = 0.0f;
    int m_LightmapIndex = -1;
    OwnedObject<Mesh> m_FrameBillboardMesh;
    std::vector<int> m_MeshTrees;
    std::vector<int> m_FrameBillboards;
    std::vector<TreeCell*> m_BillboardCells;
    std::vector<TreeCell*> m_PreviousCells;
    std::unique_ptr<TreeImposter> m_Imposter;
    BlockArena m_RendererMemory;
    std::vector<TreeMeshIntermediateRenderer*> m_Renderers;
    /// Per renderer: its material's shader reads the per-tree bend, scale and squash, so the
    /// tree keeps its root's matrix and gets them in its block instead of folded into the matrix.
    std::vector<bool> m_ReadsTreeValues;
    std::vector<std::unique_ptr<MeshListener>> m_MeshListeners;
    std::vector<RendererSceneNode> m_RenderNodes;
    std::vector<AABB> m_RendererBounds;
    std::vector<TreeRenderers> m_TreeRenderers;
    /// The near trees' values, filled for each renderer in turn.
    RendererPropertyBlock m_NearValues;
    /// The billboard meshes' vertex and index arrays, reused from frame to frame.
    struct BillboardScratch
    {
        std::vector<Vector3f> positions;
        std::vector<UInt32> colors;
        std::vector<Vector2f> first, second;
        std::vector<UInt16> indices;
        std::vector<int> order;
    };
    BillboardScratch m_Scratch;
};
