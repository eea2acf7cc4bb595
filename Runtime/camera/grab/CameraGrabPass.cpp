/*
 * Supplies the callbacks through which shader grab passes read the current camera and borrow,
 * fill, publish and return temporary textures. The callbacks keep no state: camera, active texture
 * and pool are looked up at each call. Textures travel as untyped handles that are cast back to
 * RenderTexture, so a handle has to come from GetTemporary. Grab and ProjectionMatrix use the
 * current camera unchecked, so HasCurrentCamera has to hold first.
 */
#include "Runtime/camera/grab/CameraGrabPass.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/shaders/passes/GrabPass.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/render/RenderTexture.h"

namespace
{
constexpr int kGrabDepthFormat = 2;

Camera* CurrentCamera()
{
    return GetRenderManager().GetCurrentCamera();
}

bool HasCurrentCamera()
{
    return CurrentCamera() != nullptr;
}

void GrabSize(int* width, int* height)
{
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        *width = active->GetDataWidth();
        *height = active->GetDataHeight();
        return;
    }
    const Rectf viewport = CurrentCamera()->GetScreenViewportRect(false);
    *width = static_cast<int>(viewport.width + 0.5f);
    *height = static_cast<int>(viewport.height + 0.5f);
}

bool CameraRendersHDR()
{
    Camera* camera = CurrentCamera();
    return camera != nullptr && camera->GetUsesHDR();
}

Tintora::GrabTextureHandle GetTemporary(int width, int height, int format)
{
    return GetRenderBufferManager().GetTempBuffer(width, height, kGrabDepthFormat, format, 0);
}

void ReleaseTemporary(Tintora::GrabTextureHandle texture)
{
    // After shutdown emptied the pool there is nothing to hand back to.
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(static_cast<RenderTexture*>(texture));
}

void Grab(Tintora::GrabTextureHandle handle)
{
    RenderTexture* texture = static_cast<RenderTexture*>(handle);
    const RectInt rect = RoundRectToRectInt(CurrentCamera()->GetRenderRectangle());
    texture->GrabPixels(rect.x, rect.y, rect.width, rect.height);
    texture->ApplyTexelSizeFlip(false);
}

void Publish(Tintora::GrabTextureHandle handle, ShaderPropertyID property)
{
    RenderTexture* texture = static_cast<RenderTexture*>(handle);
    texture->SetFilterMode(kTexFilterBilinear);
    texture->SetGlobalShaderProperty(Tintora::GetPropertyName(property));
}

Matrix4x4f ProjectionMatrix()
{
    return CurrentCamera()->GetProjectionMatrix();
}

// Filled by position, so the entries must keep the field order of GrabPassHooks. Installing passes
// this table's address, which stays valid because the table has static lifetime.
const Tintora::GrabPassHooks kGrabPassHooks = {
    &HasCurrentCamera, &GrabSize, &CameraRendersHDR, &GetTemporary, &ReleaseTemporary, &Grab, &Publish,
    &ProjectionMatrix,
};
} // namespace

void InstallCameraGrabPassHooks()
{
    Tintora::SetGrabPassHooks(&kGrabPassHooks);
}

void RemoveCameraGrabPassHooks()
{
    Tintora::SetGrabPassHooks(nullptr);
}
