#pragma once
// One submesh of a mesh queued for one frame, as scripts' Graphics.DrawMesh
// and other modules' per-frame meshes queue it. The renderers come from a
// fixed-block pool, never from the general heap, and hear of their mesh's
// destruction, after which they draw nothing.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/intermediate/IntermediateRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"

class Camera;
class IntermediateRenderers;

class MeshIntermediateRenderer : public IntermediateRenderer, public MeshObjectUser
{
public:
    MeshIntermediateRenderer() = default;
    ~MeshIntermediateRenderer() override;

    /// A null mesh draws nothing; a submesh index outside the mesh is 0.
    /// Without listenToMesh the renderer does not join the mesh's users: its
    /// owner hears of the mesh's destruction for many renderers at once and
    /// calls OnMeshDeleted itself.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Material> material,
                    int layer, bool castShadows, bool receiveShadows, int subMeshIndex, bool listenToMesh = true);
    /// A copy of the block goes with the renderer and to the device before each draw.
    void SetPropertyBlock(const RendererPropertyBlock& block);
    /// Where the queued mesh sorts among the others of its queue (sorting
    /// layer value low, sorting order high, as MakeRendererSortingKey).
    void SetQueueSortingKey(UInt32 key) { SetSortingKey(key); }

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void ReleaseQueuedRenderer() override;
    void OnMeshDeleted() override { m_Mesh = nullptr; }

    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }
    /// Its one slot draws its submesh.
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }

    /// Draws a collected run of these renderers, small meshes merged into
    /// dynamic batches as a mesh renderer's are.
    static void DrawBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels);

    /// From the renderers' pool; give back with ReleaseQueuedRenderer.
    static MeshIntermediateRenderer* Allocate();

private:
    RendererPropertyBlock m_Properties;
    Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
    bool m_ListensToMesh = false;
};

/// Queues the mesh for this frame: into the camera's list when there is one,
/// else into the renderer scene's, with the layer as given.
MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                               int layer, bool castShadows, bool receiveShadows, int subMeshIndex,
                                               IntermediateRenderers* cameraList);
