/*
 * Keeps a skinned renderer's mesh link, blend-shape weights, bone matrices and bounds in step for
 * drawing. A skin matrix is root inverse times bone times bind pose; the bones are the assigned
 * transforms or, when there are none, the skeleton of an animator found up the hierarchy. Bone
 * matrices without the bind pose move the mesh's per-bone boxes to give the bounds. Renderers that
 * are visible, enabled and active enter the shared g_ActiveList and have to leave it before they
 * are destroyed.
 */
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/TransformType.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/skinned/AnimatorSkinning.h"
#include "Runtime/renderers/skinned/BlendshapePropertyBinding.h"
#include "Runtime/renderers/skinned/SkinningSettings.h"

#include <algorithm>
#include <string>

IMPLEMENT_CLASS_WITH_CALLBACKS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr,
                               &SkinnedMeshRenderer::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

namespace
{
// The renderers skinned each frame, in the order they joined.
std::vector<SkinnedMeshRenderer*> g_ActiveList;

constexpr float kScaleTypeEpsilon = 1e-5f;
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_BlendShapeWeights(label)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The animator's callback, the active list and the mesh's user list each hold a pointer to
    // this renderer, so it is withdrawn from all three before the memory goes.
    ReleaseDeviceObjects();
    DropAnimatorBones();
    UpdateActiveListMembership(false);
    if (m_CachedMesh != nullptr)
        m_CachedMesh->RemoveMeshUser(*this);
}

void SkinnedMeshRenderer::ReleaseDeviceObjects()
{
    // With no device there is nothing to delete through, so the pointers are only forgotten. Both
    // paths end with null pointers, and a second call finds nothing to delete.
    if (!IsGfxDeviceCreated())
    {
        m_GPUSkin = nullptr;
        m_SkinnedVBO = nullptr;
        return;
    }
    if (m_GPUSkin != nullptr)
        GetGfxDevice().DeleteGPUSkinningInfo(m_GPUSkin);
    m_GPUSkin = nullptr;
    if (m_SkinnedVBO != nullptr)
        GetGfxDevice().DeleteVBO(m_SkinnedVBO);
    m_SkinnedVBO = nullptr;
}

void SkinnedMeshRenderer::InitializeClass()
{
    AddAllowedFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    AddAllowedFieldRename("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterMessageHandler<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnDidModifyMeshDelete>(kOnDidModifyMeshDelete,
                                                                                             ClassID(Mesh));
    RegisterMessageHandler<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnDidModifyMesh>(kOnDidModifyMesh, 0);
    RegisterBlendshapePropertyBinding();
}

void SkinnedMeshRenderer::CleanupClass()
{
    ReleaseBlendshapePropertyBinding();
    g_ActiveList.clear();
}

const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::GetActiveList()
{
    return g_ActiveList;
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB::zero;
}

void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // An existing handle is kept when the object awakes again; without a device it stays null
    // until a later awake finds one.
    if (m_GPUSkin == nullptr && IsGfxDeviceCreated())
        m_GPUSkin = GetGfxDevice().CreateGPUSkinningInfo();
    Renderer::AwakeAfterLoad(mode);
    // This has to precede the resize below, which reads the m_BlendShapeCount set here.
    RefreshMeshLink();
    UpdateActiveListMembership(IsActive());
    TransformChanged();
    // Stored weights are fitted to the mesh: with 3 weights and 5 channels the last two start at
    // 0, with 2 channels the third weight is cut off.
    if (m_BlendShapeWeights.size() != static_cast<size_t>(m_BlendShapeCount))
        m_BlendShapeWeights.resize_initialized(static_cast<size_t>(m_BlendShapeCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(int operation)
{
    Renderer::Deactivate(operation);
    UpdateActiveListMembership(false);
}

int SkinnedMeshRenderer::GetMeshID() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshIndex() : 0;
}

// Mesh, bones and root.

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    RefreshMeshLink();
}

void SkinnedMeshRenderer::RefreshMeshLink()
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh != m_CachedMesh)
    {
        m_SourceDirty = true;
        Mesh* previous = m_CachedMesh;
        // The new pointer is in place before either mesh's user list changes, so code reached from
        // those calls already sees the new mesh.
        m_CachedMesh = mesh;
        SetDirtyInScene();
        SetTransformDirty();
        if (previous != nullptr)
            previous->RemoveMeshUser(*this);
        if (mesh != nullptr)
            mesh->AddMeshUser(*this);
    }
    // Read even when the mesh is the same one, so that channels changed in place are picked up.
    m_BlendShapeCount = m_CachedMesh != nullptr ? m_CachedMesh->GetBlendShapeChannelCount() : 0;
}

void SkinnedMeshRenderer::SetBones(const std::vector<PPtr<Transform>>& bones)
{
    m_Bones = bones;
}

// The draw matrix and the bounds are relative to this transform: the root bone if it resolves,
// else the renderer's own.
Transform& SkinnedMeshRenderer::GetRootTransform()
{
    if (Transform* root = m_RootBone.Resolve())
        return *root;
    return GetTransformForRendering();
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    // A quality of 0 defers to the quality settings; any other value overrides them.
    int bones = m_Quality == 0 ? GetQualityBlendWeights() : m_Quality;
    // Any other count would leave the vertices unskinned: read it as four.
    if (bones != 1 && bones != 2 && bones != 4)
        bones = 4;
    return bones;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    SetInUpdateList(IsActive());
    SetDirtyInScene();
}

// The update comes first because it can rewrite both boxes. With m_UpdateWhenOffscreen the result
// is the box in the root's space without scale; otherwise it is the stored m_AABB, which has the
// root's scale not yet applied.
AABB SkinnedMeshRenderer::GetLocalBounds()
{
    if (IsTransformDirty() || IsBoundsDirty())
    {
        UpdateTransformInfo();
        ClearTransformDirtyFlags();
    }
    return m_UpdateWhenOffscreen ? GetTransformInfo().localAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_AABB = bounds;
    // A box given by the caller stands: with the flag down, UpdateTransformInfo no longer replaces
    // it from the mesh or the bones.
    m_DirtyAABB = false;
}

// Blend-shape weights.

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // The array and the channel count can differ, since SetMesh changes only the count. The
    // smaller one limits the read: with 2 weights and 5 channels, index 3 reads 0.
    const int limit = std::min(static_cast<int>(m_BlendShapeWeights.size()), m_BlendShapeCount);
    return index >= 0 && index < limit ? m_BlendShapeWeights[static_cast<size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= m_BlendShapeCount)
    {
        ErrorStringObject("Array index (" + std::to_string(index) + ") is out of bounds (size=" +
                              std::to_string(m_BlendShapeWeights.size()) + ")",
                          GetInstanceID());
        return;
    }
    // The array grows to the full channel count at once, so writes to the other channels need no
    // further resize.
    if (static_cast<size_t>(index) >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(static_cast<size_t>(m_BlendShapeCount), 0.0f);
    m_BlendShapeWeights[static_cast<size_t>(index)] = weight;
}

// Visibility and the active list.

void SkinnedMeshRenderer::UpdateActiveListMembership(bool active)
{
    // m_InActiveList mirrors the membership, so repeated calls neither add a renderer twice nor
    // search the list in vain. Removal keeps the order of the others.
    const bool belongs = m_Visible && GetEnabled() && active;
    if (belongs == m_InActiveList)
        return;
    if (belongs)
        g_ActiveList.push_back(this);
    else
        g_ActiveList.erase(std::remove(g_ActiveList.begin(), g_ActiveList.end(), this), g_ActiveList.end());
    m_InActiveList = belongs;
}

void SkinnedMeshRenderer::BecameVisible()
{
    // Set before the membership update below, which reads it.
    m_Visible = true;
    // The bounds of these renderers depend on bones that can move while the renderer's own
    // transform stays still, so they are marked stale on coming into view.
    if (m_UpdateWhenOffscreen || !m_RootBone.IsNull())
        SetTransformDirty();
    UpdateActiveListMembership(IsActive());
    m_SkinBeforeDraw = true;
    Renderer::BecameVisible();
}

void SkinnedMeshRenderer::BecameInvisible()
{
    m_Visible = false;
    UpdateActiveListMembership(IsActive());
    Renderer::BecameInvisible();
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    // The bounds follow the bones every frame for these.
    if (GetEnabled() && IsActive() && (m_UpdateWhenOffscreen || !m_RootBone.IsNull()))
    {
        SetInUpdateList(true);
        TransformChanged();
    }
    UpdateActiveListMembership(IsActive());
    Renderer::UpdateRenderer();
}

void SkinnedMeshRenderer::OnDidModifyMeshDelete(MessageData&)
{
    // The mesh is going away, so the link is cut without RemoveMeshUser. With the pointer null,
    // neither RefreshMeshLink nor the destructor will call into the deleted mesh.
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
}

void SkinnedMeshRenderer::OnDidModifyMesh(MessageData&)
{
    m_SourceDirty = true;
}

// Bone matrices.

Object* SkinnedMeshRenderer::FindAnimator()
{
    // The nearest animator wins: the search starts at the renderer's own object and climbs through
    // the parents.
    for (Transform* transform = &GetTransformForRendering(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* gameObject = transform->GetGameObjectPtr();
        if (Component* animator = gameObject != nullptr ? gameObject->FindComponentDerivedFrom(kAnimatorClassID) : nullptr)
            return animator;
    }
    return nullptr;
}

void SkinnedMeshRenderer::DropAnimatorBones()
{
    // Function and user pointer have to be the same pair that BindAnimatorBones registered.
    // Clearing the indices makes the next bind map the bones afresh.
    if (m_BoneAnimator != nullptr)
        m_BoneAnimator->RemoveEventCallback(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    m_BoneAnimator = nullptr;
    m_AnimatorBoneIndices.clear();
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* user, Object*, int event)
{
    // A rebind (or a new avatar) may change the skeleton: map again.
    if (event == kAnimatorClearedEvent || event == kWillDestroyEvent)
        static_cast<SkinnedMeshRenderer*>(user)->DropAnimatorBones();
}

// True when the mapping covers at least count bones; m_BoneAnimator is then not null, which the
// callers rely on. The mapping from bone name hashes to skeleton nodes is made once and kept until
// another animator is found or the current one reports an event.
bool SkinnedMeshRenderer::BindAnimatorBones(int count)
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || m_CachedMesh == nullptr)
        return false;
    Object* animator = FindAnimator();
    if (animator != m_BoneAnimator)
        DropAnimatorBones();
    if (animator == nullptr)
        return false;
    if (m_AnimatorBoneIndices.empty())
    {
        const dynamic_array<UInt32>& hashes = m_CachedMesh->GetBoneNameHashes();
        dynamic_array<SInt16> nodes(kMemTempAlloc);
        nodes.resize_initialized(hashes.size(), -1);
        // A failed lookup stores nothing and registers no callback, so the next call tries again.
        if (hashes.empty() ||
            !animation->PathHashesToIndices(*animator, hashes.data(), static_cast<uint32_t>(hashes.size()), nodes.data()))
            return false;
        m_AnimatorBoneIndices.resize_uninitialized(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            m_AnimatorBoneIndices[i] = static_cast<UInt16>(nodes[i]);
        m_BoneAnimator = animator;
        animator->AddEventCallback(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    }
    return static_cast<int>(m_AnimatorBoneIndices.size()) >= count;
}

bool SkinnedMeshRenderer::ComputeBoneWorldMatrices(Matrix4x4f* out, int count)
{
    // Without bone transforms the animator's skeleton gives the matrices.
    if (m_Bones.empty())
        return BindAnimatorBones(count) &&
               GetIAnimation()->CalculateSkinMatrices(*m_BoneAnimator, m_AnimatorBoneIndices.data(), count, out);
    if (static_cast<int>(m_Bones.size()) < count)
        return false;
    // One resolved bone is enough for success. If the second of 3 bones is missing, out holds
    // world, identity, world and the result is true; if none resolves, the result is false
    // although out has been written.
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        if (Transform* bone = m_Bones[static_cast<size_t>(i)].Resolve())
        {
            out[i] = bone->GetLocalToWorldMatrix();
            any = true;
        }
        else
            out[i] = Matrix4x4f::identity;
    }
    return any;
}

bool SkinnedMeshRenderer::ComputeSkinMatrices(const Matrix4x4f& rootInverse, Matrix4x4f* out, int count)
{
    // Both paths below read one bind pose per bone, so a mesh with fewer than count is refused
    // before out is touched.
    if (m_CachedMesh == nullptr || static_cast<int>(m_CachedMesh->GetBindPoses().size()) < count)
        return false;
    const Matrix4x4f* bindPoses = m_CachedMesh->GetBindPoses().data();
    // An evaluated skeleton: the animation module's skin job does it all.
    if (m_Bones.empty() && BindAnimatorBones(count))
        if (const void* pose = GetIAnimation()->GetGlobalSpaceSkeletonPose(*m_BoneAnimator))
        {
            AnimatorSkinMatricesJobData job;
            job.pose = pose;
            job.boneIndices = m_AnimatorBoneIndices.data();
            job.rootMatrix = rootInverse;
            job.boneCount = count;
            job.bindPoses = bindPoses;
            job.output = out;
            // The job gets the root matrix and the bind poses and writes straight to out, so its
            // result must not go through the loop below as well.
            GetIAnimation()->GetCalculateAnimatorSkinMatricesFunc()(&job);
            return true;
        }
    // Reached with bone transforms, or when the animator has no evaluated pose to offer; in that
    // case its skeleton is still asked for world matrices.
    if (!ComputeBoneWorldMatrices(out, count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        // Read from right to left, the product takes a vertex from mesh space to bone space, to
        // world space and then to root space. The temporary is needed because out[i] is both an
        // input and the destination.
        Matrix4x4f relative;
        MultiplyMatrix4x4NEON(rootInverse, out[i], relative);
        MultiplyMatrix4x4NEON(relative, bindPoses[i], out[i]);
    }
    return true;
}

bool SkinnedMeshRenderer::ComputeBoneMatricesRelative(const Matrix4x4f& rootInverse, Matrix4x4f* out, int count)
{
    if (!ComputeBoneWorldMatrices(out, count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        // Copied first, because the product is written over it.
        const Matrix4x4f world = out[i];
        MultiplyMatrix4x4NEON(rootInverse, world, out[i]);
    }
    return true;
}

// Box i is in the space of bone i, so the matrices have to come without bind poses. The union
// lands in the space they lead to: world space for world matrices, root space for relative ones.
bool SkinnedMeshRenderer::UnionBoneBounds(const Matrix4x4f* boneMatrices, int count, MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const dynamic_array<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBonesBounds();
    // A skin that refers to bone 5 needs a count of at least 6; with fewer matrices, part of the
    // mesh would be missing from the box.
    if (m_CachedMesh->GetMaxBoneIndex() >= count || static_cast<int>(boxes.size()) < count)
        return false;
    out = MinMaxAABB();
    for (int i = 0; i < count; ++i)
    {
        const MinMaxAABB& box = boxes[static_cast<size_t>(i)];
        // An invalid box has no extent to contribute. If every box is skipped the result is still
        // true, which is why the callers also test out.IsValid().
        if (!box.IsValid())
            continue;
        AABB moved;
        TransformAABBByMatrix(box.ToAABB(), boneMatrices[i], moved);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::ComputeRootSpaceBounds(const Matrix4x4f& rootInverse, AABB& out)
{
    const int count = m_CachedMesh != nullptr ? static_cast<int>(m_CachedMesh->GetBindPoses().size()) : 0;
    if (count == 0)
        return false;
    std::vector<Matrix4x4f> matrices(static_cast<size_t>(count));
    MinMaxAABB box;
    if (!ComputeBoneMatricesRelative(rootInverse, matrices.data(), count) ||
        !UnionBoneBounds(matrices.data(), count, box) || !box.IsValid())
        return false;
    out = box.ToAABB();
    return true;
}

// Bounds and matrix.

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    // Fills in the draw matrix, its scale type and both boxes. With m_UpdateWhenOffscreen the
    // bones are tried first for the boxes; otherwise, or if that fails, they come from m_AABB,
    // which is rebuilt only while dirty.
    RendererTransformInfo& info = GetWritableTransformInfo();
    Transform& root = GetRootTransform();
    Vector3f position;
    Quaternionf rotation;
    const int rootType = root.GetPositionAndRotationWithTransformType(position, rotation);
    const Matrix4x4f& full = root.GetLocalToWorldMatrix();
    const bool hasSkin = m_CachedMesh != nullptr && !m_CachedMesh->GetSkin().empty();

    int type = rootType;
    bool scaledShapes = false;
    if (m_CachedMesh != nullptr && !hasSkin && rootType != 0)
    {
        // A blend-shape-only mesh under a scale draws with the full matrix.
        scaledShapes = true;
        info.worldMatrix = full;
        float uniformScale = 1.0f;
        type = ComputeMatrixScaleType(info.worldMatrix, uniformScale, kScaleTypeEpsilon);
        // A uniform scale of 2 gives 0.5; a scale of 0 gives 1 rather than a division by zero.
        info.invScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
    }
    else
    {
        root.GetLocalToWorldMatrixNoScale(info.worldMatrix);
        // The matrix carries no scale here, so the inverse scale is 1 and only the odd-negative
        // bit of the root's type is kept.
        type = rootType & OddNegativeScale;
        info.invScale = 1.0f;
    }
    // Blended normals lose their length: the draw renormalises them.
    if (GetBonesPerVertex() != 1)
        type |= NonUniformScale;
    info.transformType = type;

    if (m_UpdateWhenOffscreen && (m_CachedMesh == nullptr || hasSkin))
    {
        const int count = m_CachedMesh != nullptr ? static_cast<int>(m_CachedMesh->GetBindPoses().size()) : 0;
        std::vector<Matrix4x4f> matrices(static_cast<size_t>(count));
        MinMaxAABB box;
        if (count > 0 && ComputeBoneWorldMatrices(matrices.data(), count) &&
            UnionBoneBounds(matrices.data(), count, box) && box.IsValid())
        {
            info.worldAABB = box.ToAABB();
            // The union is already in world space, so the local box is found by undoing the root's
            // position and rotation, but not its scale. The return leaves m_AABB and its dirty
            // flag as they were.
            InverseTransformAABBByRotation(info.worldAABB, position, rotation, info.localAABB);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        if (m_CachedMesh != nullptr && !hasSkin)
        {
            // Without a skin no bone moves the vertices, so the mesh's own bounds serve.
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        }
        else
        {
            Matrix4x4f rootInverse;
            root.GetWorldToLocalMatrixNoScale(rootInverse);
            AABB bounds;
            if (m_CachedMesh != nullptr && ComputeRootSpaceBounds(rootInverse, bounds))
            {
                m_AABB = bounds;
                m_DirtyAABB = false;
            }
            else
                // Tried again at the next update.
                m_AABB = AABB::zero;
        }
    }
    // Outside the scaled blend-shape case the root's own type decides, because type may carry the
    // NonUniformScale bit added above for blended normals. An unscaled root with four bones per
    // vertex has a nonzero type but a rootType of 0, and takes the short path.
    const int boundsType = scaledShapes ? type : rootType;
    if (boundsType != 0)
    {
        TransformAABBByMatrix(m_AABB, full, info.worldAABB);
        Matrix4x4f rootInverse;
        root.GetWorldToLocalMatrixNoScale(rootInverse);
        // The product of the scaleless inverse and the full matrix leaves just the scale: under a
        // uniform scale of 2, an extent of 1 becomes 2 in the local box.
        TransformAABBByMatrix(m_AABB, rootInverse * full, info.localAABB);
    }
    else
    {
        // Without scale the stored box already fits the draw matrix's space, and position and
        // rotation are enough to carry it to the world.
        info.localAABB = m_AABB;
        TransformAABBByRotation(m_AABB, position, rotation, info.worldAABB);
    }
}
