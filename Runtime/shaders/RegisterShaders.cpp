#include "Runtime/shaders/RegisterShaders.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/asset/CGProgram.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"

#define VELTO_ADD_SHADER_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

void InitializeShaders()
{
    VELTO_ADD_SHADER_CLASS(Shader);
    VELTO_ADD_SHADER_CLASS(CGProgram);
    VELTO_ADD_SHADER_CLASS(Material);
    VELTO_ADD_SHADER_CLASS(ScriptMapper);
    Tintora::ConnectDevicePropertyNames();
    GetGfxDeviceResourceReloaders().recreateShaderPrograms = &Shader::ReloadAll;
}

void CleanupShaders()
{
    GetGfxDeviceResourceReloaders().recreateShaderPrograms = nullptr;
    Tintora::CleanupNameTables();
}
