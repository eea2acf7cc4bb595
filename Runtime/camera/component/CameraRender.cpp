// A culled camera drawn: its depth textures, the device setup, the pre- and
// post-render messages around the render loop, the end-of-render image
// filters, and the clean-up; renders made on demand outside the render
// manager's walk (standalone and cube-map renders), which save and restore
// the render state around them; and the two eyes of a stereo pair.

#include "Runtime/camera/component/Camera.h"

#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/DestructionDeferral.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/cubemap/Cubemap.h"

#include <cmath>

namespace
{
// Null until SetCameraGUIRenderer installs one; Render tests it each time, so a build without a
// GUI module simply draws no GUI.
CameraGUIRenderer g_GUIRenderer = nullptr;
enum
{
    kColorFormatARGB32 = 0,
};

/// What a standalone or cube-map render puts back afterwards.
struct SavedRenderState
{
    RenderTexture* target = nullptr;
    // Kept as an instance ID, not a pointer: Restore looks the camera up again, and an ID that no
    // longer resolves to one gives null, which leaves no camera current.
    int cameraID = 0;
    int viewport[4] = {};
    Matrix4x4f world, view, projection;

    void Save()
    {
        GfxDevice& device = GetGfxDevice();
        target = RenderTexture::GetActive();
        cameraID = GetRenderManager().GetCurrentCameraID();
        device.GetViewport(viewport);
        world = device.GetWorldMatrix();
        view = device.GetViewMatrix();
        projection = device.GetProjectionMatrix();
    }
    void Restore() const
    {
        GfxDevice& device = GetGfxDevice();
        RenderManager& manager = GetRenderManager();
        Camera* camera = dynamic_cast<Camera*>(DerefInstanceID(cameraID));
        manager.SetCurrentCamera(camera);
        // The setup of the earlier camera comes first because it changes device state itself. The
        // saved target, viewport and matrices are written after it, so they have the last word
        // even where they differ from what that camera would set.
        if (camera != nullptr)
            camera->SetupRender(0);
        RenderTexture::SetActive(target);
        device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        device.SetWorldMatrix(world);
        device.SetViewMatrix(view);
        device.SetProjectionMatrix(projection);
    }
};

/// Begins a frame when none is open; false when the device is then not valid
/// (the frame begun is ended again).
bool BeginFrameIfNeeded(bool& begun)
{
    GfxDevice& device = GetGfxDevice();
    // Tells the caller whether it owes an EndFrame. It is true only when the function succeeds and
    // opened the frame itself; after a failure there is nothing left to close.
    begun = false;
    if (!device.IsInsideFrame())
    {
        device.BeginFrame();
        begun = true;
    }
    if (device.IsValidState())
        return true;
    if (begun)
        device.EndFrame();
    begun = false;
    return false;
}

int SoftParticlesKeyword()
{
    // Looked up once, on first use, and kept for the life of the process. The result can be
    // kInvalidKeyword, so it has to be tested before it is enabled or disabled.
    static const int keyword = ShaderKeywords::GetOrCreate("SOFTPARTICLES_ON");
    return keyword;
}

/// Rows of each cube face's view rotation; the third row points away from
/// the viewing direction.
const float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};
} // namespace

// The fallbacks run as a chain, and their order matters: a pre-pass setting on an orthographic
// camera first becomes forward, and with shaderCaps below 20 that forward then becomes vertex lit.
// Swapping the last two tests would leave such a camera on forward.
int Camera::GetRenderingPath() const
{
    const CameraSetupServices& services = GetCameraSetupServices();
    int path = m_RenderingPath;
    if (path == -1)
        path = services.playerRenderingPath != nullptr ? services.playerRenderingPath() : kRenderPathForward;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (path == kRenderPathPrePass && (!caps.hasPrePassRenderLoop || !AreRenderTexturesUsable() || m_Orthographic))
        path = kRenderPathForward;
    if (path == kRenderPathForward && caps.shaderCaps < 20)
        path = kRenderPathVertexLit;
    return path;
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    // Held by instance ID, with 0 for none, so the camera does not own the shader;
    // GetReplacementShader resolves it on each call and gives null when the ID no longer leads to
    // a shader.
    m_ReplacementShader = shader != nullptr ? shader->GetInstanceID() : 0;
    m_ReplacementTag = tag;
}

Shader* Camera::GetReplacementShader() const
{
    return dynamic_cast<Shader*>(DerefInstanceID(m_ReplacementShader));
}

// Expects culling to have been filled for this camera with its present matrices. The early returns
// come before anything is changed: the queued meshes, the last position and the current camera all
// stay as they were.
void Camera::Render(CullingOutput& culling, int renderFlags)
{
    if (!IsValidToRender() || !culling.valid)
        return;
    // Scripts run from the messages below and could ask for this same camera again. A nested
    // render would release the depth textures and clear the queued meshes the outer one is still
    // using.
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the "
                            "camera (Camear.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return;
    }
    m_IsRendering = true;
    const CameraSetupServices& services = GetCameraSetupServices();
    const Vector3f position = GetPosition();
    const float deltaTime = services.deltaTime != nullptr ? services.deltaTime() : 0.0f;
    // Units per second since the previous render: 2 units moved in 0.02 seconds gives 100. A zero
    // delta time, or no time service, gives zero velocity instead of a division by zero.
    m_Velocity = deltaTime > 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f(0, 0, 0);
    m_LastPosition = position;

    GetRenderManager().SetCurrentCamera(this);
    // Drawn before the main setup because it makes its own textures active and runs SetupRender
    // for them; the setup that follows prepares the device for the real image.
    RenderDepthTextures(culling);
    // Render flags can be handed on as setup flags because the target, image filter and second
    // filter buffer bits have the same values (2, 4 and 0x10) in both enums. Keep the two in step
    // when changing either.
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);

    const bool scriptMessages = (renderFlags & kRenderFlagExplicitShaderReplace) == 0;
    MessageData data;
    if (scriptMessages)
        SendEngineMessage(kOnPreRender, data);
    // Takes the path stored at culling time, not the camera's setting, so a script that changes
    // the setting in the pre-render message cannot make the loop disagree with what was culled.
    DoRenderLoop(GetRenderLoop(), culling.renderingPath, culling);
    if (scriptMessages)
        SendEngineMessage(kOnPostRender, data);
    GetGfxDevice().SetNormalizationBackface(0, false);

    // Read after the post-render message, so a camera disabled by a script during this render
    // already goes without everything in this block unless the render is standalone.
    if ((renderFlags & kRenderFlagStandalone) != 0 || GetEnabled())
    {
        // The flare manager draws only for cameras with an enabled flare layer.
        if (FlareManager* flares = GetFlareManagerPtr())
            flares->RenderFlares();
        // The culling output decides here, while the GUI below goes by the render flag. A
        // replacement shader that arrives without kRenderFlagExplicitShaderReplace therefore drops
        // the render-object scripts but keeps the GUI.
        if (culling.replacementShader == nullptr)
            GetRenderManager().InvokeOnRenderObject();
        // Comes after the flares and script-drawn objects so that the filters work on them too,
        // and before the GUI so that the GUI stays unfiltered.
        GetRenderLoop().RenderImageFilters(m_TargetTexture.Resolve(), false);
        if (g_GUIRenderer != nullptr && (renderFlags & kRenderFlagExplicitShaderReplace) == 0)
            g_GUIRenderer(*this);
    }
    // Setup and filters may have pointed this at a texture of the filter chain; it goes back to
    // the camera's own target, null when there is none.
    m_CurrentTargetTexture = m_TargetTexture.Resolve();
    m_IsRendering = false;

    // Queued meshes last for one render; without the clear they would pile up and be drawn again
    // by the next one.
    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
        GetIntermediateRenderers().Clear(0);
    GetRenderLoop().ReleaseTempTextures();
    RenderBufferManager& pool = GetRenderBufferManager();
    // Held until the loop and the filters are done, since both may sample them. Once released, the
    // pool may hand the textures to someone else, and the null slot keeps RenderDepthTextures from
    // releasing them a second time.
    for (RenderTexture** slot : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*slot != nullptr)
            pool.ReleaseTempBuffer(*slot);
        *slot = nullptr;
    }
}

void Camera::RenderDepthTextures(CullingOutput& culling)
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    const int softKeyword = SoftParticlesKeyword();
    // The keyword is global, so it may still be on from another camera. It is switched off first
    // and enabled again only where this camera will have a depth texture to read.
    if (softKeyword != ShaderKeywords::kInvalidKeyword)
        keywords.Disable(softKeyword);
    int mode = m_DepthTextureMode;
    const int path = culling.renderingPath;
    const CameraSetupServices& services = GetCameraSetupServices();
    const bool soft = services.qualitySoftParticles != nullptr && services.qualitySoftParticles();
    const bool softKeywordUsable = soft && softKeyword != ShaderKeywords::kInvalidKeyword;
    // No depth bit is needed here: on the pre-pass path the loop either makes the depth texture
    // itself or the bit is added just below.
    if (softKeywordUsable && path == kRenderPathPrePass)
        keywords.Enable(softKeyword);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // With both bits asked for (3), a loop that makes its own depth texture brings the mode to 2
    // and then 0, so nothing is drawn here; otherwise it ends at 1 and only the depth texture is
    // drawn. The change stays in the local copy, not in the camera's setting.
    if (path == kRenderPathPrePass)
    {
        // The pre-pass loop makes what it can itself.
        if (caps.prePassRenderLoopMakesDepthTexture)
            mode &= ~kDepthTexDepthBit;
        else
            mode |= kDepthTexDepthBit;
        mode &= ~kDepthTexDepthNormalsBit;
    }
    if (mode == 0 || caps.shaderCaps < 20 || !AreRenderTexturesUsable() ||
        !caps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    if (softKeywordUsable && (mode & kDepthTexDepthBit) != 0)
        keywords.Enable(softKeyword);
    if (!IsValidToRender())
        return;

    const RenderLoopStages& stages = GetRenderLoopStages();
    struct DepthTexture
    {
        int bit;
        const char* shader;
        int colorFormat;
        ColorRGBAf clear;
        // Points at the camera's member, so the texture stored through it outlives this function
        // and is found again by the release at the end of Render.
        RenderTexture** slot;
        const char* property;
    } const textures[] = {
        {kDepthTexDepthBit, "Hidden/Camera-DepthTexture", kRTFormatDepth, ColorRGBAf(1, 1, 1, 1), &m_DepthTexture,
         "_CameraDepthTexture"},
        {kDepthTexDepthNormalsBit, "Hidden/Camera-DepthNormalTexture", kColorFormatARGB32,
         ColorRGBAf(0.5f, 0.5f, 1, 1), &m_DepthNormalsTexture, "_CameraDepthNormalsTexture"},
    };
    bool rendered = false;
    for (const DepthTexture& texture : textures)
    {
        if ((mode & texture.bit) == 0)
            continue;
        Shader* shader = FindSupportedShader(texture.shader);
        // Only this texture is skipped; the other one can still be drawn.
        if (shader == nullptr || stages.renderNodesWithReplacement == nullptr)
            continue;
        RenderBufferManager& pool = GetRenderBufferManager();
        if (*texture.slot != nullptr)
            pool.ReleaseTempBuffer(*texture.slot);
        *texture.slot = pool.GetTempBuffer(-1, -1, kDepthFormat16, texture.colorFormat, 0, 1, 1);
        if (*texture.slot == nullptr)
            continue;
        (*texture.slot)->SetFilterMode(kTexFilterPoint);
        RenderTexture::SetActive(*texture.slot);
        GetGfxDevice().Clear(kGfxClearAll, texture.clear.GetPtr(), 1.0f, 0);
        // Zero leaves out kCameraSetupTarget: the nodes must land in the depth texture made active
        // above, not in the camera's own target.
        SetupRender(0);
        stages.renderNodesWithReplacement(culling, shader, "RenderType");
        GetGfxDevice().SetNormalizationBackface(0, false);
        // Set globally so that any shader of the main render can sample it by name; the texture
        // behind it is valid only until Render gives it back to the pool.
        Tintora::SetGlobalTexture(texture.property, *texture.slot);
        rendered = true;
    }
    const int renderer = GetGfxDevice().GetRenderer();
    if (rendered && (renderer == kGfxRendererOpenGLES20 || renderer == 10 || renderer == kGfxRendererOpenGLES30))
        RenderTexture::SetActive(m_CurrentTargetTexture);
}

// Culls anew and draws at once. When the device is not valid nothing is drawn, but the state is
// still restored. With kRenderFlagDontRestoreState this camera stays the current one afterwards.
void Camera::StandaloneRender(int renderFlags, Shader* replacement, const std::string& replacementTag)
{
    // Closed last, after the state is restored: destroying this camera then is safe.
    DestructionDeferralScope deferral;
    PrepareRenderersForRendering();
    const bool restore = (renderFlags & kRenderFlagDontRestoreState) == 0;
    SavedRenderState saved;
    if (restore)
        saved.Save();
    GetRenderManager().SetCurrentCamera(this);
    // The target may have changed size since the aspect was last worked out: from 800 by 400 to
    // 400 by 400 it goes from 2 to 1. This has to precede the cull, which depends on the
    // projection.
    if (m_ImplicitAspect)
        ResetAspect();

    CullingOutput culling;
    CullCameraCustom(*this, replacement, replacementTag, culling);
    bool begunFrame = false;
    if (!BeginFrameIfNeeded(begunFrame))
    {
        if (restore)
            saved.Restore();
        return;
    }
    // The plain 1 is kRenderFlagStandalone, so a disabled camera still gets its flares, filters
    // and GUI. A replacement shader makes it 0x21, which turns off the messages and the GUI.
    Render(culling, renderFlags | (replacement != nullptr ? kRenderFlagExplicitShaderReplace | 1 : 1));
    // Restored while the frame is still open, as it makes device calls. Only a frame begun here is
    // ended; a call made inside someone else's frame leaves that frame running.
    if (restore)
        saved.Restore();
    if (begunFrame)
        GetGfxDevice().EndFrame();
}

bool Camera::RenderToCubemap(RenderTexture* target, int faceMask)
{
    // Closed last: what the faces' scripts destroy goes after the camera is restored.
    DestructionDeferralScope deferral;
    if (target == nullptr || target->GetDimension() != kTextureDimensionCube)
    {
        ErrorStringObject("Render texture must be a cubemap", GetInstanceID());
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!AreRenderTexturesUsable() || !caps.hasRenderToCubemap || caps.buggyRenderToCubemap)
        return false;
    // Nothing to render: the camera is left as it was.
    if ((faceMask & 0x3F) == 0)
        return false;
    return RenderCubeFaces(target, faceMask, nullptr);
}

// Unlike RenderToCubemap this does not need a device that can render into cube faces, because each
// face is drawn into an ordinary 2D texture first.
bool Camera::RenderToCubemapTexture(Cubemap* cubemap, int faceMask)
{
    // Closed last: the cubemap is read back and applied before anything goes.
    DestructionDeferralScope deferral;
    if (cubemap == nullptr)
    {
        ErrorStringObject("Cubemap is null", GetInstanceID());
        return false;
    }
    const TextureFormat format = cubemap->GetTextureFormat();
    if (format != TextureFormat::ARGB32 && format != TextureFormat::RGB24)
    {
        ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24", GetInstanceID());
        return false;
    }
    if (!AreRenderTexturesUsable())
        return false;
    // As for a cube render texture: no face asked for renders nothing.
    if ((faceMask & 0x3F) == 0)
        return false;
    PrepareRenderersForRendering();
    const int size = cubemap->GetDataWidth();
    RenderBufferManager& pool = GetRenderBufferManager();
    // Exactly as large as a cubemap face, so a face is read back pixel for pixel without scaling.
    RenderTexture* temporary = pool.GetTempBuffer(size, size, kDepthFormat16, kColorFormatARGB32, 0, 0, 1);
    if (temporary == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture",
                          GetInstanceID());
        return false;
    }
    const bool rendered = RenderCubeFaces(temporary, faceMask, cubemap);
    pool.ReleaseTempBuffer(temporary);
    // One upload for all the faces together, and none after a failure, when no face was read back.
    if (rendered)
        cubemap->Apply(true, false);
    return rendered;
}

// Borrows the camera: its target, field of view, aspect, path and view are overwritten for the
// faces, and both ways out from there go through restoreCamera.
bool Camera::RenderCubeFaces(RenderTexture* target, int faceMask, Cubemap* readBackInto)
{
    SavedRenderState saved;
    saved.Save();
    GetRenderManager().SetCurrentCamera(this);
    const PPtr<RenderTexture> savedTarget = m_TargetTexture;
    const float savedFieldOfView = m_FieldOfView;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    const int savedPath = m_RenderingPath;
    m_TargetTexture = target;
    // With an aspect of 1, 90 degrees makes each view cover exactly one face: the tangent of the
    // 45 degree half angle is 1, so the edges of neighbouring faces meet without gap or overlap.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    // Asks for the resolved path, so a camera set to -1 under a pre-pass player setting is moved
    // to forward as well; savedPath later brings the -1 back.
    if (GetRenderingPath() == kRenderPathPrePass)
        m_RenderingPath = kRenderPathForward;
    // The fields above were written directly, so the cached projection must be marked stale by
    // hand or the faces would be drawn with the old one.
    MarkProjectionDirty();

    auto restoreCamera = [&] {
        m_ImplicitWorldToCameraMatrix = true;
        m_WorldToCameraDirty = true;
        m_RenderingPath = savedPath;
        m_FieldOfView = savedFieldOfView;
        m_Aspect = savedAspect;
        m_ImplicitAspect = savedImplicitAspect;
        MarkProjectionDirty();
        m_TargetTexture = savedTarget;
        m_CurrentCubeFace = -1;
        // Last, because it sets up the previously current camera again; if that is this camera,
        // the setup must read the settings put back above.
        saved.Restore();
    };
    bool begunFrame = false;
    if (!BeginFrameIfNeeded(begunFrame))
    {
        restoreCamera();
        return false;
    }

    GfxDevice& device = GetGfxDevice();
    // Read once, so all faces share one viewpoint even if a script moves the camera between them.
    const Vector3f position = GetPosition();
    // A 2D target is drawn as a whole each time; only a cube target has faces.
    if (readBackInto != nullptr)
        RenderTexture::SetActive(target);
    for (int face = 0; face < 6; ++face)
    {
        // Bit n stands for face n: a mask of 5 draws faces 0 and 2.
        if ((faceMask & (1 << face)) == 0)
            continue;
        if (readBackInto == nullptr)
        {
            m_CurrentCubeFace = face;
            RenderTexture::SetActive(target, 0, face);
        }
        // The face views are upside down compared with an upright one: face 4 has 1, -1, -1 on its
        // diagonal instead of 1, 1, -1. Mirroring one axis reverses the winding of triangles, so
        // front and back must be swapped until the last face is done.
        device.SetUserBackfaceMode(true);
        Matrix4x4f view = Matrix4x4f::identity;
        for (int row = 0; row < 3; ++row)
        {
            const float* r = kCubeFaceRows[face][row];
            for (int column = 0; column < 3; ++column)
                view.Get(row, column) = r[column];
            // Moves the camera's position to the origin of the view. On face 4 a camera at (2, 3,
            // 5) gets -2, 3 and 5, and its own position then maps to 2-2, -3+3 and -5+5, all zero.
            view.Get(row, 3) = -(r[0] * position.x + r[1] * position.y + r[2] * position.z);
        }
        SetWorldToCameraMatrix(view);
        CullingOutput culling;
        // Each face looks another way and sees other objects, so it needs its own culling.
        CullCameraCustom(*this, nullptr, std::string(), culling);
        Render(culling, kRenderFlagStandalone);
        if (readBackInto != nullptr)
        {
            // Filters may have left another texture active.
            RenderTexture::SetActive(target);
            readBackInto->ReadPixels(face, 0, 0, target->GetDataWidth(), target->GetDataHeight(), 0, 0, false, false);
        }
    }
    restoreCamera();
    device.SetUserBackfaceMode(false);
    if (begunFrame)
        device.EndFrame();
    return true;
}

bool Camera::GetStereoEnabled() const
{
    if (m_TargetTexture.Resolve() != nullptr)
        return false;
    const CameraSetupServices& services = GetCameraSetupServices();
    return services.stereoEnabled != nullptr && services.stereoEnabled();
}

void Camera::RenderStereo(int renderFlags)
{
    const float separation = m_StereoSeparation;
    const float convergence = m_StereoConvergence;
    const float nearClip = m_NearClip;
    const float tanHalfFieldOfView = std::tan(m_FieldOfView * 0.5f * kDeg2Rad);
    const float aspect = m_Aspect;
    // Copies, not references: the getters return the camera's cached matrices, which the calls
    // below overwrite.
    const Matrix4x4f savedView = GetWorldToCameraMatrix();
    const Matrix4x4f savedProjection = GetProjectionMatrix();
    // Must be read before the eyes' matrices are set, since setting a matrix makes it a custom
    // one.
    const bool implicitView = m_ImplicitWorldToCameraMatrix;
    const bool implicitProjection = m_ImplicitProjectionMatrix;

    Matrix4x4f views[2] = {savedView, savedView};
    Matrix4x4f projections[2] = {savedProjection, savedProjection};
    CullingOutput cullings[2];
    for (int eye = 0; eye < 2; ++eye)
    {
        const float side = static_cast<float>(2 * eye - 1);
        views[eye].Get(0, 3) += separation * side * 0.5f;
        // Shifts the frustum so the two eyes' images meet at the convergence distance.
        projections[eye].Get(0, 2) +=
            -(nearClip * separation * 0.5f / convergence) / (aspect * nearClip * tanHalfFieldOfView) * side;
        SetWorldToCameraMatrix(views[eye]);
        SetProjectionMatrix(projections[eye]);
        CullCamera(*this, cullings[eye]);
    }
    // A disabled camera draws neither eye, but its matrices are still put back below.
    if (GetEnabled())
    {
        GfxDevice& device = GetGfxDevice();
        for (int eye = 0; eye < 2; ++eye)
        {
            device.SetStereoTarget(eye);
            // The culling loop ended with the second eye's matrices in the camera, so each eye
            // needs its own again before it is drawn.
            SetWorldToCameraMatrix(views[eye]);
            SetProjectionMatrix(projections[eye]);
            // The right eye draws the queued meshes too.
            Render(cullings[eye], renderFlags | (eye == 0 ? kRenderFlagKeepIntermediateRenderers : 0));
        }
        // Leaves later drawing on the first target instead of the second eye's.
        device.SetStereoTarget(0);
    }
    // A view that followed the transform has to be reset, not set: writing the saved matrix back
    // would freeze it as a custom one, and the camera would stop following its object. The
    // projection is treated alike.
    if (implicitView)
        ResetWorldToCameraMatrix();
    else
        SetWorldToCameraMatrix(savedView);
    if (implicitProjection)
        ResetProjectionMatrix();
    else
        SetProjectionMatrix(savedProjection);
}

void SetCameraGUIRenderer(CameraGUIRenderer renderer)
{
    g_GUIRenderer = renderer;
}
