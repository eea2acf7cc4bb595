#pragma once
// What the graphics device's tests share: a scratch folder for the program
// (also the sandbox, so caches land there), headless OpenGL ES contexts of
// either level with the capability record filled from them, and an
// off-screen target to draw into and read back.

#include "Host/OpenGLES/GLContext.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GfxDeviceTests
{
/// The program's scratch folder, made at start and removed at exit; the
/// sandbox is inside it.
const std::string& TestFolder();

/// A headless context of the level, current, with GraphicsCaps filled from
/// it (its entry points and program-binary cache set up as a device would).
/// Null when this machine cannot make one.
std::unique_ptr<HostOpenGLES::GLContext> MakeCurrentContext(int apiLevel);
/// No context current; the record, the entry points and the cache back to no device.
void ReleaseContext(std::unique_ptr<HostOpenGLES::GLContext>& context);

/// A test on a fresh context of the parameter's level (2 or 3).
class GLContextTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override;
    void TearDown() override;
    int Level() const { return GetParam(); }
    /// The GLSL version the level's device generates for.
    int GLSLVersion() const { return GetParam() >= 3 ? 300 : 200; }

    std::unique_ptr<HostOpenGLES::GLContext> m_Context;
};

/// A colour target of width x height RGBA8 pixels, bound while it lives.
class OffscreenTarget
{
public:
    /// withDepth adds a 16-bit depth buffer, withStencil an 8-bit stencil buffer.
    OffscreenTarget(int width, int height, bool withDepth = false, bool withStencil = false);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool IsComplete() const;
    /// RGBA rows from the bottom.
    std::vector<uint8_t> ReadPixels() const;

private:
    int m_Width;
    int m_Height;
    GLuint m_Framebuffer = 0;
    GLuint m_StencilRenderbuffer = 0;
    GLuint m_Renderbuffer = 0;
    GLuint m_DepthRenderbuffer = 0;
};

/// The text of a file of the tests' fixtures folder; empty when missing.
std::string ReadFixture(const std::string& name);
/// The program text of the fixture for the level: "<stem>_es100.glsl" or "<stem>_es300.glsl".
std::string ReadProgramFixture(const std::string& stem, int apiLevel);

/// Runs the interpreter over a script of this folder with the arguments;
/// the script's standard output, empty when it failed.
std::string RunPythonScript(const std::string& script, const std::vector<std::string>& arguments);
} // namespace GfxDeviceTests
