/*
 * Keeps one process-wide callback; setting replaces the previous one, and null turns running into
 * a no-op.
 */
#include "Runtime/gfxdevice/gles/GLESPresentHook.h"

namespace
{
GLESPresentFunction g_Present = nullptr;
} // namespace

void SetGLESPresentHook(GLESPresentFunction present)
{
    g_Present = present;
}

void RunGLESPresentHook()
{
    if (g_Present != nullptr)
        g_Present();
}
