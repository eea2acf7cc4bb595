#include "Host/OpenGLES/ShareGroup.h"

#include "Host/OpenGLES/DrawableRegistry.h"
#include "Host/OpenGLES/EGLState.h"

namespace HostOpenGLES
{
std::shared_ptr<ShareGroup> ShareGroup::Create(int apiLevel)
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, apiLevel, EGL_NONE};
    EGLContext anchor = eglCreateContext(state.display, state.config, EGL_NO_CONTEXT, attributes);
    if (anchor == EGL_NO_CONTEXT)
    {
        ReportEGLError("eglCreateContext(share group)");
        return nullptr;
    }
    std::shared_ptr<ShareGroup> group(new ShareGroup());
    group->m_Anchor = anchor;
    group->m_Generation = state.generation;
    return group;
}

ShareGroup::~ShareGroup()
{
    ForgetShareGroup(this);
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (m_Anchor && state.started && m_Generation == state.generation)
        if (!eglDestroyContext(state.display, static_cast<EGLContext>(m_Anchor)))
            ReportEGLError("eglDestroyContext(share group)");
}
} // namespace HostOpenGLES
