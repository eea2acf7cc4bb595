/*
 * Builds and takes down the surroundings of a rendering script test. SetUp starts the base
 * fixture, then the device and the shader runtime, and hands the engine an error shader through
 * ShaderServices, with FindErrorShader answering from the file-wide g_ErrorShader. TearDown runs
 * the base first, then destroys leftover materials and shaders, and lets the error shader and the
 * device go last.
 */
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <vector>

const char* const kTintShaderText = R"(Shader "Velto/Tint" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _Cutoff ("Cutoff", Float) = 0.5
    }
    SubShader { Tags { "Queue" = "Transparent" "RenderType" = "Tinted" } Pass { Color [_Color] } } })";

namespace
{
Shader* g_ErrorShader = nullptr;

Object* FindErrorShader(int classID, const char* name)
{
    return classID == ClassID(Shader) && std::string(name) == "Internal-ErrorShader.shader" ? g_ErrorShader : nullptr;
}
} // namespace

void RenderingScriptsTest::SetUp()
{
    ScriptObjectsTest::SetUp();
    // MakeDevice is virtual and is called here, not in a constructor, so a derived fixture's
    // override takes effect.
    m_Device = MakeDevice();
    Tintora::InitializeRuntime();
    GlobalShaderKeywords().Reset();
    g_ErrorShader = ProduceObject<Shader>();
    ASSERT_TRUE(g_ErrorShader->SetScript(R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass { Color (1,0,1,1) } } })"));
    ShaderServices services;
    services.findBuiltinResource = &FindErrorShader;
    SetShaderServices(&services);
    // Without a render manager there is no window to size, and the step is skipped.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetWindowRect(Rectf(0, 0, kScreenWidth, kScreenHeight));
    // The error shader is the fixture's; it goes last, in TearDown.
    NoteFixtureObjects();
}

void RenderingScriptsTest::TearDown()
{
    ScriptObjectsTest::TearDown();
    // Materials and shaders the scripts made outlive their game objects.
    for (int classID : {ClassID(Material), ClassID(Shader)})
    {
        // The list is complete before anything is destroyed, and materials go in the first round,
        // before the shaders they use.
        std::vector<Object*> objects;
        Object::FindObjectsOfClass(classID, &objects, false);
        for (Object* object : objects)
        {
            if (object != g_ErrorShader)
                DestroyObjectAndFree(object);
        }
    }
    Shader::StaticCleanup();
    DestroyObjectAndFree(g_ErrorShader);
    g_ErrorShader = nullptr;
    SetShaderServices(nullptr);
    m_Device.reset();
}

std::unique_ptr<ShaderTests::ProgramTestDevice> RenderingScriptsTest::MakeDevice()
{
    return std::make_unique<ShaderTests::ProgramTestDevice>();
}

Shader* RenderingScriptsTest::MakeShader(const char* text)
{
    Shader* shader = ProduceObject<Shader>();
    shader->Reset();
    shader->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // A text that does not parse fails the test, but the shader is still returned and the test
    // runs on.
    EXPECT_TRUE(shader->SetScript(text));
    return shader;
}
