/*
 * Connects the shader module to the engine at start-up and disconnects it at shutdown.
 * InitializeShaders registers the module's classes, then hands out function pointers through which
 * the texture code and the device's reload step call back into shaders. CleanupShaders takes those
 * pointers back before it empties the name tables, so none of them is still set once the names are
 * gone.
 */
#include "Runtime/shaders/RegisterShaders.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/asset/CGProgram.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/compute/ComputeShader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

// Pastes the class name onto RegisterClass_, so Shader needs a free function RegisterClass_Shader
// as well as a static Shader::RegisterClassInfo.
#define VELTO_ADD_SHADER_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

namespace
{
// The built-in textures also stand behind the sheets' built-in environments,
// which texture properties without a texture fall back to.
void BindBuiltinTexEnv(int index, Texture* texture)
{
    // An index without a built-in environment gives null and is ignored.
    if (Tintora::TexEnv* env = Tintora::FindBuiltinTexEnv(index))
        env->SetBuiltinTexture(Tintora::TextureTexEnvLink::Of(texture), nullptr, -1);
}

void InstallTextureLinks(bool install)
{
    // Works on a copy of the current table, so the entries not named here keep their values when
    // it is set again.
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
    VELTO_ADD_SHADER_CLASS(Shader);
    VELTO_ADD_SHADER_CLASS(CGProgram);
    VELTO_ADD_SHADER_CLASS(Material);
    VELTO_ADD_SHADER_CLASS(ScriptMapper);
    VELTO_ADD_SHADER_CLASS(ComputeShader);
    Tintora::ConnectDevicePropertyNames();
    InstallTextureLinks(true);
    // A reload builds the runtime shaders again from the texts the shader assets keep.
    GetGfxDeviceResourceReloaders().recreateShaderPrograms = &Shader::ReloadAll;
}

void CleanupShaders()
{
    GetGfxDeviceResourceReloaders().recreateShaderPrograms = nullptr;
    Tintora::ResetBuiltinTexEnvs();
    InstallTextureLinks(false);
    Tintora::CleanupNameTables();
}
