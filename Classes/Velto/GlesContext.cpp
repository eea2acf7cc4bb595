/*
 * Chooses the GL level of a context, records which framebuffer features it offers and scopes each
 * switch of the current context.
 */
#include "Classes/Velto/GlesContext.h"

#include "Classes/ShellVersionFlags.h"
#include "Host/OpenGLES/GLChecks.h"
#include "Host/OpenGLES/GLContext.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GLESExtensionQuery.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"

#include <GLES3/gl3.h>

bool supportsDiscardFramebuffer = false;
bool supportsMSAA = false;
bool supportsPackedDepthStencil = false;

std::unique_ptr<HostOpenGLES::GLContext> CreateEAGLContext(HostOpenGLES::GLContext* parent)
{
    // Contexts in one share group must have the same level, so the parent's is taken as it is and
    // the engine's level settings are not asked.
    if (parent != nullptr)
        return HostOpenGLES::GLContext::Create(parent->GetAPI(), parent->GetShareGroup());
    std::unique_ptr<HostOpenGLES::GLContext> context;
    if (iOS70OrNewer && VeltoAllowGLESVersion(3))
        context = HostOpenGLES::GLContext::Create(3);
    // Also reached when level 3 was allowed but its context could not be made.
    if (!context && VeltoAllowGLESVersion(2))
        context = HostOpenGLES::GLContext::Create(2);
    return context;
}

void InitGLESExtensions(int apiLevel)
{
    if (apiLevel >= 3)
    {
        supportsDiscardFramebuffer = supportsMSAA = supportsPackedDepthStencil = true;
        return;
    }
    supportsDiscardFramebuffer = VeltoGLESQueryExtension("GL_EXT_discard_framebuffer");
    supportsMSAA = VeltoGLESQueryExtension("GL_APPLE_framebuffer_multisample");
    supportsPackedDepthStencil = VeltoGLESQueryExtension("GL_OES_packed_depth_stencil");
}

ScopedEAGLContext::ScopedEAGLContext(HostOpenGLES::GLContext* context)
    : m_Previous(HostOpenGLES::GLContext::GetCurrent())
{
    if (context != m_Previous)
        HostOpenGLES::GLContext::SetCurrent(context);
}

ScopedEAGLContext::~ScopedEAGLContext()
{
    // Compared with what is current now, not with the scope's own context, so a switch made inside
    // the scope is undone too.
    if (HostOpenGLES::GLContext::GetCurrent() != m_Previous)
        HostOpenGLES::GLContext::SetCurrent(m_Previous);
}

void CheckGLESError(const char* file, int line)
{
    if (!HostOpenGLES::GLChecksOn())
        return;
    // One glGetError call takes one recorded error; a second one would show up at a later check.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", static_cast<unsigned>(error), file, line);
}
