/*
 * Ties a particle system's renderer to its system, its bounds and its meshes. Visibility changes
 * are passed on to the system of the same game object, which may cull itself or catch up in
 * answer. The local box handed in by SetLocalAABBFromParticles is moved by the rendering transform
 * into the world box. The serialized mesh slots are resolved into a packed cache on awake, where
 * the renderer registers as a user of each cached mesh, and a message takes deleted meshes out
 * again. Counting and combining bounds walk the drawn systems through VisitDrawnSystems.
 */
#include "Runtime/particles/render/ParticleSystemRenderer.h"

#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/particles/render/DrawnSystems.h"

#include <algorithm>
#include <cfloat>
#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleSystemRenderer, &ParticleSystemRenderer::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

namespace
{
/// The box moved by a rotation and translation: the rotation's absolute
/// values take the extents.
AABB RotateTranslate(const AABB& box, const Matrix4x4f& matrix)
{
    const Vector3f& e = box.GetExtent();
    Vector3f extent;
    for (int row = 0; row < 3; ++row)
    {
        // Extents are half sizes, so signs are dropped and the result still encloses the turned
        // box. Turned 90 degrees about z, (2, 1, 1) becomes (1, 2, 1); turned 45 degrees, (1, 1,
        // 1) grows to about (1.41, 1.41, 1).
        extent[row] = std::fabs(matrix.Get(row, 0)) * e.x + std::fabs(matrix.Get(row, 1)) * e.y +
                      std::fabs(matrix.Get(row, 2)) * e.z;
    }
    return AABB(matrix.MultiplyPoint3(box.GetCenter()), extent);
}

Matrix4x4f RotationTranslation(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}
} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode), m_RenderMode(kParticleRenderBillboard),
      m_SortMode(kParticleSortNone), m_MaxParticleSize(0.5f), m_CameraVelocityScale(0.0f), m_VelocityScale(0.0f),
      m_LengthScale(2.0f), m_SortingFudge(0.0f), m_NormalDirection(1.0f),
      m_LocalAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f))
{
    // Null must be in place before the first ForgetCachedMeshes, which takes any other value for a
    // registered mesh.
    std::fill(m_CachedMeshes, m_CachedMeshes + kMaxMeshes, nullptr);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    ForgetCachedMeshes();
}

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageHandler<ParticleSystemRenderer, &ParticleSystemRenderer::OnDidModifyMeshDelete>(
        kOnDidModifyMeshDelete, ClassID(Mesh));
}

void ParticleSystemRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    // SetMeshSlot only stores a reference, so a changed slot reaches the cache at the next
    // CacheMeshes.
    CacheMeshes();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // NaN fails the comparison and becomes 0, as a negative size does.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    // NaN ends at 1 here: it is not below 0, and std::min returns its first argument when the
    // comparison fails.
    m_NormalDirection = m_NormalDirection < 0.0f ? 0.0f : std::min(1.0f, m_NormalDirection);
}

void ParticleSystemRenderer::ResetToDefaults()
{
    Renderer::ResetToDefaults();
    // The same values as in the constructor, so a changed default belongs in both places. The mesh
    // slots and the local box are left as they are.
    m_RenderMode = kParticleRenderBillboard;
    m_SortMode = kParticleSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentExact<ParticleSystem>() : nullptr;
}

void ParticleSystemRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    // Uncull may simulate the whole unseen time within this call.
    if (ParticleSystem* system = GetParticleSystem())
        system->Uncull();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameInvisible();
}

void ParticleSystemRenderer::UpdateRenderer()
{
    // Renderable exactly while there is a system to draw.
    if (GetParticleSystem() != nullptr)
    {
        if (!IsRenderable())
            SetRenderable(true);
        // Marked on each update with a system, because the particles can move while the transform
        // rests.
        SetDirtyInScene();
    }
    else if (IsRenderable())
        SetRenderable(false);
    Renderer::UpdateRenderer();
}

void ParticleSystemRenderer::SetLocalAABBFromParticles(const AABB& aabb)
{
    m_LocalAABB = aabb;
    SetDirtyInScene();
}

AABB ParticleSystemRenderer::GetWorldAABB()
{
    return RotateTranslate(m_LocalAABB, RotationTranslation(GetTransformForRendering()));
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    // Writes the local box alone; the matrix and world box change in UpdateTransformInfo.
    GetWritableTransformInfo().localAABB = m_LocalAABB;
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    // The particles carry no scale: quads are built in view space and mesh
    // particles in simulation space, so the bounds move by position and
    // rotation only.
    RendererTransformInfo& info = GetWritableTransformInfo();
    info.worldMatrix = RotationTranslation(GetTransformForRendering());
    info.transformType = 0;
    info.invScale = 1.0f;
    info.localAABB = m_LocalAABB;
    // Reads back the matrix stored above, so it has to come after that assignment.
    info.worldAABB = RotateTranslate(m_LocalAABB, info.worldMatrix);
}

// ---- The systems drawn ----

size_t ParticleSystemRenderer::GetTotalParticleCount() const
{
    size_t total = 0;
    // Particles still in the staging arrays are not counted.
    VisitDrawnSystems(*this, [&](ParticleSystem& system, bool) { total += system.GetParticles().array_size(); });
    return total;
}

AABB ParticleSystemRenderer::CombineBounds() const
{
    // An inverted box to start from: if no system is visited, minimum stays above maximum and the
    // test at the end returns the empty box.
    Vector3f minimum(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3f maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    Vector3f position;
    Quaternionf rotation;
    const_cast<ParticleSystemRenderer*>(this)->GetTransformForRendering().GetPositionAndRotation(position, rotation);
    Matrix4x4f worldToRenderer;
    worldToRenderer.SetTRInverse(position, rotation);
    VisitDrawnSystems(*this, [&](ParticleSystem& system, bool isRoot) {
        const ParticleSystemState& state = system.GetState();
        AABB box((state.minBounds + state.maxBounds) * 0.5f, (state.maxBounds - state.minBounds) * 0.5f);
        // Into the renderer's space: a world-space box directly, a child's
        // local box through its own transform.
        if (!system.GetReadOnlyState().moveWithTransform)
            box = RotateTranslate(box, worldToRenderer);
        else if (!isRoot)
        {
            const Transform* transform = system.GetGameObject().GetTransformPtr();
            // The product applies from right to left: the child's local space to the world, then
            // the world to the renderer. The root's local box needs neither step.
            if (transform != nullptr)
                box = RotateTranslate(box, worldToRenderer * RotationTranslation(*transform));
        }
        const Vector3f low = box.GetCenter() - box.GetExtent();
        const Vector3f high = box.GetCenter() + box.GetExtent();
        minimum = isRoot ? low : Min(minimum, low);
        maximum = isRoot ? high : Max(maximum, high);
    });
    // Testing x is enough for the untouched limits, since all three axes are set together. The
    // negated form sends a NaN to the empty box too.
    if (!(minimum.x <= maximum.x))
        return AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

void ParticleSystemRenderer::SetUsesAxisOfRotationRec() const
{
    VisitDrawnSystems(*this, [](ParticleSystem& system, bool) {
        system.GetParticles().SetUsesAxisOfRotation();
        system.GetStagingParticles().SetUsesAxisOfRotation();
    });
}

// ---- Meshes for mesh particles ----

void ParticleSystemRenderer::ForgetCachedMeshes()
{
    for (int slot = 0; slot < kMaxMeshes; ++slot)
    {
        if (m_CachedMeshes[slot] != nullptr)
            m_CachedMeshes[slot]->RemoveMeshUser(*this);
        m_CachedMeshes[slot] = nullptr;
        m_CachedMeshIndices[slot].clear();
    }
}

void ParticleSystemRenderer::CacheMeshes()
{
    // Dropping the old entries first pairs each AddMeshUser with a RemoveMeshUser when the cache
    // is built again.
    ForgetCachedMeshes();
    int slot = 0;
    std::vector<int> triangles;
    for (int i = 0; i < kMaxMeshes; ++i)
    {
        Mesh* mesh = m_Meshes[i].Resolve();
        // A skipped mesh does not advance slot: with only the second and fourth references usable,
        // they land in cache slots 0 and 1.
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        const int topology = mesh->GetSubMesh(0).topology;
        triangles.clear();
        // A mesh of another topology still takes a cache slot, but with an empty index list.
        if (topology == kPrimitiveTopologyTriangles || topology == kPrimitiveTopologyTriangleStrip)
            mesh->GetTrianglesOfSubMesh(triangles, 0);
        dynamic_array<UInt16>& indices = m_CachedMeshIndices[slot];
        indices.resize_uninitialized(triangles.size());
        for (size_t k = 0; k < triangles.size(); ++k)
            indices[k] = static_cast<UInt16>(triangles[k]);
        m_CachedMeshes[slot++] = mesh;
        mesh->AddMeshUser(*this);
    }
}

void ParticleSystemRenderer::OnDidModifyMeshDelete(MessageData& data)
{
    Mesh* deleted = data.GetPointer<Mesh>();
    int kept = 0;
    for (int slot = 0; slot < kMaxMeshes; ++slot)
    {
        Mesh* mesh = m_CachedMeshes[slot];
        // Emptied before the write to kept below, which is never beyond slot. With A, B, C cached
        // and B deleted, C moves from slot 2 to slot 1 and slot 2 stays null.
        m_CachedMeshes[slot] = nullptr;
        if (mesh == nullptr || mesh == deleted)
        {
            m_CachedMeshIndices[slot].clear();
            continue;
        }
        // The remaining meshes close up to the front, where the draw looks.
        if (kept != slot)
            m_CachedMeshIndices[kept].swap(m_CachedMeshIndices[slot]);
        m_CachedMeshes[kept++] = mesh;
    }
    if (deleted != nullptr)
        deleted->RemoveMeshUser(*this);
}
