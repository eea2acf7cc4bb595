#pragma once
// The script test fixture of the rendering bindings: the object tests'
// scripts and player services, plus what materials and cameras need: the
// shader runtime, an error shader the engine falls back to, a recording
// device that makes programs up from their texts, and a screen of
// kScreenWidth x kScreenHeight pixels for the cameras.

#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"

#include <memory>
#include <string>

class Material;
class Shader;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

/// A shader with one pass that reads _Color; "Velto/Tint" by name.
extern const char* const kTintShaderText;

class RenderingScriptsTest : public ScriptObjectsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A parsed shader of the text; destroyed with the test.
    Shader* MakeShader(const char* text);
    /// The recording device the bindings draw through.
    ShaderTests::ProgramTestDevice& Device() { return *m_Device; }
    /// The device SetUp makes; a fixture that needs more of it makes its own.
    virtual std::unique_ptr<ShaderTests::ProgramTestDevice> MakeDevice();

private:
    std::unique_ptr<ShaderTests::ProgramTestDevice> m_Device;
};
