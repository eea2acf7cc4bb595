#pragma once
// A recording device whose programs are made up from their texts, so that
// program building runs without a GL context: a text containing "unsupported"
// gives a program the device does not support, one containing "broken" none
// (with the error "broken program"), any other a supported one. Texts the
// device's renderer cannot run are refused as the real devices refuse them.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/gfxdevice/programs/GpuProgramFactory.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <string>
#include <vector>

namespace ShaderTests
{
class MadeUpGpuProgram : public GpuProgram
{
public:
    MadeUpGpuProgram(std::string text, bool supported) : source(std::move(text)) { m_NotSupported = !supported; }
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override { ++applied; }

    std::string source;
    int applied = 0;
};

class ProgramTestDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    explicit ProgramTestDevice(int renderer = kGfxRendererOpenGLES20) : RecordingGfxDevice(renderer)
    {
        GetGraphicsCaps().gles.maxTextureImageUnits = 8;
        GetGraphicsCaps().hasShadowSamplers = false;
    }

    GpuProgram* CreateGpuProgram(const std::string& source, GpuProgramCreateInfo& info) override
    {
        created.push_back(source);
        if (!IsProgramTextSupported(GetRenderer(), source))
            return nullptr;
        if (source.find("broken") != std::string::npos)
        {
            info.AddError("broken program", 3, false, GetRenderer());
            return nullptr;
        }
        info.m_Kind = 1;
        return new MadeUpGpuProgram(source, source.find("unsupported") == std::string::npos);
    }
    void DestroySubProgram(GpuProgram*) override { ++destroyedSubPrograms; }

    std::vector<std::string> created;
    int destroyedSubPrograms = 0;
};
} // namespace ShaderTests
