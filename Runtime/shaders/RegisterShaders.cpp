#include "Runtime/shaders/RegisterShaders.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/compute/ComputeShader.h"
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

namespace
{
// The built-in textures also stand behind the sheets' built-in environments,
// which texture properties without a texture fall back to.
void BindBuiltinTexEnv(int index, Texture* texture)
{
    if (Tintora::TexEnv* env = Tintora::FindBuiltinTexEnv(index))
        env->SetBuiltinTexture(Tintora::TextureTexEnvLink::Of(texture), nullptr, -1);
}

void InstallTextureLinks(bool install)
{
    TextureServices services = GetTextureServices();
    services.setGlobalTexture = install ? &Tintora::SetGlobalTexture : nullptr;
    services.textureReleased = install ? &Tintora::TextureTexEnvLink::Forget : nullptr;
    services.builtinTextureBound = install ? &BindBuiltinTexEnv : nullptr;
    SetTextureServices(&services);
    Tintora::SetDefaultTextureIDFunction(install ? &GetBuiltinTextureIDForDimension : nullptr);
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
    Tintora::ResetBuiltinTexEnvs();
    InstallTextureLinks(false);
    Tintora::CleanupNameTables();
}
