#pragma once
// The component the scene is seen through: the view settings saved with a
// scene, the matrices derived from them behind dirty flags, its pixel
// viewport on its target, and its entry in the render manager, which draws
// it every frame while it is enabled and its game object active.

#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/camera/projection/CameraProjection.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <memory>
#include <string>

struct MessageData;
class Cubemap;
class ImageFilters;
class Material;
struct RectInt;

/// Camera setup flags.
enum CameraSetupFlags
{
    kCameraSetupTarget = 2,
    kCameraSetupPrepareImageFilters = 4,
    kCameraSetupSecondFilterBuffer = 0x10,
};
class RenderLoop;
class Shader;
struct CullingOutput;

/// Flags of a camera render.
enum CameraRenderFlags
{
    /// Flares, render-object scripts, filters and the GUI even when the camera is disabled.
    kRenderFlagStandalone = 1,
    kRenderFlagSetTarget = 2,
    kRenderFlagPrepareImageFilters = 4,
    kRenderFlagDontRestoreState = 8,
    kRenderFlagSecondFilterBuffer = 0x10,
    /// A replacement-shader render: no pre- and post-render messages, no GUI.
    kRenderFlagExplicitShaderReplace = 0x20,
    /// The camera's queued meshes stay for another render.
    kRenderFlagKeepIntermediateRenderers = 0x40,
};

enum DepthTextureModeBits
{
    kDepthTexDepthBit = 1,
    kDepthTexDepthNormalsBit = 2,
};

/// A layer mask as files store it.
struct BitField
{
    UInt32 m_Bits = 0xFFFFFFFF;

    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Bits);
    }
};

enum TransparencySortMode
{
    kTransparencySortDefault = 0,
    kTransparencySortPerspective = 1,
    kTransparencySortOrthographic = 2,
};

enum CameraClearFlags
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepthOnly = 3,
    kCameraClearNothing = 4,
};

/// Colour buffers a camera can draw into at once.
constexpr int kMaxCameraColorBuffers = 4;

class Camera : public Behaviour
{
    REGISTER_DERIVED_CLASS(Camera, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    /// Enters the render manager's lists.
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    // Matrices, recomputed when read after a change.
    const Matrix4x4f& GetWorldToCameraMatrix();
    const Matrix4x4f& GetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix();
    Matrix4x4f GetCameraToWorldMatrix();
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCameraMatrix; }
    /// False while a custom projection (SetProjectionMatrix) is in force.
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjectionMatrix; }
    /// The projection matrix's near and far, also for a custom matrix.
    float GetProjectionNear();
    float GetProjectionFar();
    /// The projection again with another near distance (the sky is drawn
    /// with one): rebuilt from the last projection without an oblique near
    /// plane when a script set one.
    Matrix4x4f GetProjectionMatrixWithNear(float nearClip);
    /// The conversions, with the matrices and pixel viewport of now.
    const CameraProjection& GetProjection();
    /// The world distance between the left and right edges of the pixel
    /// viewport, both taken at the near clip distance.
    float GetNearPlaneWorldWidth();

    Vector3f GetPosition() const;
    /// Takes another camera's view: its transform's place and the layer
    /// too, but not its HDR setting or enabled state, and stays where it is
    /// in the render manager.
    void CopyFrom(const Camera& other);

    // Settings.
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float nearClip);
    float GetFar() const { return m_FarClip; }
    void SetFar(float farClip);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    /// The aspect of the pixel viewport again, and it follows the viewport from now on.
    void ResetAspect();
    bool IsImplicitAspect() const { return m_ImplicitAspect; }
    float GetDepth() const { return m_Depth; }
    /// Re-sorts the camera in the render manager when it is registered.
    void SetDepth(float depth);
    UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(UInt32 mask) { m_CullingMask.m_Bits = mask; }
    /// Layers that receive input events through this camera.
    UInt32 GetEventMask() const { return m_EventMask; }
    void SetEventMask(UInt32 mask) { m_EventMask = mask; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    void SetStereoSeparation(float separation) { m_StereoSeparation = separation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    void SetStereoConvergence(float convergence) { m_StereoConvergence = convergence; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    /// Pixels of what the camera draws into.
    Rectf GetCameraTargetRect(bool zeroOrigin) const;
    /// The camera's viewport in pixels of its target.
    Rectf GetScreenViewportRect(bool zeroOrigin) const;
    void SetScreenViewportRect(const Rectf& pixels);
    PPtr<RenderTexture> GetTargetTexture() const { return m_TargetTexture; }
    /// Moves the camera between the render manager's lists when registered.
    void SetTargetTexture(RenderTexture* texture);
    bool GetUseOcclusionCulling() const { return m_OcclusionCulling; }
    void SetUseOcclusionCulling(bool use) { m_OcclusionCulling = use; }
    /// 32 floats: per layer, 0 for the far plane (or no limit when spherical).
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float* distances);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    int GetClearFlags() const { return static_cast<int>(m_ClearFlags); }
    void SetClearFlags(int flags) { m_ClearFlags = static_cast<UInt32>(flags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    int GetRenderingPathSetting() const { return m_RenderingPath; }
    /// TransparencySortMode: how the transparent queue measures distance.
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }

    /// False for a viewport outside its target, bad clip planes or a degenerate projection.
    bool IsValidToRender() const;
    /// Meshes queued for this camera only.
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    /// The camera's own; lives as long as the camera.
    RenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    bool IsCulling() const { return m_IsCulling; }
    void SetIsCulling(bool culling) { m_IsCulling = culling; }

    // Device setup before drawing (target, viewport, matrices, built-in values).

    /// flags: CameraSetupFlags.
    void SetupRender(int flags);
    /// Makes this the render manager's current camera and sets it up with target and viewport.
    void SetupCurrent();
    void SetCameraShaderProps();
    /// Pixels of the drawing area in the current render target.
    Rectf GetRenderRectangle() const;
    void ClearForRenderLoop(bool colourOnly);
    /// The script-side clear: the stored colour, then the sky when it clears with it.
    void DoClear();
    static void ClearRect(int mask, const Rectf& rect, const ColorRGBAf& color);
    Material* GetSkyboxMaterial();
    void RenderSkyboxIfNeeded();
    bool GetUsesHDR() const;
    /// What GetUsesHDR said at the last camera setup.
    bool GetUsesHDRNow() const { return m_UsesHDRNow; }
    /// Warns, once at load, when the HDR setting cannot be honoured.
    void CheckHDRSupport() const;
    /// The render goes through a texture of the filter chain (pre-pass,
    /// image filters) instead of straight into its target.
    bool NeedsIntermediateTarget() const;
    /// The render lands straight in the back buffer.
    bool RendersDirectlyToBackBuffer(bool needsIntermediate) const;
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    /// Whether this render runs the pre-pass lighting path.
    bool IsPrePassPath() const { return m_RenderingPath == 2; }
    int GetTargetDisplay() const { return static_cast<int>(m_TargetDisplay); }
    /// A display the platform lacks disables the camera when it joins the render manager.
    void SetTargetDisplay(int display) { m_TargetDisplay = static_cast<UInt32>(display); }
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    /// The face a cube target is drawn into; -1 otherwise.
    int GetCurrentCubeFace() const { return m_CurrentCubeFace; }
    void SetCurrentCubeFace(int face) { m_CurrentCubeFace = face; }
    /// Surfaces drawn into when there is no render texture; null entries
    /// mean the back buffer. All from one render texture's size or all from
    /// the screen, else an error and no change; false then.
    bool SetTargetBuffers(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          RenderTexture* originatedFrom);
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceHandle GetTargetColorBuffer(int index) const { return m_TargetColorBuffers[index]; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    RenderTexture* GetTargetBuffersTexture() const { return m_TargetBuffersOriginatedFrom; }
    ImageFilters& GetImageFilters() { return *m_ImageFilters; }

    // Rendering a culled camera.

    /// The path culling and the render loops use: the setting (or the
    /// player's for -1) within what the device can draw.
    int GetRenderingPath() const;
    /// flags: CameraRenderFlags. Draws the output through the render loop.
    void Render(CullingOutput& culling, int renderFlags);
    /// Culls and renders now, outside the render manager's walk; the render
    /// state is saved and restored unless kRenderFlagDontRestoreState.
    void StandaloneRender(int renderFlags, Shader* replacement, const std::string& replacementTag);
    /// The faces of faceMask into a cube render texture; false when nothing could be rendered.
    bool RenderToCubemap(RenderTexture* target, int faceMask);
    /// The same into a cubemap texture (ARGB32 or RGB24): each face drawn
    /// into a temporary render texture of its size and read back into the
    /// face's pixels, uploaded at the end. False when nothing could be rendered.
    bool RenderToCubemapTexture(Cubemap* cubemap, int faceMask);
    /// Draws to the screen as a stereo pair, when the screen shows one and
    /// the camera has no target texture.
    bool GetStereoEnabled() const;
    /// Both eyes, each culled and drawn with the view moved sideways by half
    /// the separation and the projection skewed to meet at the convergence
    /// distance; the camera's matrices are put back afterwards.
    void RenderStereo(int renderFlags);
    void RenderDepthTextures(CullingOutput& culling);
    bool IsRendering() const { return m_IsRendering; }
    /// DepthTextureModeBits.
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    /// The shader the camera draws every object with, with its tag; null for none.
    void SetReplacementShader(Shader* shader, const std::string& tag);
    void ResetReplacementShader() { SetReplacementShader(nullptr, std::string()); }
    Shader* GetReplacementShader() const;
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }

    void OnTransformChangedMessage(MessageData& data);
    static void InitializeClass();

    template <class TransferFunction>
    void TransferSettings(TransferFunction& transfer);

private:
    void MarkProjectionDirty() { m_ProjectionDirty = m_WorldToClipDirty = true; }
    void ReRegister();
    void SetTargetBuffersInternal(RenderTexture* texture, int count, const RenderSurfaceHandle* colors,
                                  RenderSurfaceHandle depth, RenderTexture* buffersTexture);
    bool ReadsClipPlanesFromMatrix(const Matrix4x4f& projection) const;
    /// The cube renders' common part: target is the cube render texture
    /// (each face made active) or, with readBackInto, a 2D texture drawn
    /// once per face and read back into that face of the cubemap.
    bool RenderCubeFaces(RenderTexture* target, int faceMask, Cubemap* readBackInto);

    void UpdateMatrices();

    /// Holds the current matrices and does the conversions.
    CameraProjection m_Conversions;
    Matrix4x4f m_CustomWorldToCamera = Matrix4x4f::identity;
    Matrix4x4f m_CustomProjection = Matrix4x4f::identity;
    Matrix4x4f m_NonObliqueProjection = Matrix4x4f::identity;
    PPtr<RenderTexture> m_TargetTexture;
    UInt32 m_TargetDisplay = 0;
    std::unique_ptr<IntermediateRenderers> m_IntermediateRenderers;
    std::unique_ptr<ImageFilters> m_ImageFilters;
    RenderTexture* m_CurrentTargetTexture = nullptr;
    RenderSurfaceHandle m_TargetColorBuffers[kMaxCameraColorBuffers] = {};
    int m_TargetColorBufferCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer = nullptr;
    RenderTexture* m_TargetBuffersOriginatedFrom = nullptr;
    int m_CurrentCubeFace = -1;
    RenderLoop* m_RenderLoop;
    bool m_IsRendering = false;
    Vector3f m_Velocity = Vector3f(0, 0, 0);
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    int m_DepthTextureMode = 0;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    int m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    UInt32 m_ClearFlags = kCameraClearSkybox;
    ColorRGBAf m_BackGroundColor = ColorRGBAf(49.0f / 255, 77.0f / 255, 121.0f / 255, 5.0f / 255);
    Rectf m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    BitField m_CullingMask;
    UInt32 m_EventMask = 0xFFFFFFFF;
    float m_Depth = 0.0f;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int m_RenderingPath = -1;
    int m_TransparencySortMode = kTransparencySortDefault;
    float m_LayerCullDistances[32] = {};
    float m_Aspect = 1.0f;
    bool m_WorldToCameraDirty = true;
    bool m_ProjectionDirty = true;
    bool m_WorldToClipDirty = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitNonObliqueProjection = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_UsesHDRNow = false;
    bool m_IsCulling = false;
    bool m_ClearStencilAfterLightingPass = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
};

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferSettings(transfer);
}

template <class TransferFunction>
void Camera::TransferSettings(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
    TRANSFER(m_NormalizedViewPortRect);
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    TRANSFER(m_Depth);
    TRANSFER(m_CullingMask);
    TRANSFER(m_RenderingPath);
    TRANSFER(m_TargetTexture);
    TRANSFER(m_TargetDisplay);
    TRANSFER(m_HDR);
    TRANSFER(m_OcclusionCulling);
    transfer.Align();
    TRANSFER(m_StereoConvergence);
    TRANSFER(m_StereoSeparation);
}

void RegisterClass_Camera();

/// Draws a camera's screen-space GUI after its image filters (not in
/// replacement-shader renders); the GUI module installs it, null draws none.
using CameraGUIRenderer = void (*)(Camera& camera);
void SetCameraGUIRenderer(CameraGUIRenderer renderer);

/// Depth (when asked) cleared, then the camera's sky drawn; nothing without a camera or a sky.
void ClearWithSkybox(bool clearDepth, Camera* camera);
