#pragma once
// The internal calls of the managed VeltoEngine.Display. The displays
// themselves belong to the shell's display manager, which fills the hooks
// below when it exists; until then the main display (handle 0) reports the
// screen's size and the others report nothing.

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

#include <cstdint>

/// The managed RenderBuffer: the render texture's instance ID (0 for the
/// screen) and a surface word. The one definition: the render bindings'
/// ScriptingRenderBuffer.h adds the surfaces it names.
struct ScriptingRenderBuffer
{
    std::int32_t renderTextureInstanceID;
    std::int32_t surface;
};
static_assert(sizeof(ScriptingRenderBuffer) == 8, "VeltoEngine.RenderBuffer is two ints");

struct DisplayBindingHooks
{
    void (*getSystemExtent)(void* display, int& width, int& height) = nullptr;
    void (*getRenderingExtent)(void* display, int& width, int& height) = nullptr;
    void (*getRenderingBuffers)(void* display, ScriptingRenderBuffer& color, ScriptingRenderBuffer& depth) = nullptr;
    void (*setRenderingResolution)(void* display, int width, int height) = nullptr;
    void (*activateDisplay)(void* display) = nullptr;
};

/// A default-made value puts back the defaults.
void SetDisplayBindingHooks(const DisplayBindingHooks& hooks);

void RegisterDisplayInternalCalls(InternalCallRegistrar registrar);
