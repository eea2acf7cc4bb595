#pragma once
// Which patches of one terrain a camera draws, and at what level. Every
// patch of every level lives in one array at its heightmap patch index, the
// root last. Each frame a patch is drawn when its error, seen from its
// nearest point, covers fewer than the allowed pixels, else its children
// decide; then drawn neighbours are held within one level of each other,
// across neighbouring terrains' trees too, so the finer one can stitch the
// shared edge.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/patches/PatchNode.h"

#include <vector>

class Heightmap;
class IntermediateRenderers;
class Material;

/// Neighbour directions, at the same level.
enum PatchDirection
{
    kPatchLeft = 0,   // x - 1
    kPatchRight = 1,  // x + 1
    kPatchTop = 2,    // z + 1
    kPatchBottom = 3, // z - 1
};

/// What a frame's level selection sees of the camera.
struct PatchView
{
    Vector3f cameraPosition{0.0f, 0.0f, 0.0f};
    /// Screen pixels per world unit of error at distance 1 (ComputeLevelFactor).
    float levelFactor = 1.0f;
    /// The terrain's maximum level setting; negative gives 0.
    int maximumLevel = 0;
    float baseMapDistance = 0.0f;
};

/// What one frame's drawn patches draw with: near patches one renderer per
/// splat pass, far ones one with the base map.
struct PatchMaterials
{
    Material* baseMap = nullptr;
    /// passCount entries; a null entry draws with no material.
    Material* const* passes = nullptr;
    int passCount = 0;
};

class PatchQuadTree
{
public:
    /// The nodes of the heightmap's patches, their world bounds moved by the terrain's position.
    PatchQuadTree(const Heightmap& heightmap, const Vector3f& position);
    /// Every buffer, the nodes' and the pool's, goes back to the device.
    ~PatchQuadTree();
    PatchQuadTree(const PatchQuadTree&) = delete;
    PatchQuadTree& operator=(const PatchQuadTree&) = delete;

    /// H / (2 e tan(fov / 2)) for a positive near plane: the factor an error
    /// times distance is compared against.
    static float ComputeLevelFactor(float fieldOfViewDegrees, float nearPlane, float viewportHeight, float pixelError);

    /// Trees of the neighbouring terrains for the same camera, or null; set every frame.
    void SetNeighbors(PatchQuadTree* top, PatchQuadTree* right, PatchQuadTree* bottom, PatchQuadTree* left);
    PatchQuadTree* GetNeighbor(int direction) const { return m_Neighbors[direction]; }
    /// This frame's states from the root.
    void SelectLevels(const PatchView& view);
    /// Splits coarse areas next to finer drawn patches, here and in the neighbour trees.
    /// Runs after every visible tree has selected its levels and has its neighbours.
    void EnforceNeighborLevels();
    /// Bit i set when the neighbour in direction i is absent, split or drawn (full resolution).
    int GetEdgeMask(const PatchNode& node) const;

    /// The node of this tree or, across the borders, of a neighbour tree; null outside
    /// every tree. tree (when given) gets the tree it was found in.
    PatchNode* FindNode(int x, int z, int level, PatchQuadTree** tree = nullptr)
    {
        // Most lookups stay inside this tree: answered here without the border walk.
        if (level >= 0 && level <= m_Levels && !m_Nodes.empty())
        {
            const unsigned side = unsigned(PatchesPerSide(m_Levels, level));
            if (unsigned(x) < side && unsigned(z) < side)
            {
                if (tree != nullptr)
                    *tree = this;
                return &NodeAt(x, z, level);
            }
        }
        return FindNodeAcrossBorders(x, z, level, tree);
    }
    PatchNode* GetNeighborNode(const PatchNode& node, int direction, PatchQuadTree** tree = nullptr)
    {
        constexpr int kStepX[4] = {-1, 1, 0, 0};
        constexpr int kStepZ[4] = {0, 0, 1, -1};
        return FindNode(node.x + kStepX[direction], node.z + kStepZ[direction], node.level, tree);
    }

    /// After the level selection and the constraint: updates the drawn nodes'
    /// buffers and dirty bits, releases the buffers of nodes no longer drawn,
    /// and queues the drawn patches' renderers into the list.
    void Render(const PatchMaterials& materials, IntermediateRenderers& list, int layer, bool castShadows);
    /// Every buffer deleted and every drawn node marked for rebuilding; buffers come back on demand.
    void UnloadFromGfxDevice();
    /// A buffer for a node about to draw: the pool's last, else a new one; null without a device.
    VBO* TakeBuffer();
    /// Buffers waiting in the pool for the next newly drawn patch.
    size_t GetPooledBufferCount() const { return m_FreeBuffers.size(); }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    /// Every node's error read again (after a height change; deferred ones are +infinity).
    void RefreshErrors();
    /// Every node's world bounds read again.
    void RefreshBounds();
    /// Scale and levels read again and the nodes rebuilt; every state Hidden.
    void Reload();

    const std::vector<PatchNode>& GetNodes() const { return m_Nodes; }
    std::vector<PatchNode>& GetNodes() { return m_Nodes; }
    PatchNode& GetRoot() { return m_Nodes.back(); }
    int GetLevels() const { return m_Levels; }
    int GetMaximumLevel() const { return m_MaximumLevel; }
    const Vector3f& GetPosition() const { return m_Position; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

private:
    void BuildNodes();
    /// The node of patch (x, z) of a level of this tree, through the levels' first indices.
    PatchNode& NodeAt(int x, int z, int level)
    {
        return m_Nodes[size_t(m_LevelStart[level] + x + z * (1 << (m_Levels - level)))];
    }
    PatchNode& Child(const PatchNode& node, int child)
    {
        return NodeAt(2 * node.x + (child & 1), 2 * node.z + (child >> 1), node.level - 1);
    }
    PatchNode* FindNodeAcrossBorders(int x, int z, int level, PatchQuadTree** tree);
    /// The node's state, and its copy in the packed states the neighbour test reads.
    void SetState(PatchNode& node, PatchState state)
    {
        node.state = state;
        m_States[size_t(&node - m_Nodes.data())] = state;
    }
    /// Bit i set when the neighbour in direction i, here or across a border, is Hidden.
    int HiddenNeighbors(const PatchNode& node)
    {
        // A neighbour inside this tree is a fixed stride away in the packed
        // states: four loads, no branches, no call.
        const int side = PatchesPerSide(m_Levels, node.level);
        if (node.x > 0 && node.z > 0 && node.x < side - 1 && node.z < side - 1)
        {
            const PatchState* p = &m_States[size_t(&node - m_Nodes.data())];
            return int(p[-1] == PatchState::Hidden) << kPatchLeft | int(p[1] == PatchState::Hidden) << kPatchRight |
                   int(p[side] == PatchState::Hidden) << kPatchTop | int(p[-side] == PatchState::Hidden) << kPatchBottom;
        }
        return HiddenNeighborsOnBorder(node, side);
    }
    /// The same for a node on the tree's border: only its border sides look across it.
    int HiddenNeighborsOnBorder(const PatchNode& node, int side);
    void Mark(PatchNode& node);
    /// Drawn, with its near bit and every descendant Hidden.
    void MakeDrawn(PatchNode& node) { MakeDrawn(node, SqrDistancePointAABB(m_CameraPosition, node.lodBounds)); }
    /// The same with the squared distance to its bounds already measured.
    void MakeDrawn(PatchNode& node, float sqrDistance);
    void HideDescendants(PatchNode& node);
    void EnforceNode(PatchNode& node);
    /// Makes node Drawn by splitting its parent, and the parent's drawn ancestor step by step.
    void SplitParent(PatchNode& node);
    PatchNode* Parent(const PatchNode& node);
    void RenderNode(PatchNode& node);
    void EmitRenderers(PatchNode& node);
    /// The node's kept renderers are the ones it would queue now, and none is queued.
    bool KeptRenderersMatch(const PatchNode& node, int count) const;
    /// A new number for the render settings when they differ from the last Render's.
    void NoteRenderSettings(const PatchMaterials& materials, int layer, bool castShadows);
    /// The node's kept renderers freed, or left to the list still holding them.
    void DropRenderers(PatchNode& node);
    /// A node no longer drawn: its buffer to the pool, its renderers dropped.
    void RetireNode(PatchNode& node);
    void ReleaseSubtree(PatchNode& node);
    void ReleaseNodeBuffer(PatchNode& node);
    void DeletePooledBuffers();

    PatchQuadTree* m_Neighbors[4] = {nullptr, nullptr, nullptr, nullptr};
    Vector3f m_Scale{1.0f, 1.0f, 1.0f};
    std::vector<PatchNode> m_Nodes;
    /// Every node's state again, in node order: a neighbour's state is then a
    /// byte away or a row of bytes away, not a node record (over 100 bytes) away.
    std::vector<PatchState> m_States;
    int m_Levels = 0;
    /// Each level's first node index.
    int m_LevelStart[kMaxHeightmapLevels + 2] = {};
    Vector3f m_Position;
    Vector3f m_CameraPosition{0.0f, 0.0f, 0.0f};
    int m_MaximumLevel = 0;
    float m_LevelFactor = 1.0f;
    float m_BaseMapDistanceSquared = 0.0f;
    int m_LightmapIndex = -1;
    std::vector<VBO*> m_FreeBuffers;
    // This frame's render settings, while Render runs.
    const PatchMaterials* m_Materials = nullptr;
    IntermediateRenderers* m_List = nullptr;
    int m_Layer = 0;
    bool m_CastShadows = true;
    // The last Render's settings under their number, which kept renderers are checked against.
    std::uint32_t m_RenderSettings = 1;
    std::vector<Material*> m_LastPasses;
    Material* m_LastBaseMap = nullptr;
    int m_LastLayer = 0;
    bool m_LastCastShadows = true;
    int m_LastLightmapIndex = -1;
    const Heightmap& m_Heightmap;
};
