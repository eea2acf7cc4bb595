#pragma once
// What a present does with the frame's GL work. A present may show nothing
// (a headless shell has no window to put it in), and a driver that keeps
// recording commands until something makes it run them would then hold
// every frame's work, and its memory, for as long as the player runs. So
// each present hands the frame to the driver and lets at most one frame
// wait behind the one being recorded: with fences (ES 3) the previous
// frame's, without them the frame itself.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

class FramePacingGLES
{
public:
    explicit FramePacingGLES(bool fences) : m_Fences(fences) {}
    ~FramePacingGLES();
    FramePacingGLES(const FramePacingGLES&) = delete;
    FramePacingGLES& operator=(const FramePacingGLES&) = delete;

    /// After the frame went to the platform's present.
    void FramePresented();

private:
    bool m_Fences;
    GLsync m_Previous = nullptr;
};
