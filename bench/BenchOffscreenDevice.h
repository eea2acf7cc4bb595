#pragma once
// Shared by the graphics benchmarks that draw through the ES 3 device: a
// small off-screen colour target (draws need a complete framebuffer even
// with rasterisation off) and the device made on it with its start-up lines
// silenced, set as the current device until stopped.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"

#include <GLES3/gl3.h>

struct BenchOffscreenDevice
{
    GLuint framebuffer = 0;
    GLuint color = 0;
    GfxDevice* device = nullptr;
};

/// Needs a current ES 3 context (BenchGLContext). The target is width x height pixels.
inline BenchOffscreenDevice StartBenchOffscreenDevice(int width = 16, int height = 16)
{
    BenchOffscreenDevice target;
    glGenRenderbuffers(1, &target.color);
    glBindRenderbuffer(GL_RENDERBUFFER, target.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    SetPrintHook([](int, const char*, va_list) { return 0; });
    target.device = CreateGfxDeviceGLES30();
    SetPrintHook(nullptr);
    SetGfxDevice(target.device);
    return target;
}

/// Before the engine that made the device stops. Does nothing for a target never started.
inline void StopBenchOffscreenDevice(BenchOffscreenDevice& target)
{
    if (target.device == nullptr)
        return;
    SetGfxDevice(nullptr);
    delete target.device;
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.color);
    target = BenchOffscreenDevice{};
}
