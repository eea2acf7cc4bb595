#pragma once
// VeltoEngine.RenderBuffer: the render texture's instance ID (0 for the
// screen) and a surface word. The word is never taken as an address: the
// surface is the named render texture's, so a script cannot hand the engine
// a pointer of its own making.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstdint>

class RenderTexture;

struct ScriptingRenderBuffer
{
    std::int32_t renderTextureInstanceID;
    std::int32_t surface;
};
static_assert(sizeof(ScriptingRenderBuffer) == 8, "VeltoEngine.RenderBuffer is two ints");

/// The named render texture; null for the screen or one that is gone.
RenderTexture* TextureOf(const ScriptingRenderBuffer& buffer);
/// The texture's surfaces; the back buffer's for the screen.
RenderSurfaceHandle ColorSurfaceOf(const ScriptingRenderBuffer& buffer);
RenderSurfaceHandle DepthSurfaceOf(const ScriptingRenderBuffer& buffer);
