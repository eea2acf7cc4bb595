#include "Runtime/shaders/RegisterShaders.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/compute/ComputeShader.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/base/TextureServices.h"

namespace
{
void InstallTextureLinks(bool install)
{
    TextureServices services = GetTextureServices();
    services.setGlobalTexture = install ? &Tintora::SetGlobalTexture : nullptr;
    services.textureReleased = install ? &Tintora::TextureTexEnvLink::Forget : nullptr;
    SetTextureServices(&services);
}
} // namespace

void InitializeShaders()
{
    AddModuleNativeClass(ClassID(ComputeShader), &RegisterClass_ComputeShader, &ComputeShader::RegisterClassInfo);
    Tintora::ConnectDevicePropertyNames();
    InstallTextureLinks(true);
}

void CleanupShaders()
{
    InstallTextureLinks(false);
    Tintora::CleanupNameTables();
}
