/*
 * Remembers the last program sent to GL in one process-wide object and skips repeats.
 */
#include "Runtime/gfxdevice/gles/GLProgramState.h"

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

void GLProgramState::SetCurrentProgram(uint32_t program)
{
    if (program != m_Program)
    {
        glUseProgram(program);
        m_Program = program;
    }
    else if (GetGraphicsCaps().gles.rebindProgramQuirk)
    {
        // Passing through 0 makes the second call a real change of program.
        glUseProgram(0);
        glUseProgram(program);
    }
}

GLProgramState& GetGLProgramState()
{
    static GLProgramState state;
    return state;
}
