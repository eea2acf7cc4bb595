#pragma once
// A recording device whose programs are made up from their texts, so that
// program building runs without a GL context: a text containing "unsupported"
// gives a program the device does not support, one containing "broken" none
// (with the error "broken program"), any other a supported one. Texts the
// device's renderer cannot run are refused as the real devices refuse them.
// Programs, fog, colour and material calls are recorded too.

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
    MadeUpGpuProgram(std::string text, bool supported, bool glsl = false) : source(std::move(text))
    {
        m_NotSupported = !supported;
        m_Kind = glsl ? kGpuProgramGLSL : kGpuProgramUnknown;
    }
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
        createdFogModes.push_back(info.m_FirstFogMode);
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
    /// Deletes the program, as the real devices do.
    void DestroySubProgram(GpuProgram* program) override
    {
        ++destroyedSubPrograms;
        delete program;
    }
    /// A handle per call unless refuseCombiners; the bindings are kept.
    TextureCombinersHandle CreateTextureCombiners(int count, const TextureCombinerBinding* bindings,
                                                  const ShaderPropertyLookup*, bool vertexColorOrLighting,
                                                  bool) override
    {
        ++combinersMade;
        lastCombiners.assign(bindings, bindings + count);
        lastVertexColorOrLighting = vertexColorOrLighting;
        TextureCombinersHandle handle;
        handle.object = refuseCombiners ? nullptr : &combinersMade;
        return handle;
    }
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override
    {
        if (combiners.IsValid())
            ++combinersDeleted;
        combiners = TextureCombinersHandle();
    }
    void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                              const GpuProgramParameters* const[kShaderStageCount],
                              const uint8_t* const[kShaderStageCount]) override
    {
        calls.push_back("SetShaders");
        for (int i = 0; i < kShaderStageCount; ++i)
            boundPrograms[i] = programs[i];
    }
    void SetColor(const ColorRGBAf& value) override
    {
        calls.push_back("SetColor");
        color = value;
    }
    void SetMaterial(const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, float) override
    {
        calls.push_back("SetMaterial");
    }
    void EnableFog(const GfxFogParams& fog) override
    {
        calls.push_back("EnableFog");
        RecordingGfxDevice::EnableFog(fog);
    }
    void DisableFog() override
    {
        calls.push_back("DisableFog");
        RecordingGfxDevice::DisableFog();
    }

    GpuProgram* boundPrograms[kShaderStageCount] = {};
    ColorRGBAf color;
    std::vector<std::string> created;
    /// The fog mode each creation was asked to build for first.
    std::vector<int> createdFogModes;
    int destroyedSubPrograms = 0;
    bool refuseCombiners = false;
    int combinersMade = 0;
    int combinersDeleted = 0;
    std::vector<TextureCombinerBinding> lastCombiners;
    bool lastVertexColorOrLighting = false;
};
} // namespace ShaderTests
