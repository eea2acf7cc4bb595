#pragma once
// The start of the shader targets: the engine, the texture and shader
// classes, a made-up program device to build on, and an error shader that
// stands for every built-in resource, as the player's is found; the error
// shader is returned.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"
#include "Runtime/textures/RegisterTextures.h"

#include "fuzz/FuzzEngineStart.h"

inline Shader* StartShaderFuzzing()
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    RegisterAllClasses();
    Object::CallClassInitializers();
    static ShaderTests::ProgramTestDevice device;
    static Shader* errorShader = static_cast<Shader*>(Object::CreateByClassID(ClassID(Shader)));
    errorShader->SetScript(R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass { Color (1,0,1,1) } } })");
    ShaderServices services;
    services.findBuiltinResource = [](int, const char*) -> Object* { return errorShader; };
    SetShaderServices(&services);
    Shader::GetDefault();
    return errorShader;
}
