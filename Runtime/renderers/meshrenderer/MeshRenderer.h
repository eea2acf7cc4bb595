#pragma once
// The renderer that draws a mesh, one submesh per material slot. It follows
// its mesh through the mesh's user list, answers its local bounds from the
// mesh (or from the submeshes it draws when statically batched), draws a
// privately scaled copy under a non-uniform scale, and draws runs of
// collected passes as static batches (renderers sharing one combined mesh),
// dynamic batches (small meshes copied into the device's dynamic buffer) or
// one by one. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"

struct MessageData;

/// The scale a renderer's private copy was made for, and the copy.
struct ScaledMeshRecord
{
    Matrix4x4f scaleMatrix;
    Mesh* mesh = nullptr;
};

class MeshRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(MeshRenderer, Renderer)

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(int operation) override;
    /// Also makes and uploads the mesh a renderer in the scene draws.
    void UpdateRenderer() override;
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int index, int subset) override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetStaticBatchIndex() const override;
    int GetMeshID() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    /// Follows m_Mesh to the mesh and joins that mesh's users.
    void RefreshMeshLink();
    /// The mesh drawn: the cached one, or the scaled copy under a
    /// non-uniform scale; null without a mesh.
    Mesh* GetMeshForRendering();
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    /// Null while no scaled copy exists.
    const ScaledMeshRecord* GetScaledMeshRecord() const { return m_ScaledMesh; }
    void DropScaledCopy();

    /// Draws a run of entries that share the pass and its bindings; any count from 1.
    static void DrawBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels);
    /// The collector draws runs of this kind through DrawBatchRun.
    BatchRunDrawFunction GetBatchRunDraw() const override { return &DrawBatchRun; }

    void OnTransformChangedMessage(MessageData& data);
    void OnDidModifyMeshBounds(MessageData& data);
    void OnDidModifyMeshDelete(MessageData& data);
    void OnDidModifyMesh(MessageData& data);

    static void InitializeClass();

private:
    void PrepareForDrawing();

    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    ScaledMeshRecord* m_ScaledMesh = nullptr;
    bool m_ScaleDirty = true;
    bool m_MeshChanged = false;
};

/// The mesh a collected entry draws.
using BatchMeshOf = Mesh* (*)(const BatchEntry& entry);
/// Draws a run of entries of one renderer kind that share the pass and its
/// bindings, their meshes from meshOf: static batches of the runs of one
/// combined mesh, dynamic batches of small meshes, the rest one by one.
void DrawMeshBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels, BatchMeshOf meshOf);
/// Small enough to copy into a dynamic batch: an uncompressed, indexed
/// submesh of at most 300 vertices and 900 vertex-channel pairs.
bool IsDynamicBatchable(const Mesh& mesh, UInt32 channelMask, UInt32 vertexCount);
/// The submesh at min(index, count - 1); null for a mesh without submeshes.
const SubMesh* GetSubMeshClamped(const Mesh& mesh, int index);

void RegisterClass_MeshRenderer();
