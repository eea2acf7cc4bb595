#pragma once
// Shared by the graphics benchmarks: a headless OpenGL ES context, current,
// with the capability record filled from it (its console lines silenced),
// and the display stopped again when it goes.

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"

#include <memory>

class BenchGLContext
{
public:
    explicit BenchGLContext(int apiLevel)
    {
        if (!HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}))
            return;
        m_Context = HostOpenGLES::GLContext::Create(apiLevel);
        if (m_Context == nullptr || !HostOpenGLES::GLContext::SetCurrent(m_Context.get()))
        {
            m_Context.reset();
            return;
        }
        SetPrintHook([](int, const char*, va_list) { return 0; });
        m_Ready = FillGraphicsCapsFromCurrentContext(apiLevel);
        SetPrintHook(nullptr);
        GetGLProgramState().Invalidate();
    }
    ~BenchGLContext()
    {
        HostOpenGLES::GLContext::SetCurrent(nullptr);
        m_Context.reset();
        HostOpenGLES::StopGLDisplay();
    }
    BenchGLContext(const BenchGLContext&) = delete;
    BenchGLContext& operator=(const BenchGLContext&) = delete;

    /// A current context whose driver answered.
    bool IsReady() const { return m_Ready; }

private:
    std::unique_ptr<HostOpenGLES::GLContext> m_Context;
    bool m_Ready = false;
};
