#pragma once
// A test over the shader runtime with parsed shaders and a recording device
// whose programs are made up from their texts: the error shader every
// shader falls back to is in place, and objects kept with Keep are freed,
// last first, when the test ends.

#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace renderertest
{
inline Shader*& ParsedShadersErrorShader()
{
    static Shader* shader = nullptr;
    return shader;
}

class ParsedShadersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tintora::InitializeRuntime();
        GlobalShaderKeywords().Reset();
        ParsedShadersErrorShader() = ProduceObject<Shader>();
        ASSERT_TRUE(ParsedShadersErrorShader()->SetScript(
            R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass { Color (1,0,1,1) } } })"));
        ShaderServices services;
        services.findBuiltinResource = [](int classID, const char* name) -> Object* {
            return classID == ClassID(Shader) && std::string(name) == "Internal-ErrorShader.shader"
                       ? ParsedShadersErrorShader()
                       : nullptr;
        };
        SetShaderServices(&services);
    }
    void TearDown() override
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyObjectAndFree(*object);
        // Materials the engine made on demand (the default one, a renderer's
        // own copies): the player's end destroys them with every other object.
        std::vector<Object*> materials;
        Object::FindObjectsOfClass(ClassID(Material), &materials, false);
        for (Object* material : materials)
            DestroyObjectAndFree(material);
        Shader::StaticCleanup();
        DestroyObjectAndFree(ParsedShadersErrorShader());
        ParsedShadersErrorShader() = nullptr;
        SetShaderServices(nullptr);
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    /// A material of a new shader of the text; both kept.
    Material* MaterialOf(const std::string& shaderText)
    {
        Shader* shader = Keep(ProduceObject<Shader>());
        EXPECT_TRUE(shader->SetScript(shaderText));
        return Keep(Material::CreateMaterial(shader, 0));
    }

    ShaderTests::ProgramTestDevice device;
    std::vector<Object*> m_Objects;
};
} // namespace renderertest
