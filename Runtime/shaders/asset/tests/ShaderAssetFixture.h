#pragma once
// Shader assets and materials over the made-up program device, with an error
// shader of its own standing in for the built-in resource and a script mapper
// in its manager slot.

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"

#include <gtest/gtest.h>

#include <string>

namespace ShaderAssetTests
{
/// The error shader's colour: magenta, as the built-in one draws.
constexpr const char* kErrorShaderText =
    R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass { Color (1,0,1,1) } } })";

class ShaderAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tintora::InitializeRuntime();
        ::GlobalShaderKeywords().Reset();
        s_ErrorShader = ProduceObject<Shader>();
        s_ErrorShader->SetScript(kErrorShaderText);
        ShaderServices services;
        services.findBuiltinResource = [](int, const char* name) -> Object* {
            return std::string(name) == "Internal-ErrorShader.shader" ? s_ErrorShader : nullptr;
        };
        SetShaderServices(&services);
        ASSERT_EQ(Shader::GetDefault(), s_ErrorShader);
        mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ClassID(ScriptMapper)));
        SetManagerInSlot(kScriptMapperSlot, mapper);
    }
    void TearDown() override
    {
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        DestroyObjectAndFree(mapper);
        for (Object* object : m_Made)
            DestroyObjectAndFree(object);
        m_Made.clear();
        // Materials the engine made on demand (the default one, a renderer's
        // own copies): the player's end destroys them with every other object.
        std::vector<Object*> materials;
        Object::FindObjectsOfClass(ClassID(Material), &materials, false);
        for (Object* material : materials)
            DestroyObjectAndFree(material);
        Shader::StaticCleanup();
        DestroyObjectAndFree(s_ErrorShader);
        s_ErrorShader = nullptr;
        SetShaderServices(nullptr);
    }

    /// Parsed from text; destroyed at tear-down.
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = ProduceObject<Shader>();
        shader->SetScript(text);
        m_Made.push_back(shader);
        return shader;
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Made.push_back(object);
        return object;
    }

    ShaderTests::ProgramTestDevice device;
    ScriptMapper* mapper = nullptr;
    static Shader* s_ErrorShader;

private:
    std::vector<Object*> m_Made;
};
inline Shader* ShaderAssetTest::s_ErrorShader = nullptr;
} // namespace ShaderAssetTests
