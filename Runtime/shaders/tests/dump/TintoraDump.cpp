// tintora-dump: parses shader texts and prints each one's parse tree and
// messages, as the engine's parser sees them; with -build it also builds each
// into a runtime shader on the OpenGL ES device of the platform (a headless
// context) and prints that.
//
//   tintora-dump [-platform CODE] [-build] FILE...
//
// CODE is the renderer code that picks the sub-programs kept (8 OpenGL ES 2,
// 11 OpenGL ES 3, the default). With -build, fallbacks and UsePass find the
// other files given by the names their texts declare. The exit status is 1
// when a file cannot be read, fails to parse, has errors or (with -build)
// gives no runtime shader; 2 for a wrong command line or no context.

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/RuntimeShaderDump.h"
#include "Runtime/shaders/runtime/ShaderBuilder.h"
#include "Runtime/shaders/runtime/ShaderDependencies.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tintora/ParseTreeDump.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kUsage = "usage: tintora-dump [-platform CODE] [-build] FILE...\n";

struct ShaderFile
{
    std::string path;
    std::string text;
    std::string name;
    Tintora::RuntimeShader* runtime = nullptr;
    Tintora::ShaderErrors errors;
    bool built = false;
};

// The files given, found by the names their texts declare; each is built the
// first time it is named or reached.
class FileShaders : public Tintora::ShaderDependencies
{
public:
    FileShaders(std::vector<ShaderFile>& files, int platform) : m_Files(files), m_Platform(platform) {}
    ~FileShaders()
    {
        for (ShaderFile& file : m_Files)
        {
            if (file.runtime != nullptr)
                VELTO_DELETE(file.runtime, kMemShader);
        }
    }

    void BeginBuild() override {}
    Found Find(const std::string& name) override
    {
        for (ShaderFile& file : m_Files)
        {
            if (file.name == name)
            {
                Build(file);
                return {true, file.runtime};
            }
        }
        return {};
    }

    void Build(ShaderFile& file)
    {
        if (file.built)
            return;
        file.built = true;
        std::unique_ptr<Tintora::ParserShader> tree;
        file.runtime =
            Tintora::ParseShaderAndBuild(file.text.data(), file.text.size(), this, tree, file.errors, m_Platform);
        if (file.runtime != nullptr)
            file.runtime->UpdateSubShaderSelection();
    }

private:
    std::vector<ShaderFile>& m_Files;
    int m_Platform;
};

GfxDevice* StartDevice(int platform, std::unique_ptr<HostOpenGLES::GLContext>& context)
{
    const int level = platform == Tintora::kShaderPlatformOpenGLES20 ? 2 : 3;
    if (!HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}))
        return nullptr;
    context = HostOpenGLES::GLContext::Create(level);
    if (context == nullptr || !HostOpenGLES::GLContext::SetCurrent(context.get()) ||
        !FillGraphicsCapsFromCurrentContext(level))
        return nullptr;
    GfxDevice* device = level == 2 ? CreateGfxDeviceGLES20() : CreateGfxDeviceGLES30();
    SetGfxDevice(device);
    return device;
}
} // namespace

int main(int argc, char** argv)
{
    int platform = Tintora::kShaderPlatformOpenGLES30;
    bool build = false;
    std::vector<ShaderFile> files;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-platform") == 0 && i + 1 < argc)
            platform = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-build") == 0)
            build = true;
        else if (argv[i][0] == '-')
        {
            std::fputs(kUsage, stderr);
            return 2;
        }
        else
            files.emplace_back().path = argv[i];
    }
    if (files.empty())
    {
        std::fputs(kUsage, stderr);
        return 2;
    }

    int status = 0;
    for (ShaderFile& file : files)
    {
        if (!ReadFileToString(file.path.c_str(), file.text))
        {
            ErrorString("tintora-dump: cannot read " + file.path);
            status = 1;
            continue;
        }
        Tintora::ShaderErrors errors;
        std::unique_ptr<Tintora::ParserShader> shader =
            Tintora::ParseShaderText(file.text.data(), file.text.size(), platform, errors);
        if (shader != nullptr)
            file.name = shader->name;
        if (files.size() > 1)
            std::printf("== %s\n", file.path.c_str());
        std::fputs(Tintora::DumpParseTree(shader.get(), errors).c_str(), stdout);
        if (shader == nullptr || errors.HasErrors())
            status = 1;
    }
    if (!build)
        return status;

    std::unique_ptr<HostOpenGLES::GLContext> context;
    Tintora::ConnectDevicePropertyNames();
    GfxDevice* device = StartDevice(platform, context);
    if (device == nullptr)
    {
        ErrorString("tintora-dump: no headless OpenGL ES context for the platform");
        return 2;
    }
    Tintora::InitializeRuntime();
    {
        FileShaders shaders(files, platform);
        for (ShaderFile& file : files)
        {
            if (file.text.empty())
                continue;
            shaders.Build(file);
            if (files.size() > 1)
                std::printf("== built %s\n", file.path.c_str());
            std::fputs(Tintora::DumpRuntimeShader(file.runtime, file.errors).c_str(), stdout);
            if (file.runtime == nullptr)
                status = 1;
        }
    }
    Tintora::CleanupRuntime();
    SetGfxDevice(nullptr);
    delete device;
    HostOpenGLES::GLContext::SetCurrent(nullptr);
    context.reset();
    HostOpenGLES::StopGLDisplay();
    return status;
}
