#pragma once
// Builds runtime shaders from small texts on the made-up program device, with
// other shaders found by name among those the fixture built before.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/passes/PassDeviceSupport.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/ShaderBuilder.h"
#include "Runtime/shaders/runtime/ShaderDependencies.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ShaderTests
{
/// Shaders by name; a name maps to a text that is built when first asked for.
class ShaderLibrary : public Tintora::ShaderDependencies
{
public:
    ~ShaderLibrary()
    {
        for (auto& entry : built)
        {
            if (entry.second != nullptr)
                VELTO_DELETE(entry.second, kMemShader);
        }
    }

    void BeginBuild() override { ++builds; }
    Found Find(const std::string& name) override
    {
        looked.push_back(name);
        auto done = built.find(name);
        if (done != built.end())
            return {true, done->second};
        auto text = texts.find(name);
        if (text == texts.end())
            return {};
        built[name] = nullptr;
        built[name] = Build(text->second);
        return {true, built[name]};
    }

    Tintora::RuntimeShader* Build(const std::string& text)
    {
        std::unique_ptr<Tintora::ParserShader> tree;
        Tintora::RuntimeShader* shader =
            Tintora::ParseShaderAndBuild(text.data(), text.size(), this, tree, errors, kGfxRendererOpenGLES20);
        if (shader != nullptr)
            shader->UpdateSubShaderSelection();
        return shader;
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, Tintora::RuntimeShader*> built;
    std::vector<std::string> looked;
    Tintora::ShaderErrors errors;
    int builds = 0;
};

class RuntimeShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tag, keyword and property tables are the process's: a test
        // before this one may have filled them, and names print with the
        // spelling registered first. Each test starts from empty tables.
        Tintora::CleanupRuntime();
        Tintora::InitializeRuntime();
        ::GlobalShaderKeywords().Reset();
    }
    void TearDown() override
    {
        Tintora::SetPassDeviceSupportOverride(nullptr);
        for (Tintora::RuntimeShader* shader : m_Made)
            VELTO_DELETE(shader, kMemShader);
        m_Made.clear();
        library.reset();
        Tintora::CleanupRuntime();
    }

    /// Built and selected; null when the build gives none. Freed at tear-down.
    Tintora::RuntimeShader* Build(const std::string& text)
    {
        Tintora::RuntimeShader* shader = library->Build(text);
        if (shader != nullptr)
            m_Made.push_back(shader);
        return shader;
    }
    /// Every message of the last build, one per line.
    std::string Messages() const
    {
        std::string all;
        for (const Tintora::ShaderError& error : library->errors.GetErrors())
            all += error.message + "\n";
        return all;
    }
    void UseDeviceSupport(const Tintora::PassDeviceSupport& support)
    {
        m_Support = support;
        Tintora::SetPassDeviceSupportOverride(&m_Support);
    }

    ProgramTestDevice device;
    std::unique_ptr<ShaderLibrary> library = std::make_unique<ShaderLibrary>();

private:
    std::vector<Tintora::RuntimeShader*> m_Made;
    Tintora::PassDeviceSupport m_Support;
};
} // namespace ShaderTests
