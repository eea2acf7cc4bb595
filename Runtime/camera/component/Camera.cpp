/*
 * Turns a camera's settings, its transform and optional custom matrices into the matrices,
 * viewport and targets that rendering uses. Setters store a value and raise dirty flags; the
 * matrix getters go through UpdateMatrices, which rebuilds m_Conversions when one of the three
 * flags is up. The implicit flags tell whether a matrix or the aspect is derived or was set by a
 * caller, and the matching Reset methods return to the derived value. JoinUpdateManager puts the
 * camera in the RenderManager's lists, and a change of depth or target takes it out and adds it
 * again.
 */
#include "Runtime/camera/component/Camera.h"

#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_CLASS_WITH_CALLBACKS(Camera, &Camera::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Camera)

namespace
{
// Works on edges and converts back to a size. (0, 0, 10, 10) and (5, -2, 10, 4) give left 5,
// bottom 0, right 10 and top 2, so (5, 0, 5, 2). Rectangles that do not meet give a width or
// height of 0, never a negative one.
Rectf IntersectRects(const Rectf& a, const Rectf& b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    return Rectf(x, y, std::max(0.0f, right - x), std::max(0.0f, top - y));
}
} // namespace

// The render loop is handed a reference to a camera still under construction, so CreateRenderLoop
// can rely on no more than the members initialized before it.
Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_IntermediateRenderers(std::make_unique<IntermediateRenderers>()),
      m_ImageFilters(std::make_unique<ImageFilters>()),
      m_RenderLoop(CreateRenderLoop(*this))
{
}

Camera::~Camera()
{
    // Runs while the camera's members are still whole. The render loop is deleted by hand here,
    // while the two unique_ptr members free themselves after the body.
    m_IntermediateRenderers->Clear(0);
    DeleteRenderLoop(m_RenderLoop);
}

// Given to the class registration macro above, so the handler belongs to the class and not to each
// camera.
void Camera::InitializeClass()
{
    RegisterMessageHandler<Camera, &Camera::OnTransformChangedMessage>(kOnTransformChanged, kMessageParameterInt);
}

// Restores default settings only: custom matrices, the implicit flags and the render targets keep
// their state. All three dirty flags go up because the clip planes, aspect, field of view and
// orthographic switch were written without their setters.
void Camera::Reset()
{
    Behaviour::Reset();
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_BackGroundColor = ColorRGBAf(49.0f / 255, 77.0f / 255, 121.0f / 255, 5.0f / 255);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = -1;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = kTransparencySortDefault;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kCameraClearSkybox;
    m_TargetDisplay = 0;
    m_WorldToCameraDirty = m_ProjectionDirty = m_WorldToClipDirty = true;
}

// Brings settings into a usable range. The near plane is fixed first because the far plane's limit
// depends on it: a perspective near of 0.001 with far 0.005 becomes 0.01 and then 0.02.
void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    // An orthographic camera may keep a near plane of zero or below, since its projection does not
    // divide by depth.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    // A loaded depth may differ from the one the lists were sorted by.
    if ((mode & kDidLoadFromDisk) == 0 && IsAddedToManager())
        ReRegister();
    // Loading writes the fields without the setters, so nothing else has marked the matrices
    // stale.
    m_WorldToCameraDirty = m_ProjectionDirty = m_WorldToClipDirty = true;
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        CheckHDRSupport();
}

// Adds the camera to the manager and starts its motion from rest at the present position. The
// aspect is derived again, as the window may have changed while the camera was out.
void Camera::JoinUpdateManager()
{
    GetRenderManager().AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
    const CameraSetupServices& services = GetCameraSetupServices();
    // Without a display service one display is assumed: target display 0 stays, while 1 or higher
    // switches the camera off. A negative count is treated as 0 before the unsigned comparison,
    // and then no target display passes.
    const int displays = services.displayCount != nullptr ? services.displayCount() : 1;
    if (m_TargetDisplay >= static_cast<UInt32>(std::max(displays, 0)))
        SetEnabled(false);
}

void Camera::LeaveUpdateManager()
{
    // Uses the pointer getter because the manager may already have been destroyed, in which case
    // there is no list to leave.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

// Removing and adding again makes the manager place the camera by its present values. The manager
// must exist.
void Camera::ReRegister()
{
    RenderManager& manager = GetRenderManager();
    manager.RemoveCamera(this);
    manager.AddCamera(this);
}

void Camera::OnTransformChangedMessage(MessageData&)
{
    // The projection does not depend on the transform, so its flag is left alone.
    m_WorldToCameraDirty = m_WorldToClipDirty = true;
}

// Matrices.

void Camera::UpdateMatrices()
{
    if (!m_WorldToCameraDirty && !m_ProjectionDirty && !m_WorldToClipDirty)
        return;
    if (m_ImplicitWorldToCameraMatrix)
    {
        // A camera without a game object or transform looks from the origin with no rotation.
        const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
        if (transform != nullptr)
            m_Conversions.SetWorldToCameraFromTransform(transform->GetPosition(), transform->GetRotation());
        else
            m_Conversions.SetWorldToCameraFromTransform(Vector3f(0, 0, 0), Quaternionf::identity);
    }
    else
    {
        // A custom view matrix is passed along with the transform's position, which is not taken
        // from the matrix here.
        m_Conversions.SetWorldToCamera(m_CustomWorldToCamera, GetPosition());
    }
    // A custom projection takes precedence over the orthographic switch. The stored clip planes go
    // with it, so SetNear and SetFar still matter to m_Conversions.
    if (!m_ImplicitProjectionMatrix)
        m_Conversions.SetProjection(m_CustomProjection, m_NearClip, m_FarClip);
    else if (m_Orthographic)
        m_Conversions.SetOrthographic(m_OrthographicSize, m_Aspect, m_NearClip, m_FarClip);
    else
        m_Conversions.SetPerspective(m_FieldOfView, m_Aspect, m_NearClip, m_FarClip);
    m_WorldToCameraDirty = m_ProjectionDirty = m_WorldToClipDirty = false;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix()
{
    UpdateMatrices();
    return m_Conversions.GetWorldToCamera();
}

const Matrix4x4f& Camera::GetProjectionMatrix()
{
    UpdateMatrices();
    return m_Conversions.GetProjection();
}

const Matrix4x4f& Camera::GetWorldToClipMatrix()
{
    UpdateMatrices();
    return m_Conversions.GetWorldToClip();
}

Matrix4x4f Camera::GetCameraToWorldMatrix()
{
    UpdateMatrices();
    return m_Conversions.GetCameraToWorld();
}

// The pixel viewport is set on each call, not behind a dirty flag, because the window or the
// target can change size without telling the camera. The result refers to the shared
// m_Conversions, so later calls change what the caller sees.
const CameraProjection& Camera::GetProjection()
{
    UpdateMatrices();
    m_Conversions.SetPixelViewport(GetScreenViewportRect(true));
    return m_Conversions;
}

// Unprojects the two lower corners of the viewport at the near distance and measures between them,
// so the result is in world units and follows custom matrices as well.
float Camera::GetNearPlaneWorldWidth()
{
    const CameraProjection& projection = GetProjection();
    const Rectf& viewport = projection.GetPixelViewport();
    Vector3f left, right;
    projection.ScreenToWorldPoint(Vector3f(viewport.x, viewport.y, m_NearClip), left);
    projection.ScreenToWorldPoint(Vector3f(viewport.x + viewport.width, viewport.y, m_NearClip), right);
    return Magnitude(right - left);
}

// The matrix stays in force until ResetWorldToCameraMatrix. Moving the transform meanwhile still
// raises the dirty flags, but the rebuild takes this matrix again.
void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_CustomWorldToCamera = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_WorldToClipDirty = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_WorldToCameraDirty = m_WorldToClipDirty = true;
}

// Replaces the derived projection until ResetProjectionMatrix. Field of view, aspect and
// orthographic size are still stored meanwhile, but do not shape the matrix.
void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_CustomProjection = matrix;
    m_ImplicitProjectionMatrix = false;
    m_WorldToClipDirty = true;
    // Zero x and y terms in the depth row mean a near plane square to the view axis. Only such a
    // matrix is remembered as non-oblique; a tilted one leaves the earlier one, or the derived
    // settings, for GetProjectionMatrixWithNear.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_NonObliqueProjection = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

// Builds a projection with another near plane but the same far plane and opening, without touching
// the camera's state. It starts from the settings, or from the last non-oblique custom matrix if
// one is in force.
Matrix4x4f Camera::GetProjectionMatrixWithNear(float nearClip)
{
    Matrix4x4f result;
    if (m_ImplicitNonObliqueProjection)
    {
        if (m_Orthographic)
            result.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                            m_OrthographicSize, nearClip, m_FarClip);
        else
            result.SetPerspective(m_FieldOfView, m_Aspect, nearClip, m_FarClip);
        return result;
    }
    // The stored projection's frustum edges at the old near plane, scaled to the new one.
    const Matrix4x4f& p = m_NonObliqueProjection;
    const float farClip = m_FarClip;
    // Frustum edges grow in proportion to the distance. With m_NearClip 1, a (0, 0) term of 2 and
    // a new near of 0.5, the old width 2 / 2 = 1 becomes 0.5.
    const float scale = nearClip / m_NearClip;
    const float extent = 2.0f * m_NearClip;
    const float width = scale * (extent / p.Get(0, 0));
    const float height = scale * (extent / p.Get(1, 1));
    // The (0, 2) term holds the sideways shift, (right + left) / (right - left). At 0 the width
    // splits evenly: 0.5 gives right 0.25 and left -0.25.
    const float right = width * ((p.Get(0, 2) + 1) * 0.5f);
    const float left = width * ((p.Get(0, 2) + 1) * 0.5f - 1);
    const float top = height * ((p.Get(1, 2) + 1) * 0.5f);
    const float bottom = height * ((p.Get(1, 2) + 1) * 0.5f - 1);
    for (int i = 0; i < 16; ++i)
        result.m_Data[i] = 0.0f;
    // In the same example this is 2 * 0.5 / 0.5 = 2, the old term: the field of view is kept and
    // only the depth terms below change.
    result.Get(0, 0) = 2.0f * nearClip / (right - left);
    result.Get(0, 2) = (right + left) / (right - left);
    result.Get(1, 1) = 2.0f * nearClip / (top - bottom);
    result.Get(1, 2) = (top + bottom) / (top - bottom);
    result.Get(2, 2) = -(farClip + nearClip) / (farClip - nearClip);
    result.Get(2, 3) = -(2.0f * farClip * nearClip) / (farClip - nearClip);
    result.Get(3, 2) = -1.0f;
    return result;
}

// Drops the remembered non-oblique matrix too, so both ways of asking for a projection return to
// the settings.
void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = m_ImplicitNonObliqueProjection = true;
    MarkProjectionDirty();
}

// Gives the near distance actually in force. For a custom matrix it is read from the clip plane,
// row 3 plus row 2, scaled by the length of its normal. With near 1 and far 3 the sum is (0, 0,
// -3, -3), and 3 / 3 = 1.
float Camera::GetProjectionNear()
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (!ReadsClipPlanesFromMatrix(m))
        return m_NearClip;
    const Vector4f plane = m.GetRow(3) + m.GetRow(2);
    return -plane.w / Magnitude(Vector3f(plane.x, plane.y, plane.z));
}

float Camera::GetProjectionFar()
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (!ReadsClipPlanesFromMatrix(m))
        return m_FarClip;
    // The far plane is row 3 minus row 2. With near 1 and far 3 that is (0, 0, 1, 3), and 3 / 1 =
    // 3.
    const Vector4f plane = m.GetRow(3) - m.GetRow(2);
    return plane.w / Magnitude(Vector3f(plane.x, plane.y, plane.z));
}

bool Camera::ReadsClipPlanesFromMatrix(const Matrix4x4f& m) const
{
    // A sheared or rotated 3x3 part mixes the planes: the stored values stand.
    return !m_ImplicitProjectionMatrix && m.Get(0, 1) == 0 && m.Get(0, 2) == 0 && m.Get(1, 0) == 0 &&
           m.Get(1, 2) == 0 && m.Get(2, 0) == 0 && m.Get(2, 1) == 0;
}

// Falls back to the origin when there is no game object or transform, matching the view matrix in
// UpdateMatrices.
Vector3f Camera::GetPosition() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Settings.

void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    MarkProjectionDirty();
}

void Camera::SetNear(float nearClip)
{
    m_NearClip = nearClip;
    MarkProjectionDirty();
}

void Camera::SetFar(float farClip)
{
    m_FarClip = farClip;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

// Pins the aspect: with the implicit flag down, viewport changes no longer recompute it until
// ResetAspect is called.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    m_ImplicitAspect = false;
}

// Takes the aspect from the clipped viewport in pixels, so 800 by 600 gives 1.333. A viewport of
// no height gives 1 and avoids a division by zero.
void Camera::ResetAspect()
{
    const Rectf viewport = GetScreenViewportRect(true);
    m_Aspect = viewport.height != 0.0f ? viewport.width / viewport.height : 1.0f;
    MarkProjectionDirty();
    m_ImplicitAspect = true;
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // A camera outside the lists needs nothing more; JoinUpdateManager adds it with the new depth
    // already stored.
    if (IsActive() && GetEnabled() && IsAddedToManager())
        ReRegister();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

// Finds the surface drawn to, in order: the target texture, the first colour buffer unless it is
// the back buffer, then the window. Texture and buffer rectangles start at 0 in any case, so
// zeroOrigin matters only for the window. Without a manager a 128 by 128 window stands in.
Rectf Camera::GetCameraTargetRect(bool zeroOrigin) const
{
    if (const RenderTexture* texture = m_TargetTexture.Resolve())
        return Rectf(0, 0, static_cast<float>(texture->GetDataWidth()), static_cast<float>(texture->GetDataHeight()));
    if (const RenderSurfaceHandle color = m_TargetColorBuffers[0]; color != nullptr && !color->backBuffer)
        return Rectf(0, 0, static_cast<float>(color->width), static_cast<float>(color->height));
    const RenderManager* manager = GetRenderManagerPtr();
    Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 128, 128);
    if (zeroOrigin)
        window.x = window.y = 0;
    return window;
}

// Scales the normalized rectangle to the target and cuts off what hangs over. On an 800 by 600
// target at the origin, (0.5, 0.5, 1, 1) becomes (400, 300, 800, 600) and is cut to (400, 300,
// 400, 300).
Rectf Camera::GetScreenViewportRect(bool zeroOrigin) const
{
    const Rectf target = GetCameraTargetRect(zeroOrigin);
    const Rectf& n = m_NormalizedViewPortRect;
    const Rectf viewport(target.x + n.x * target.width, target.y + n.y * target.height, n.width * target.width,
                         n.height * target.height);
    return IntersectRects(viewport, target);
}

// The reverse of GetScreenViewportRect: on an 800 by 600 target, (400, 300, 400, 300) is stored as
// 0.5 in all four fields. An empty target stores an empty rectangle, which IsValidToRender
// refuses.
void Camera::SetScreenViewportRect(const Rectf& pixels)
{
    const Rectf target = GetCameraTargetRect(true);
    if (target.width > 0 && target.height > 0)
        SetNormalizedViewportRect(Rectf((pixels.x - target.x) / target.width, (pixels.y - target.y) / target.height,
                                        pixels.width / target.width, pixels.height / target.height));
    else
        SetNormalizedViewportRect(Rectf(0, 0, 0, 0));
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    // A texture target is drawn through the texture itself (its surfaces
    // change when it is recreated), so the buffers stay on the screen.
    SetTargetBuffersInternal(texture, 1, nullptr, nullptr, nullptr);
}

// Sets either a target texture or a set of surfaces, with null surfaces meaning the screen.
// Setting what is already there returns early and leaves the manager's lists alone.
void Camera::SetTargetBuffersInternal(RenderTexture* texture, int count, const RenderSurfaceHandle* colors,
                                      RenderSurfaceHandle depth, RenderTexture* buffersTexture)
{
    const PPtr<RenderTexture> target(texture);
    // A count of 0 becomes 1, so the first colour slot is always compared and stored.
    count = std::clamp(count, 1, kMaxCameraColorBuffers);
    bool unchanged = target == m_TargetTexture;
    // With a texture target the same texture is enough to count as unchanged; the buffers are
    // compared only when there is none.
    if (unchanged && texture == nullptr)
    {
        unchanged = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer &&
                    buffersTexture == m_TargetBuffersOriginatedFrom;
        for (int i = 0; unchanged && i < count; ++i)
            unchanged = (colors != nullptr ? colors[i] : nullptr) == m_TargetColorBuffers[i];
    }
    if (unchanged)
        return;
    RenderManager& manager = GetRenderManager();
    const bool wasCurrent = manager.GetCurrentCameraID() == GetInstanceID();
    m_TargetTexture = target;
    m_TargetColorBufferCount = count;
    // Slots past count are cleared, so no surface of an earlier, larger set stays referenced.
    for (int i = 0; i < kMaxCameraColorBuffers; ++i)
        m_TargetColorBuffers[i] = i < count && colors != nullptr ? colors[i] : nullptr;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersOriginatedFrom = buffersTexture;
    if (IsAddedToManager())
        ReRegister();
    // Leaving a list may have taken the current camera away: a camera that
    // draws into a texture stays current for the render that set it.
    if (wasCurrent && (texture != nullptr || buffersTexture != nullptr))
        manager.SetCurrentCamera(this);
}

// Takes over the other camera's view, settings, targets and matrix state. Fields are assigned
// directly, so copying the viewport does not recompute the aspect and the other camera's value
// stands.
void Camera::CopyFrom(const Camera& other)
{
    GameObject* gameObject = GetGameObjectPtr();
    const GameObject* otherObject = other.GetGameObjectPtr();
    if (gameObject != nullptr && otherObject != nullptr)
    {
        Transform* transform = gameObject->GetTransformPtr();
        const Transform* otherTransform = const_cast<GameObject*>(otherObject)->GetTransformPtr();
        if (transform != nullptr && otherTransform != nullptr)
        {
            // Scale is copied as a local value but position and rotation as world values, so the
            // camera ends at the same place under a different parent.
            transform->SetLocalScale(otherTransform->GetLocalScale());
            transform->SetPositionAndRotation(otherTransform->GetPosition(), NormalizeOrIdentity(otherTransform->GetRotation()));
        }
        gameObject->SetLayer(static_cast<int>(otherObject->GetLayer()));
    }
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    m_CustomWorldToCamera = other.m_CustomWorldToCamera;
    m_CustomProjection = other.m_CustomProjection;
    m_NonObliqueProjection = other.m_NonObliqueProjection;
    // The flags are only provisional: the test at the end makes sure at least one is up, which is
    // enough for a full rebuild.
    m_WorldToCameraDirty = other.m_WorldToCameraDirty;
    m_ProjectionDirty = other.m_ProjectionDirty;
    m_WorldToClipDirty = other.m_WorldToClipDirty;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitProjectionMatrix = other.m_ImplicitProjectionMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    m_TargetColorBufferCount = other.m_TargetColorBufferCount;
    // Copies the full array, including the slots past the count, which SetTargetBuffersInternal
    // keeps null.
    std::copy(std::begin(other.m_TargetColorBuffers), std::end(other.m_TargetColorBuffers), m_TargetColorBuffers);
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_TargetBuffersOriginatedFrom = other.m_TargetBuffersOriginatedFrom;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ClearStencilAfterLightingPass = other.m_ClearStencilAfterLightingPass;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoConvergence = other.m_StereoConvergence;
    m_TargetDisplay = other.m_TargetDisplay;
    m_RenderingPath = other.m_RenderingPath;
    std::memcpy(m_LayerCullDistances, other.m_LayerCullDistances, sizeof(m_LayerCullDistances));
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_OcclusionCulling = other.m_OcclusionCulling;
    // The cached matrices belong to the other camera's state: rebuild ours from it.
    if (!m_WorldToCameraDirty && !m_ProjectionDirty && !m_WorldToClipDirty)
        m_WorldToClipDirty = true;
}

void Camera::SetLayerCullDistances(const float* distances)
{
    // Reads the size of the whole member array, so distances must hold one float for each of its
    // elements.
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
}

// Tells whether the settings can give a picture, by the stored values even when a custom
// projection is in force.
bool Camera::IsValidToRender() const
{
    const Rectf& n = m_NormalizedViewPortRect;
    if (n.width <= 1e-5f || n.height <= 1e-5f)
        return false;
    // Refuses a rectangle wholly off the target; touching the edge counts as off, so x = -0.5 with
    // width 0.5 fails.
    if (n.x >= 1 || n.x + n.width <= 0 || n.y >= 1 || n.y + n.height <= 0)
        return false;
    // Equal planes are refused too, since the projection divides by far minus near.
    if (m_NearClip >= m_FarClip)
        return false;
    // Only the magnitude of the size counts, so a negative one passes. A perspective camera must
    // also have its near plane in front of the eye.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0 && std::fabs(m_FieldOfView) >= 1e-6f;
}
