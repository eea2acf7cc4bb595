/*
 * Answers the managed Display calls through a table of hooks kept in one file-wide variable. Each
 * call looks at the table when it runs, so hooks set after registration take effect from the next
 * call. An unset size hook falls back to the screen's size, an unset buffer hook gives zeroed
 * buffers, and the two calls that change a display then do nothing.
 */
#include "Runtime/bindings/player/VeltoEngineDisplay.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

namespace
{
// Starts with each hook null, so the fallbacks apply until SetDisplayBindingHooks is called.
DisplayBindingHooks g_Hooks;

// The screen's size for the main display; 0 for the others and without a screen.
void ScreenExtent(void* display, int& width, int& height)
{
    // Zeroed first because the size query below is skipped for a non-null handle or an unset hook.
    width = 0;
    height = 0;
    const PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    if (display == nullptr && subsystems.getScreenSize != nullptr)
        subsystems.getScreenSize(width, height);
}

void Display_GetSystemExtImpl(ScriptingRaise&, void* display, int* width, int* height)
{
    // Zeroed locals give 0 by 0 if a hook writes nothing; the managed outputs are written only
    // after it returns.
    int w = 0;
    int h = 0;
    (g_Hooks.getSystemExtent != nullptr ? g_Hooks.getSystemExtent : &ScreenExtent)(display, w, h);
    *width = w;
    *height = h;
}

void Display_GetRenderingExtImpl(ScriptingRaise&, void* display, int* width, int* height)
{
    int w = 0;
    int h = 0;
    (g_Hooks.getRenderingExtent != nullptr ? g_Hooks.getRenderingExtent : &ScreenExtent)(display, w, h);
    *width = w;
    *height = h;
}

void Display_GetRenderingBuffersImpl(ScriptingRaise&, void* display, ScriptingRenderBuffer* color,
                                     ScriptingRenderBuffer* depth)
{
    // Without a hook the script gets instance ID 0, which stands for the screen, and surface 0.
    ScriptingRenderBuffer colorBuffer{};
    ScriptingRenderBuffer depthBuffer{};
    if (g_Hooks.getRenderingBuffers != nullptr)
        g_Hooks.getRenderingBuffers(display, colorBuffer, depthBuffer);
    *color = colorBuffer;
    *depth = depthBuffer;
}

void Display_SetRenderingResolutionImpl(ScriptingRaise&, void* display, int width, int height)
{
    if (g_Hooks.setRenderingResolution != nullptr)
        g_Hooks.setRenderingResolution(display, width, height);
}

void Display_ActivateDisplayImpl(ScriptingRaise&, void* display)
{
    if (g_Hooks.activateDisplay != nullptr)
        g_Hooks.activateDisplay(display);
}
} // namespace

void SetDisplayBindingHooks(const DisplayBindingHooks& hooks)
{
    // Replaces the whole table: a hook left null in the argument drops the one set earlier.
    g_Hooks = hooks;
}

void RegisterDisplayInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Display::GetSystemExtImpl", InternalCall<&Display_GetSystemExtImpl>());
    registrar("VeltoEngine.Display::GetRenderingExtImpl", InternalCall<&Display_GetRenderingExtImpl>());
    registrar("VeltoEngine.Display::GetRenderingBuffersImpl", InternalCall<&Display_GetRenderingBuffersImpl>());
    registrar("VeltoEngine.Display::SetRenderingResolutionImpl", InternalCall<&Display_SetRenderingResolutionImpl>());
    registrar("VeltoEngine.Display::ActivateDisplayImpl", InternalCall<&Display_ActivateDisplayImpl>());
}
