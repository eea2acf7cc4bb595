/*
 * Passes the name to GLES::QueryExtension and returns its answer unchanged.
 */
#include "Runtime/gfxdevice/GLESExtensionQuery.h"

#include "Runtime/gfxdevice/gles/GLESExtensions.h"

bool VeltoGLESQueryExtension(const char* name)
{
    return GLES::QueryExtension(name);
}
