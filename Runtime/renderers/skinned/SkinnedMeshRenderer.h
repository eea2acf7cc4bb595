#pragma once
// The renderer of a mesh deformed by bones and blend shapes. It follows its
// mesh through the mesh's user list, keeps its own vertex buffer that the
// per-frame skinning fills (CPU jobs, or transform feedback on the GPU), and
// derives its bounds from the bones or from its stored root-relative box.
// Only visible, enabled renderers of active game objects are in the list
// skinned each frame. Bones are held as references and resolved at use; a
// bone that is gone counts as the identity. Main thread; the skinning jobs
// run on the job scheduler's workers and finish before the frame's skinning
// step returns.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <vector>

class GPUSkinningInfo;
class VBO;
struct MessageData;
struct SkinJob;

/// Preparation flags of PrepareSkinJob.
enum SkinPrepareFlags
{
    /// No vertex buffer is created or filled (baking).
    kSkinPrepareNoBuffers = 1,
    /// Skin into the CPU skin buffer instead of the vertex buffer.
    kSkinPrepareCPUBuffer = 2,
    /// The root matrix is only the inverse translation of the root position.
    kSkinPrepareRootTranslationOnly = 4,
    /// GPU skinning may be used.
    kSkinPrepareAllowGPU = 8,
};

class SkinnedMeshRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(SkinnedMeshRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetMeshID() const override;

    // Mesh, bones, root.
    Mesh* GetMesh() const { return m_CachedMesh; }
    PPtr<Mesh> GetMeshPPtr() const { return m_Mesh; }
    /// Stores the reference (null: none) and refreshes the link.
    void SetMesh(Mesh* mesh);
    void RefreshMeshLink();
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const std::vector<PPtr<Transform>>& bones);
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    /// The root bone when it resolves, else the transform drawn with.
    Transform& GetRootTransform();

    /// Stored as given; 0 means the quality level's setting.
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    /// 1, 2 or 4: the quality level's setting for 0, four for any value
    /// outside 0, 1, 2 and 4.
    int GetBonesPerVertex() const;
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    /// The renderer's local bounds when it updates offscreen, else m_AABB.
    AABB GetLocalBounds();
    void SetLocalBounds(const AABB& bounds);
    bool IsAABBDirty() const { return m_DirtyAABB; }

    // Blend shapes.
    int GetBlendShapeCount() const { return m_BlendShapeCount; }
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    /// 0 for an index outside the weights and the mesh's channels.
    float GetBlendShapeWeight(int index) const;
    /// Reported and ignored for an index outside the mesh's channels.
    void SetBlendShapeWeight(int index, float weight);

    // Bone matrices; false when they cannot be had (nothing written then).
    bool ComputeBoneWorldMatrices(Matrix4x4f* out, int count);
    bool ComputeSkinMatrices(const Matrix4x4f& rootInverse, Matrix4x4f* out, int count);
    bool ComputeBoneMatricesRelative(const Matrix4x4f& rootInverse, Matrix4x4f* out, int count);
    /// The union of the mesh's per-bone boxes moved by the bone matrices.
    bool UnionBoneBounds(const Matrix4x4f* boneMatrices, int count, MinMaxAABB& out);

    // Skinning (SkinnedMeshSkinning.cpp).
    /// Fills the job (and the renderer's own vertex buffer, unless flags say
    /// not to) for the channels; false when there is nothing to skin.
    bool PrepareSkinJob(UInt32 channelMask, int flags, SkinJob& job);
    bool PrepareSkinJobAndGpu(UInt32 channelMask, int flags, SkinJob& job);
    /// Hands the prepared job to the device: GPU skin or CPU job.
    void SubmitSkinJob(SkinJob& job, bool lastGPUJob, int flags);
    /// Skins this renderer alone on the processor, now.
    bool SkinNow(UInt32 channelMask);
    /// Writes the current pose into the target in the renderer's local space.
    void BakeMesh(Mesh& target);
    /// The frame's skinning of every renderer in the active list.
    static void UpdateAllSkinnedMeshes(bool forced, std::vector<SkinnedMeshRenderer*>* out);
    /// The renderers in the active list, in list order.
    static const std::vector<SkinnedMeshRenderer*>& GetActiveList();

    /// The cloth that simulates this renderer's vertices (its skinned cloth
    /// sets and clears the link); such a renderer is skinned for the cloth
    /// and draws what the cloth wrote back.
    void SetCloth(Object* cloth) { m_Cloth = cloth; }
    Object* GetCloth() const { return m_Cloth; }
    /// Skins the current pose on the processor into the renderer's own buffer
    /// (in the root's space), for its cloth; false when there is nothing to skin.
    /// The buffer holds the stream's vertices at the stride; an offset is -1
    /// for a channel the stream lacks.
    bool SkinForCloth(UInt8*& vertices, int& stride, int& normalOffset, int& tangentOffset);
    /// The buffer (as the cloth left it) into the skinned vertex buffer, when
    /// the device has one; the next draw draws it without skinning again.
    void UploadClothVertices();
    const dynamic_array<UInt8>& GetClothSkinBuffer() const { return m_ClothSkinBuffer; }

    VBO* GetSkinnedVBO() const { return m_SkinnedVBO; }
    GPUSkinningInfo* GetGPUSkin() const { return m_GPUSkin; }
    bool IsVisibleForSkinning() const { return m_Visible; }
    bool IsSourceDirty() const { return m_SourceDirty; }
    UInt32 GetPreparedChannelMask() const { return m_PreparedChannelMask; }

    void OnDidModifyMeshDelete(MessageData& data);
    void OnDidModifyMesh(MessageData& data);

    static void InitializeClass();
    static void CleanupClass();

private:
    void UpdateActiveListMembership(bool active);
    /// The animator on this object or above it, for bones without transforms.
    Object* FindAnimator();
    /// The mesh's bones mapped to the animator's skeleton nodes, made once
    /// and dropped when the animator clears its bindings; false without.
    bool BindAnimatorBones(int count);
    void DropAnimatorBones();
    static void OnAnimatorEvent(void* user, Object* object, int event);
    bool PrepareSkinnedBuffer(bool skinning, bool blendShapesActive, bool gpu, int flags);
    bool ComputeRootSpaceBounds(const Matrix4x4f& rootInverse, AABB& out);
    void ReleaseDeviceObjects();

    // Serialized.
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    std::vector<PPtr<Transform>> m_Bones;
    dynamic_array<float> m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = AABB::zero;
    bool m_DirtyAABB = true;

    // In memory.
    Mesh* m_CachedMesh = nullptr;
    int m_BlendShapeCount = 0;
    bool m_Visible = false;
    VBO* m_SkinnedVBO = nullptr;
    UInt32 m_PreparedChannelMask = 0;
    bool m_SourceDirty = true;
    bool m_SkinBeforeDraw = false;
    /// The animator whose skeleton the bones map to, and their nodes.
    Object* m_BoneAnimator = nullptr;
    dynamic_array<UInt16> m_AnimatorBoneIndices{kMemDynamicArray};
    GPUSkinningInfo* m_GPUSkin = nullptr;
    bool m_InActiveList = false;
    Object* m_Cloth = nullptr;
    dynamic_array<UInt8> m_ClothSkinBuffer{kMemDynamicArray};
    /// The buffer went into the vertex buffer this frame: the draw does not skin.
    bool m_ClothUploaded = false;
    /// The skin-less bind poses were reported for this mesh already.
    const Mesh* m_ReportedUnweightedMesh = nullptr;
};

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", 0x800);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 0x800);
    transfer.Align();
    TRANSFER(m_Mesh);
    transfer.Transfer(m_Bones, "m_Bones", kHideInEditorMask);
    transfer.Align();
    TRANSFER(m_BlendShapeWeights);
    TRANSFER(m_RootBone);
    TRANSFER(m_AABB);
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kHideInEditorMask);
    transfer.Align();
}

void RegisterClass_SkinnedMeshRenderer();
