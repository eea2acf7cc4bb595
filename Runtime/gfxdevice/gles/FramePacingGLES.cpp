/*
 * Paces the CPU against the GPU: a present fences its frame's commands, flushes, then waits on the
 * fence that the present before it left in m_Previous.
 */
#include "Runtime/gfxdevice/gles/FramePacingGLES.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
// A frame the driver has not finished within this is reported, not waited for longer.
constexpr GLuint64 kFrameWaitNanoseconds = 2000000000ull;
} // namespace

FramePacingGLES::~FramePacingGLES()
{
    if (m_Previous != nullptr)
        glDeleteSync(m_Previous);
}

void FramePacingGLES::FramePresented()
{
    if (!m_Fences)
    {
        glFinish();
        return;
    }
    GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    // Null on the first present, and after a present whose fence could not be made; that frame
    // went through glFinish, so nothing is left to wait for.
    if (m_Previous != nullptr)
    {
        const GLenum result = glClientWaitSync(m_Previous, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        if (result == GL_WAIT_FAILED || result == GL_TIMEOUT_EXPIRED)
            ErrorString(result == GL_WAIT_FAILED ? "Waiting for the previous frame failed"
                                                 : "The previous frame did not finish in time");
        glDeleteSync(m_Previous);
    }
    m_Previous = current;
    if (current == nullptr)
    {
        ErrorString("No fence for the presented frame; finishing it instead");
        glFinish();
    }
}
