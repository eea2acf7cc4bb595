/*
 * Turns a script's render buffer into native surfaces by looking up the render texture it names.
 * If no texture is found, whether for the screen or one that is gone, the colour and depth lookups
 * fall back to the back buffer.
 */
#include "Runtime/bindings/rendering/camera/ScriptingRenderBuffer.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/textures/render/RenderTexture.h"

RenderTexture* TextureOf(const ScriptingRenderBuffer& buffer)
{
    return PPtr<RenderTexture>::FromInstanceID(buffer.renderTextureInstanceID).Resolve();
}

RenderSurfaceHandle ColorSurfaceOf(const ScriptingRenderBuffer& buffer)
{
    if (RenderTexture* texture = TextureOf(buffer))
        return texture->GetColorSurface();
    // Before a graphics device exists there is no back buffer, so the handle is null.
    return IsGfxDeviceCreated() ? GetGfxDevice().GetBackBufferColorSurface() : nullptr;
}

RenderSurfaceHandle DepthSurfaceOf(const ScriptingRenderBuffer& buffer)
{
    if (RenderTexture* texture = TextureOf(buffer))
        return texture->GetDepthSurface();
    return IsGfxDeviceCreated() ? GetGfxDevice().GetBackBufferDepthSurface() : nullptr;
}
