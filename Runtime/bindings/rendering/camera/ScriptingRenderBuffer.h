#pragma once
// VeltoEngine.RenderBuffer (ScriptingRenderBuffer, defined with the Display
// calls): the surfaces it names. The surface word is never taken as an address: the
// surface is the named render texture's, so a script cannot hand the engine
// a pointer of its own making.

#include "Runtime/bindings/player/VeltoEngineDisplay.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstdint>

class RenderTexture;

/// The named render texture; null for the screen or one that is gone.
RenderTexture* TextureOf(const ScriptingRenderBuffer& buffer);
/// The texture's surfaces; the back buffer's for the screen.
RenderSurfaceHandle ColorSurfaceOf(const ScriptingRenderBuffer& buffer);
RenderSurfaceHandle DepthSurfaceOf(const ScriptingRenderBuffer& buffer);
