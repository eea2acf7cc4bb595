#pragma once
// A program object of one shader stage (or, for GLSL, of both), made by
// GfxDevice::CreateGpuProgram from a program text. The device owns it from
// then on; DestroyGpuProgram deletes it.

#include <cstdint>
#include <string>

class GpuProgramParameters;

/// Program kinds; the GLSL programs of the OpenGL ES devices are the only kind here.
enum GpuProgramKind
{
    kGpuProgramUnknown = -1,
    kGpuProgramGLSL = 6,
};

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    /// Makes the program current with the values of its parameter buffer.
    virtual void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }

    int GetKind() const { return m_Kind; }

protected:
    GpuProgram() = default;

    int32_t m_Kind = kGpuProgramUnknown;
    bool m_NotSupported = false;
};

/// The OpenGL base: the GL programs (one per fog mode) and a kept source text.
class GpuProgramGL : public GpuProgram
{
public:
    enum { kProgramSlots = 4 };

    /// The GL program of the fog mode; 0 when not made.
    uint32_t GetGLProgram(int fogMode) const { return m_Programs[fogMode]; }
    const std::string& GetSourceText() const { return m_Source; }

protected:
    GpuProgramGL() = default;

    std::string m_Source;
    uint32_t m_Programs[kProgramSlots] = {0, 0, 0, 0};
};
