/*
 * Draws a projector by rendering the visible objects it reaches a second time with its own
 * material. Joining registers it with the render manager under a queue derived from that material,
 * and the manager holds a plain pointer until it leaves. When rendered, it computes its matrices
 * from transform and settings, rejects renderers by layer and frustum, and passes the rest through
 * each material pass with the matrices set as builtin shader parameters. CheckConsistency keeps
 * the settings in a range where the frustum does not collapse.
 */
#include "Runtime/camera/projector/Projector.h"

#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"

#include <cmath>

IMPLEMENT_CLASS_WITH_CALLBACKS(Projector, &Projector::PostInitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Projector)

namespace
{
constexpr int kGeometryQueue = 2000;
// After all opaque geometry.
constexpr int kAfterOpaqueQueue = 2501;
// Smallest gap kept between near and far, whose difference ComputeMatrices divides by.
constexpr float kMinimumDepthRange = 0.01f;
constexpr float kMinimumSize = 1e-8f;

struct ProjectorMatrixIndices
{
    int projector = -1;
    int distance = -1;
    int clip = -1;
};

// The names are looked up once, on the first call. An index still at -1 makes RenderRenderable
// skip that matrix.
const ProjectorMatrixIndices& MatrixIndices()
{
    static const ProjectorMatrixIndices indices = [] {
        ProjectorMatrixIndices found;
        BuiltinShaderParamNames::FindMatrix("_Projector", &found.projector);
        BuiltinShaderParamNames::FindMatrix("_ProjectorDistance", &found.distance);
        BuiltinShaderParamNames::FindMatrix("_ProjectorClip", &found.clip);
        return found;
    }();
    return indices;
}

// Keeps the sign, so a negative aspect still mirrors the image: -1e-10 becomes -1e-8. Zero becomes
// +1e-8, and so does NaN, because both comparisons fail for it.
float AwayFromZero(float value)
{
    if (std::fabs(value) >= kMinimumSize)
        return value;
    return value < 0.0f ? -kMinimumSize : kMinimumSize;
}

Matrix4x4f Scaled(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translated(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Identity with the first row (0, 0, 1, 0): x out is z in.
Matrix4x4f DepthToX()
{
    // Only the x row changes: (3, 4, 7) becomes (7, 4, 7). A shader can then use x of the result
    // as a depth coordinate.
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = 0.0f;
    m.Get(0, 2) = 1.0f;
    return m;
}

// A slot with no material, shader or runtime shader counts as accepting projectors; only an
// explicit flag on the shader opts out.
bool SlotIgnoresProjectors(const RendererSceneClient& renderer, int slot)
{
    const Material* material = renderer.GetRenderMaterial(slot);
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Tintora::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->ignoreProjector;
}
} // namespace

Projector::~Projector()
{
    // The render manager holds a raw pointer to this object, which must not outlive it.
    LeaveUpdateManager();
}

void Projector::PostInitializeClass()
{
    // Data saved under the first name is read into the field with the second.
    AddAllowedFieldRename("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    AddAllowedFieldRename("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

void Projector::Reset()
{
    Behaviour::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_Orthographic)
    {
        // Orthographic planes may be negative or reversed, so only the gap is enforced and the
        // side far lies on is kept. Near 5 with far 5.001 gives far 5.01; with far 4.995 it gives
        // 4.99.
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < kMinimumDepthRange)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - kMinimumDepthRange
                                                              : m_NearClipPlane + kMinimumDepthRange;
    }
    else
    {
        // Perspective needs near above zero and far beyond it. Near is fixed first because far is
        // measured from it: 0 and 0 become 0.01 and 0.02.
        if (m_NearClipPlane < kMinimumDepthRange)
            m_NearClipPlane = kMinimumDepthRange;
        if (m_FarClipPlane < m_NearClipPlane + kMinimumDepthRange)
            m_FarClipPlane = m_NearClipPlane + kMinimumDepthRange;
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

Material* Projector::GetMaterial() const
{
    return m_Material.Resolve();
}

int Projector::GetRenderQueue() const
{
    const Material* material = GetMaterial();
    if (material == nullptr)
        return kAfterOpaqueQueue;
    const int queue = material->GetActualRenderQueue();
    // A projector in the plain geometry queue would mix with the objects it falls on, so 2000
    // becomes 2501. Other queues are kept, 3000 for instance.
    return queue == kGeometryQueue ? kAfterOpaqueQueue : queue;
}

// Leaving first means a repeated call moves the registration instead of adding a second one. The
// queue is read only at this moment, so a material with another queue takes effect at the next
// join.
void Projector::JoinUpdateManager()
{
    LeaveUpdateManager();
    GetRenderManager().AddRenderable(GetRenderQueue(), this);
    m_Registered = true;
}

// Does nothing when not registered, so the destructor can call it in any state. The manager is
// fetched as a pointer because it may already be gone; the flag is cleared either way.
void Projector::LeaveUpdateManager()
{
    if (!m_Registered)
        return;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveRenderable(this);
    m_Registered = false;
}

ProjectorMatrices Projector::ComputeMatrices()
{
    Matrix4x4f world;
    // Scale is left out, so scaling the object does not change the projector's reach or size.
    GetGameObject().GetTransformPtr()->GetWorldToLocalMatrixNoScale(world);
    Matrix4x4f projection;
    if (m_Orthographic)
    {
        const float halfWidth = m_OrthographicSize * m_AspectRatio;
        projection.SetOrtho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, m_NearClipPlane,
                            m_FarClipPlane);
    }
    else
    {
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    }
    // The projector looks down its +z; the projection matrices look down -z.
    const Matrix4x4f flipZ = Scaled(0.5f, 0.5f, -1.0f);
    ProjectorMatrices matrices;
    // Halving x and y ahead of the projection halves them in clip space but leaves w alone, and
    // the translation then adds half of w. After the divide, -1..1 has become 0..1: the left edge
    // gives 0, the middle 0.5, the right edge 1.
    matrices.textureProjection = Translated(0.5f, 0.5f, 0.0f) * projection * flipZ * world;
    // Depth over far, moved to x: with far 100, a point 25 units ahead gives 0.25.
    matrices.distance = DepthToX() * Scaled(1.0f / m_FarClipPlane, 1.0f / m_FarClipPlane, 1.0f / m_FarClipPlane) * world;
    const float range = 1.0f / (m_FarClipPlane - m_NearClipPlane);
    // Read from right to left: subtract near, divide by the range, move depth to x. The result is
    // 0 at the near plane and 1 at the far plane.
    matrices.clip = DepthToX() * Scaled(range, range, range) *
                    Translated(-m_NearClipPlane, -m_NearClipPlane, -m_NearClipPlane) * world;
    // Keeps the full -1..1 clip range, without the halving above, because the culling planes are
    // extracted from it.
    matrices.viewProjection = projection * Scaled(1.0f, 1.0f, -1.0f) * world;
    return matrices;
}

void Projector::RenderRenderable(const CullingOutput& culling)
{
    Material* material = GetMaterial();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    const GameObject* gameObject = GetGameObjectPtr();
    // Camera passes with a replacement shader draw no projectors.
    if (material == nullptr || culling.replacementShader != nullptr || camera == nullptr || gameObject == nullptr)
        return;
    const UInt32 layer = gameObject->GetLayer();
    // The projector's own layer must be in the camera's mask. The range is tested first because
    // shifting a 32-bit value by 32 or more is undefined.
    if (layer >= 32 || (camera->GetCullingMask() & (UInt32(1) << layer)) == 0)
        return;
    Shader* shader = material->GetShader();
    if (shader == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const ProjectorMatrices matrices = ComputeMatrices();
    Plane planes[6];
    ExtractProjectionPlanes(matrices.viewProjection, planes);
    const ProjectorMatrixIndices& indices = MatrixIndices();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const int passCount = material->GetPassCount();
    for (const VisibleRenderer& visible : culling.visibleRenderers)
    {
        RendererSceneClient& renderer = *visible.renderer;
        const int rendererLayer = renderer.GetSceneLayer();
        // A set bit leaves a layer out: bits 0x100 skip renderers in layer 8. A renderer whose
        // layer is outside 0..31 is never ignored.
        const bool ignored =
            rendererLayer >= 0 && rendererLayer < 32 && (m_IgnoreLayers.m_Bits & (UInt32(1) << rendererLayer)) != 0;
        // Tests the bounds stored by culling, so the transform refresh below is done only for
        // renderers that the projector can reach.
        if (ignored || !AABBInsideFrustum(visible.transformInfo.worldAABB, planes))
            continue;
        // Refreshes the renderer's transform data when it is marked dirty.
        const RendererTransformInfo& info = renderer.GetSceneTransformInfo();
        // The projector's matrices expect world positions. Multiplying by the object's matrix lets
        // the shader feed in object-space vertices, so this is redone for each renderer.
        if (indices.projector >= 0)
            values.SetMatrixParam(indices.projector, matrices.textureProjection * info.worldMatrix);
        if (indices.distance >= 0)
            values.SetMatrixParam(indices.distance, matrices.distance * info.worldMatrix);
        if (indices.clip >= 0)
            values.SetMatrixParam(indices.clip, matrices.clip * info.worldMatrix);
        device.SetWorldMatrixAndType(info.worldMatrix, info.transformType);
        for (int pass = 0; pass < passCount; ++pass)
        {
            // The projector's material is what gets drawn. The renderer's own materials are
            // consulted only for the opt-out, slot by slot, so one mesh can take the projection on
            // some parts and not on others.
            const ChannelAssigns* channels = material->SetPassWithShader(pass, shader, 0);
            if (channels == nullptr)
                continue;
            for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            {
                if (!SlotIgnoresProjectors(renderer, slot))
                    renderer.RenderSubset(renderer.GetSubsetIndex(slot), *channels);
            }
        }
    }
    // The loop leaves the last renderer's world matrix on the device, so what was there before is
    // put back for later drawing.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
