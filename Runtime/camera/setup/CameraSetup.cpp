// The camera's side of the device setup: where a render goes (the image
// filter chain's texture, the camera's target texture or its surfaces, the
// back buffer), the viewport, the matrices and the built-in shader values
// that depend on the camera, and the camera's clears.

#include "Runtime/camera/component/Camera.h"

#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/renderstate/GraphicsHelper.h"
#include "Runtime/textures/base/TextureServices.h"

#include <algorithm>
#include <cmath>

namespace
{
// The enumerators index both kCameraVectorNames and the cached indices, so a new value needs its
// name at the same position in that table, before the count.
enum CameraVector
{
    kCamPos,
    kProjectionParams,
    kScreenParams,
    kZBufferParams,
    kTime,
    kSinTime,
    kCosTime,
    kPiTime,
    kDeltaTime,
    kColorSpaceGrey,
    kCameraVectorCount
};

const char* const kCameraVectorNames[kCameraVectorCount] = {
    "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "_Time",
    "_SinTime",             "_CosTime",          "_PiTime",       "velto_DeltaTime", "velto_ColorSpaceGrey",
};

// The device slots of the camera's built-in values. An index of -1 marks a name that was not
// found, and the writers skip it.
struct CameraParamIndices
{
    int vectors[kCameraVectorCount];
    int worldToCamera = -1;
    int cameraToWorld = -1;
};

const CameraParamIndices& GetCameraParamIndices()
{
    // The names are looked up once, on the first call, and the result, with any -1 in it, is kept
    // for the rest of the run.
    static CameraParamIndices indices = [] {
        CameraParamIndices result;
        for (int i = 0; i < kCameraVectorCount; ++i)
        {
            result.vectors[i] = -1;
            BuiltinShaderParamNames::FindVector(kCameraVectorNames[i], &result.vectors[i]);
        }
        BuiltinShaderParamNames::FindMatrix("_WorldToCamera", &result.worldToCamera);
        BuiltinShaderParamNames::FindMatrix("_CameraToWorld", &result.cameraToWorld);
        return result;
    }();
    return indices;
}

void SetVector(BuiltinShaderParamValues& values, CameraVector which, const Vector4f& value)
{
    const int index = GetCameraParamIndices().vectors[which];
    if (index >= 0)
        values.SetVectorParam(index, value);
}

// Keeps a frame time within 0.005 to 0.2 seconds, so its reciprocal stays between 5 and 200. A
// delta of 0, as when no time service is installed, becomes 0.005 and never divides by zero.
float ClampedDelta(float delta)
{
    return std::min(std::max(delta, 0.005f), 0.2f);
}

bool DeviceMultisamples()
{
    return GetGraphicsCaps().gles.hasMultisample;
}

int QualityAntiAliasing()
{
    const CameraSetupServices& services = GetCameraSetupServices();
    return services.qualityAntiAliasing != nullptr ? services.qualityAntiAliasing() : 0;
}

// A skybox camera takes the default case and clears colour as well, unlike in DoClear, which
// leaves colour out when there is a skybox to draw.
int RenderLoopClearMask(int flags)
{
    switch (flags)
    {
    case kCameraClearDepthOnly:
        return kGfxClearDepth | kGfxClearStencil;
    case kCameraClearNothing:
        return 0;
    default:
        return kGfxClearAll;
    }
}
} // namespace

// The order of the tests decides. The pre-pass path needs a texture even without filters;
// otherwise active multisampling rules one out even when there are filters; only then does the
// filter list count.
bool Camera::NeedsIntermediateTarget() const
{
    if (IsPrePassPath())
        return true;
    if (DeviceMultisamples() && QualityAntiAliasing() > 1)
        return false;
    return !m_ImageFilters->IsEmpty();
}

// True only when nothing asks for a texture: no intermediate, no target texture, and a first
// colour buffer that is unset or the back buffer. Even then a camera that clears to a skybox or
// colour qualifies only with multisampling. Without multisampling and filters, a forward
// depth-only camera passes, while the same camera with a solid colour does not.
bool Camera::RendersDirectlyToBackBuffer(bool needsIntermediate) const
{
    const RenderSurfaceHandle first = m_TargetColorBuffers[0];
    const bool backBufferFirst = first == nullptr || first == GetGfxDevice().GetBackBufferColorSurface();
    return !needsIntermediate && m_TargetTexture.Resolve() == nullptr && backBufferFirst &&
           ((QualityAntiAliasing() >= 2 && DeviceMultisamples()) ||
            (m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor));
}

bool Camera::GetUsesHDR() const
{
    // Multisampled forward rendering has no HDR buffers; the pre-pass path resolves its own.
    return m_HDR && AreRenderTexturesUsable() && GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf] &&
           (QualityAntiAliasing() == 0 || GetRenderingPath() == kRenderPathPrePass);
}

// Only reports; the decision itself is made in GetUsesHDR. Both warnings can appear for one
// camera.
void Camera::CheckHDRSupport() const
{
    if (QualityAntiAliasing() >= 1 && GetRenderingPath() == kRenderPathForward)
        WarningStringObject("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                            "will render without HDR buffers. Disable Antialiasing in the Quality settings if you "
                            "want to use HDR.",
                            GetInstanceID());
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf])
        WarningStringObject("HDR RenderTexture format is not supported on this platform. This camera will render "
                            "without HDR buffers.",
                            GetInstanceID());
}

// Checks the whole set before storing any of it, so a false result leaves the camera's previous
// targets in place. Null surfaces are first replaced by the back buffer's, so the checks see what
// would really be bound, and a count of 0 or less is treated as 1.
bool Camera::SetTargetBuffers(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                              RenderTexture* originatedFrom)
{
    GfxDevice& device = GetGfxDevice();
    count = std::clamp(count, 1, kMaxCameraColorBuffers);
    RenderSurfaceHandle resolved[kMaxCameraColorBuffers] = {};
    for (int i = 0; i < count; ++i)
    {
        resolved[i] = colors != nullptr ? colors[i] : nullptr;
        if (resolved[i] == nullptr)
            resolved[i] = device.GetBackBufferColorSurface();
    }
    const RenderSurfaceHandle resolvedDepth = depth != nullptr ? depth : device.GetBackBufferDepthSurface();
    auto onScreen = [](RenderSurfaceHandle surface) { return surface == nullptr || surface->backBuffer; };
    const bool colorsOnScreen = onScreen(resolved[0]);
    // Comparing each buffer with the first is enough: if all agree with it, they agree with each
    // other.
    for (int i = 1; i < count; ++i)
    {
        if (onScreen(resolved[i]) != colorsOnScreen)
        {
            ErrorStringObject("You're trying to mix color buffers from RenderTexture and from screen.", GetInstanceID());
            return false;
        }
    }
    if (onScreen(resolvedDepth) != colorsOnScreen)
    {
        ErrorStringObject("You're trying to mix color and depth buffers from RenderTexture and from screen.",
                          GetInstanceID());
        return false;
    }
    // A null surface counts as 0 x 0 here. Depth has to match as well: 256 x 256 colour with 256 x
    // 128 depth is refused.
    auto sameSize = [](RenderSurfaceHandle a, RenderSurfaceHandle b) {
        const int aw = a != nullptr ? a->width : 0, ah = a != nullptr ? a->height : 0;
        const int bw = b != nullptr ? b->width : 0, bh = b != nullptr ? b->height : 0;
        return aw == bw && ah == bh;
    };
    for (int i = 1; i < count; ++i)
    {
        if (!sameSize(resolved[0], resolved[i]))
        {
            ErrorStringObject("Camera.SetTargetBuffers can only accept RenderBuffers with same size.", GetInstanceID());
            return false;
        }
    }
    if (!sameSize(resolved[0], resolvedDepth))
    {
        ErrorStringObject("Camera.SetTargetBuffers can only accept RenderBuffers with same size.", GetInstanceID());
        return false;
    }
    SetTargetBuffersInternal(nullptr, count, resolved, resolvedDepth, originatedFrom);
    return true;
}

// Chooses the texture to render into, binds it with its viewport when the flags ask for it, then
// loads the matrices and the shader values derived from them. The choice is left in
// m_CurrentTargetTexture, which GetRenderRectangle and the later clears read, so this has to run
// before them.
void Camera::SetupRender(int flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    const bool hdr = GetUsesHDR();
    // Kept so that the rest of this render sees the same answer the image filters are prepared
    // with.
    m_UsesHDRNow = hdr;
    const bool prePass = IsPrePassPath();
    const bool multisampling = DeviceMultisamples();
    RenderTexture* target = m_TargetTexture.Resolve();

    const bool needsIntermediate = NeedsIntermediateTarget();
    // The target's own sample count matters only when the device multisamples and the path is not
    // pre-pass; otherwise the filters are prepared with 1.
    const int targetAntiAliasing = target != nullptr && multisampling && !prePass ? target->GetAntiAliasing() : 1;

    // Comes before the chain's textures are asked for below.
    if (flags & kCameraSetupPrepareImageFilters)
        m_ImageFilters->PrepareImageFilters(needsIntermediate, hdr, targetAntiAliasing);

    const bool straightToBackBuffer = RendersDirectlyToBackBuffer(needsIntermediate);

    // Cleared first, so a camera going straight to the back buffer, which has no target texture
    // either, still holds null further down and binds its surfaces there.
    m_CurrentTargetTexture = nullptr;
    if (!straightToBackBuffer)
    {
        RenderTexture* chainSource = m_ImageFilters->GetTextureA();
        // The second buffer may become the target, but the old contents are always copied into the
        // first.
        m_CurrentTargetTexture =
            (flags & kCameraSetupSecondFilterBuffer) ? m_ImageFilters->GetTextureB() : chainSource;
        // Depth-only and no-clear cameras draw over what their target held.
        if (chainSource != nullptr && target != nullptr &&
            (m_ClearFlags == kCameraClearDepthOnly || m_ClearFlags == kCameraClearNothing))
            BlitTexture(target, chainSource);
    }
    if (m_CurrentTargetTexture == nullptr)
        m_CurrentTargetTexture = target;

    // Reported to the manager in the engine's own orientation, even when no target is bound; only
    // the copy given to the device is flipped.
    const RectInt viewportRect = RoundRectToRectInt(GetScreenViewportRect(false));
    const int currentViewport[4] = {viewportRect.x, viewportRect.y, viewportRect.width, viewportRect.height};
    manager.SetCurrentViewport(currentViewport);

    if (flags & kCameraSetupTarget)
    {
        if (m_CurrentTargetTexture != nullptr && !m_CurrentTargetTexture->IsCreated())
        {
            // A texture that cannot be made leaves this render on the screen.
            if (!AreRenderTexturesUsable() || !m_CurrentTargetTexture->Create())
                m_CurrentTargetTexture = nullptr;
        }
        if (m_CurrentTargetTexture != nullptr)
        {
            RenderSurfaceHandle color = m_CurrentTargetTexture->GetColorSurface();
            // Only a cube texture has a face to select; -1 stands for none.
            const int face = m_CurrentTargetTexture->GetDimension() == kTextureDimensionCube ? m_CurrentCubeFace : -1;
            RenderTexture::SetActiveBuffers(1, &color, m_CurrentTargetTexture->GetDepthSurface(),
                                            m_CurrentTargetTexture, 0, face, 0);
        }
        else
        {
            // With surfaces set by SetTargetBuffers, the texture they came from becomes the
            // current one, so that GetRenderRectangle below returns its full size. It is null for
            // plain back-buffer rendering.
            m_CurrentTargetTexture = m_TargetBuffersOriginatedFrom;
            RenderSurfaceHandle colors[8];
            for (int i = 0; i < m_TargetColorBufferCount; ++i)
                colors[i] = m_TargetColorBuffers[i] != nullptr ? m_TargetColorBuffers[i]
                                                               : device.GetBackBufferColorSurface();
            RenderSurfaceHandle depth =
                m_TargetDepthBuffer != nullptr ? m_TargetDepthBuffer : device.GetBackBufferDepthSurface();
            RenderTexture::SetActiveBuffers(m_TargetColorBufferCount, colors, depth, m_TargetBuffersOriginatedFrom,
                                            0, -1, 0);
        }
        // A camera for another display leaves the device's viewport untouched here.
        if (m_TargetDisplay == 0)
        {
            // On the back buffer the camera covers its part of the screen. A texture of the filter
            // chain is filled entirely: one of 400 x 600 gets 0, 0, 400, 600 wherever the camera
            // sits on screen.
            RectInt viewport = device.GetActiveRenderColorSurface(0) == device.GetBackBufferColorSurface()
                                   ? viewportRect
                                   : RoundRectToRectInt(GetRenderRectangle());
            // The flip looks at the active render texture, so the target has to be bound by now.
            FlipRectForDevice(device, viewport);
            device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }

    // Both matrices go to the device before the shader values, because the frustum planes are
    // computed from what the device holds.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
}

void Camera::SetupCurrent()
{
    GetRenderManager().SetCurrentCamera(this);
    SetupRender(1 | kCameraSetupTarget);
}

// The camera's own viewport when it draws to the screen or its target texture, and the whole
// texture for anything else, such as a filter buffer. The answer depends on the last SetupRender.
Rectf Camera::GetRenderRectangle() const
{
    if (m_CurrentTargetTexture == nullptr || m_CurrentTargetTexture == m_TargetTexture.Resolve())
        return GetScreenViewportRect(false);
    return Rectf(0, 0, static_cast<float>(m_CurrentTargetTexture->GetDataWidth()),
                 static_cast<float>(m_CurrentTargetTexture->GetDataHeight()));
}

// Writes the built-in values that follow from the camera, the clock and the device. It expects the
// device to hold this camera's projection and view already.
void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const CameraParamIndices& indices = GetCameraParamIndices();

    // Without a game object or transform the camera counts as standing unrotated at the origin.
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity;
    SetVector(values, kCamPos, Vector4f(position, 0.0f));

    Matrix4x4f worldToCamera, cameraToWorld;
    // Both matrices are built from position and rotation alone, so the transform's scale does not
    // enter and each is the inverse of the other.
    worldToCamera.SetTRInverse(position, rotation);
    cameraToWorld.SetTR(position, rotation);
    if (indices.worldToCamera >= 0)
        values.SetMatrixParam(indices.worldToCamera, worldToCamera);
    if (indices.cameraToWorld >= 0)
        values.SetMatrixParam(indices.cameraToWorld, cameraToWorld);

    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
    {
        Matrix4x4f mirror;
        mirror.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        // The mirror is applied first, in camera space: y is negated and the result then taken to
        // world space. For an unrotated camera at the origin, (0, 1, 0) becomes (0, -1, 0).
        const Matrix4x4f reflection = cameraToWorld * mirror;
        const ShaderPropertyID reflectionID = Tintora::GetPropertyID("_Reflection");
        global->SetArray(reflectionID, 16, reflection.GetPtr());
    }

    UpdateDeviceFrustumPlanes(device);

    const CameraSetupServices& services = GetCameraSetupServices();
    const float t = static_cast<float>(services.shaderTime != nullptr ? services.shaderTime() : 0.0);
    // At t = 40 this is (2, 40, 80, 120).
    SetVector(values, kTime, Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f));
    SetVector(values, kSinTime, Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetVector(values, kCosTime, Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    const float pi = static_cast<float>(kPI);
    // The multiples of time wrapped at pi, which keeps the numbers small however long the program
    // runs: t = 10 gives about 0.575 in x.
    SetVector(values, kPiTime,
              Vector4f(std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi), std::fmod(4.0f * t, pi)));
    const float dt = ClampedDelta(services.deltaTime != nullptr ? services.deltaTime() : 0.0f);
    const float sdt = ClampedDelta(services.smoothDeltaTime != nullptr ? services.smoothDeltaTime() : 0.0f);
    SetVector(values, kDeltaTime, Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    // Tells shaders whether the projection is upside down, so they can undo it.
    const float flip = device.IsInvertProjectionMatrix() ? -1.0f : 1.0f;
    SetVector(values, kProjectionParams, Vector4f(flip, nearPlane, farPlane, 1.0f / farPlane));
    const Rectf pixels = GetScreenViewportRect(true);
    // The last two are one plus the size of a pixel: 800 x 600 gives 1.00125 and about 1.00167.
    SetVector(values, kScreenParams,
              Vector4f(pixels.width, pixels.height, 1.0f + 1.0f / pixels.width, 1.0f + 1.0f / pixels.height));
    // Terms that turn a 0..1 depth value d back into distance. 1 / (x * d + y) is the fraction of
    // the far plane: d = 1 gives 1, d = 0 gives near / far. 1 / (z * d + w) is the distance
    // itself, from near to far. The ratio is kept in double so that the subtraction from 1 does
    // not start from a rounded value.
    const double farOverNear = static_cast<double>(farPlane) / static_cast<double>(nearPlane);
    SetVector(values, kZBufferParams,
              Vector4f(static_cast<float>(1.0 - farOverNear), static_cast<float>(farOverNear),
                       static_cast<float>((1.0 - farOverNear) / farPlane), 1.0f / nearPlane));

    // Middle grey in the space shaders compute in: the sRGB curve takes 0.5 to about 0.214 in
    // linear space. Alpha stays 0.5 in both.
    const float grey = IsLinearColorSpace() ? std::pow((0.5f + 0.055f) / 1.055f, 2.4f) : 0.5f;
    SetVector(values, kColorSpaceGrey, Vector4f(grey, grey, grey, 0.5f));
}

// Limits the clear to the rect with the scissor, which is switched off again so that later draws
// are not cut. The rect is flipped like a viewport, so the target must already be bound. Depth is
// cleared to 1 and stencil to 0.
void Camera::ClearRect(int mask, const Rectf& rect, const ColorRGBAf& color)
{
    GfxDevice& device = GetGfxDevice();
    RectInt pixels = RoundRectToRectInt(rect);
    FlipRectForDevice(device, pixels);
    device.SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    Tintora::GraphicsHelper::Clear(static_cast<uint32_t>(mask), rgba, 1.0f, 0);
    device.DisableScissor();
}

void Camera::ClearForRenderLoop(bool colourOnly)
{
    int mask = RenderLoopClearMask(static_cast<int>(m_ClearFlags));
    // For a depth-only camera nothing remains after this, and the function returns without
    // touching the target.
    if (colourOnly)
        mask &= kGfxClearColor;
    if (mask == 0)
        return;
    ColorRGBAf color = m_BackGroundColor;
    if (IsLinearColorSpace())
    {
        // In linear space the clear value must be linear too. Alpha is coverage, not colour, and
        // is not converted.
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    ClearRect(mask, GetRenderRectangle(), color);
}

void Camera::DoClear()
{
    const Rectf rect = GetRenderRectangle();
    Material* skybox = GetSkyboxMaterial();
    int mask;
    switch (m_ClearFlags)
    {
    case kCameraClearNothing:
        return;
    case kCameraClearSkybox:
        // The sky drawn below covers the colour, so only depth and stencil are cleared. With no
        // sky material the background colour is cleared instead, and the skybox call at the end
        // draws nothing.
        mask = skybox != nullptr ? kGfxClearDepth | kGfxClearStencil : kGfxClearAll;
        break;
    case kCameraClearDepthOnly:
        mask = kGfxClearDepth | kGfxClearStencil;
        break;
    default:
        mask = kGfxClearAll;
        break;
    }
    ClearRect(mask, rect, m_BackGroundColor);
    RenderSkyboxIfNeeded();
}

Material* Camera::GetSkyboxMaterial()
{
    return GetCameraSkyboxMaterial(*this);
}

void Camera::RenderSkyboxIfNeeded()
{
    if (m_ClearFlags != kCameraClearSkybox)
        return;
    if (Material* material = GetSkyboxMaterial())
        RenderSkybox(material, *this);
}

// Draws the camera's sky into whatever target is bound. Nothing happens, not even the depth clear,
// without a camera or a sky material. The projection and view set here stay on the device
// afterwards.
void ClearWithSkybox(bool clearDepth, Camera* camera)
{
    if (camera == nullptr)
        return;
    Material* material = camera->GetSkyboxMaterial();
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(camera->GetProjectionMatrixWithNear(camera->GetNear()));
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    // The planes the shaders read must match the two matrices just loaded.
    UpdateDeviceFrustumPlanes(device);
    if (clearDepth)
    {
        // The colour is only a placeholder for the call: the mask has no colour bit.
        const float black[4] = {0, 0, 0, 0};
        Tintora::GraphicsHelper::Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    }
    RenderSkybox(material, *camera);
}
