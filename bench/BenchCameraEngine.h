#pragma once
// Shared by the benchmarks that render through cameras: the engine with the
// texture, shader and camera modules and the program's own classes, an
// OpenGL ES 3 context with the off-screen device on it, the shader runtime,
// and the console quiet while the figures are taken. Taken down in reverse
// when the object goes, after the shaders it made.

#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/textures/RegisterTextures.h"

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class BenchCameraEngine
{
public:
    /// registerClasses adds the program's classes before the registry is built; may be null.
    explicit BenchCameraEngine(void (*registerClasses)())
    {
        StartBenchEngineCore();
        InitializeTextures();
        InitializeShaders();
        InitializeCamera();
        if (registerClasses != nullptr)
            registerClasses();
        RegisterAllClasses();
        InitializeBenchClasses(kBenchClassesWithMessages);
        m_Context = std::make_unique<BenchGLContext>(3);
        if (!m_Context->IsReady())
        {
            std::fprintf(stderr, "No OpenGL ES 3 context here\n");
            return;
        }
        m_Target = StartBenchOffscreenDevice();
        SetPrintHook([](int, const char*, va_list) { return 0; });
        Tintora::InitializeRuntime();
        m_Ready = true;
    }
    ~BenchCameraEngine()
    {
        SetPrintHook(nullptr);
        for (Shader* shader : m_Shaders)
            DestroyObjectAndFree(shader);
        Shader::StaticCleanup();
        CleanupCamera();
        StopBenchOffscreenDevice(m_Target);
        m_Context.reset();
        StopBenchEngine();
    }
    BenchCameraEngine(const BenchCameraEngine&) = delete;
    BenchCameraEngine& operator=(const BenchCameraEngine&) = delete;

    /// A context answered and the device runs on it.
    bool IsReady() const { return m_Ready; }
    /// A shader of the text that runs on the device, kept until the engine
    /// goes; null (said on stderr, naming what) when it does not.
    Shader* MakeShader(const std::string& text, const char* what)
    {
        Shader* shader = ProduceObject<Shader>();
        m_Shaders.push_back(shader);
        if (shader->SetScript(text) && shader->IsSupported())
            return shader;
        std::fprintf(stderr, "the %s shader does not build here\n", what);
        return nullptr;
    }
    /// The same for the text of a file.
    Shader* MakeShaderFromFile(const char* path, const char* what)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return MakeShader(text.str(), what);
    }

private:
    std::unique_ptr<BenchGLContext> m_Context;
    BenchOffscreenDevice m_Target;
    std::vector<Shader*> m_Shaders;
    bool m_Ready = false;
};
