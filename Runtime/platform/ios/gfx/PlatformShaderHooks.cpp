/*
 * Connects shader code to the built-in resources and to the player loop by filling two hook
 * tables. The lookup adapter reaches the resource manager at call time, and the loader reduces two
 * pointers to one success flag.
 */
#include "Runtime/platform/ios/gfx/PlatformShaderHooks.h"

#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

namespace
{
Object* FindBuiltinResource(int classID, const char* name)
{
    return GetBuiltinResourceManager().FindResource(classID, name);
}

bool LoadErrorShader()
{
    // The runtime shader is asked for only when the default shader exists; either one missing
    // gives false.
    return Shader::GetDefault() != nullptr && Shader::GetDefaultRuntimeShader() != nullptr;
}
} // namespace

void InstallShaderHooks()
{
    // Starts from a copy of the current services, so entries set elsewhere survive when the table
    // is set again.
    ShaderServices services = GetShaderServices();
    services.findBuiltinResource = &FindBuiltinResource;
    SetShaderServices(&services);
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.initializeShaders = &Tintora::InitializeRuntime;
    subsystems.loadDefaultShaders = &LoadErrorShader;
    subsystems.replaceQueuedShaders = &Shader::ReplaceQueuedShaders;
}
