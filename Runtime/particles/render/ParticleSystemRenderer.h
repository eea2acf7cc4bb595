#pragma once
// The renderer of a particle system (class 199). It draws the particles of
// the system on its game object together with those of every descendant
// system without a renderer of its own, keeps the system's bounds as its
// local box, tells the system when it becomes visible or invisible (so an
// unseen system may be culled) and caches up to four meshes for mesh
// particles. Main thread; every draw first waits for the particle jobs.
//
// The drawing itself (gather, sort, the vertex generators) is in
// ParticleRendering.cpp and ParticleGeometry.cpp.

#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"

class ParticleSystem;
struct MessageData;

enum ParticleRenderMode
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4,
};

enum ParticleSortMode
{
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    /// Age ascending: the youngest drawn first.
    kParticleSortYoungestFirst = 2,
    kParticleSortOldestFirst = 3,
};

class ParticleSystemRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ParticleSystemRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr int kMaxMeshes = 4;
    /// 5,333 quads take 31,998 indices: the most one draw of quads holds.
    static constexpr int kMaxParticlesPerDraw = 5333;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    BatchRunDrawFunction GetBatchRunDraw() const override { return &RenderBatch; }

    /// Several particle renderers of one pass: groups of at most
    /// kMaxParticlesPerDraw particles share a draw.
    static void RenderBatch(const BatchEntry* entries, size_t count, const ChannelAssigns& channels);

    static void InitializeClass();

    /// The pipeline's bounds of the drawn systems, in the renderer transform's space.
    void SetLocalAABBFromParticles(const AABB& aabb);
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    /// The local box moved by the rendering transform's position and rotation.
    AABB GetWorldAABB();

    /// Resolves the four mesh slots into the cache, packed to the front.
    void CacheMeshes();
    void OnDidModifyMeshDelete(MessageData& data);
    const Mesh* GetCachedMesh(int slot) const { return m_CachedMeshes[slot]; }
    const dynamic_array<UInt16>& GetCachedMeshIndices(int slot) const { return m_CachedMeshIndices[slot]; }

    /// The system of the same game object, or null.
    ParticleSystem* GetParticleSystem() const;
    /// The particles this renderer draws: its system's and those of the
    /// descendants without a renderer.
    size_t GetTotalParticleCount() const;
    /// The bounds of the drawn systems (empty box when none has particles).
    AABB CombineBounds() const;
    /// Mesh particles need an axis in every drawn system.
    void SetUsesAxisOfRotationRec() const;

    int GetRenderMode() const { return m_RenderMode; }
    /// Stored as given; a mode outside 0..4 draws nothing.
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetSortingFudge() const override { return m_SortingFudge; }
    float GetNormalDirection() const { return m_NormalDirection; }
    PPtr<Mesh> GetMeshSlot(int slot) const { return m_Meshes[slot]; }
    void SetMeshSlot(int slot, PPtr<Mesh> mesh) { m_Meshes[slot] = mesh; }

private:
    void ForgetCachedMeshes();

    int m_RenderMode;
    int m_SortMode;
    float m_MaxParticleSize;
    float m_CameraVelocityScale;
    float m_VelocityScale;
    float m_LengthScale;
    float m_SortingFudge;
    float m_NormalDirection;
    Mesh* m_CachedMeshes[kMaxMeshes];
    dynamic_array<UInt16> m_CachedMeshIndices[kMaxMeshes];
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    AABB m_LocalAABB;
};

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

void RegisterClass_ParticleSystemRenderer();
