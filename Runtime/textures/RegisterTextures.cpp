/*
 * Adds the texture classes to the native class list and points hook fields at this module's
 * functions. Cleanup sets the same fields back to null and does not touch the class entries.
 */
#include "Runtime/textures/RegisterTextures.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/streaming/PreloadManagerHooks.h"
#include "Runtime/textures/base/Texture.h"
#include "Runtime/textures/cubemap/Cubemap.h"
#include "Runtime/textures/render/RenderTexture.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/volume/SparseTexture.h"
#include "Runtime/textures/volume/Texture3D.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

// The name is pasted onto RegisterClass_, so the argument must be the plain class name.
#define VELTO_ADD_TEXTURE_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

void InitializeTextures()
{
    VELTO_ADD_TEXTURE_CLASS(Texture);
    VELTO_ADD_TEXTURE_CLASS(Texture2D);
    VELTO_ADD_TEXTURE_CLASS(Cubemap);
    VELTO_ADD_TEXTURE_CLASS(RenderTexture);
    VELTO_ADD_TEXTURE_CLASS(Texture3D);
    VELTO_ADD_TEXTURE_CLASS(SparseTexture);
    VELTO_ADD_TEXTURE_CLASS(Sprite);

    // Read, change one field, write back: a fresh table would drop the hooks that others have set.
    PreloadManagerHooks hooks = GetPreloadManagerHooks();
    hooks.uploadPendingTextures = &UploadPendingTextures;
    SetPreloadManagerHooks(&hooks);

    GfxDeviceResourceReloaders& reloaders = GetGfxDeviceResourceReloaders();
    // The third argument, forceUnload, is fixed to false; the caller chooses only the other two.
    reloaders.reloadTextures = [](bool unload, bool upload) { Texture::ReloadAll(unload, upload, false); };
    reloaders.releaseRenderTextures = &RenderTexture::ReleaseAll;
}

void CleanupTextures()
{
    PreloadManagerHooks hooks = GetPreloadManagerHooks();
    hooks.uploadPendingTextures = nullptr;
    SetPreloadManagerHooks(&hooks);
    GetGfxDeviceResourceReloaders().reloadTextures = nullptr;
    GetGfxDeviceResourceReloaders().releaseRenderTextures = nullptr;
}
