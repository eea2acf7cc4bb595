// The internal calls of the managed VeltoEngine.WWW that make textures of a
// download: here, beside the textures, rather than with the web request.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/objects/VeltoEngineWWW.h"
#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/objects/streaming/WWW.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

namespace
{
/// The downloaded bytes into the texture; nothing (the placeholder image)
/// while the transfer runs.
void LoadDownloadIntoTexture(WWW& www, Texture2D& texture, bool compress, bool markNonReadable)
{
    const bool done = www.IsDownloadDone();
    LoadImageIntoTexture(texture, done ? www.GetData() : nullptr, done ? www.GetSize() : 0, compress ? 1 : 0,
                         markNonReadable);
}

/// A new texture on every call: the caller owns it.
MonoObject* WWW_GetTexture(ScriptingRaise& raise, MonoObject* self, MonoBoolean markNonReadable)
{
    WWW* www = GetScriptingWWWData(self, raise);
    if (www == nullptr)
        return nullptr;
    Texture2D* texture = ProduceObject<Texture2D>();
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    LoadDownloadIntoTexture(*www, *texture, false, markNonReadable != 0);
    return ObjectToScriptingObject(texture);
}

bool IsCompressedFormat(TextureFormat format)
{
    return format == TextureFormat::DXT1 || format == TextureFormat::DXT3 || format == TextureFormat::DXT5;
}

void WWW_LoadImageIntoTexture(ScriptingRaise& raise, MonoObject* self, MonoObject* managedTexture)
{
    WWW* www = GetScriptingWWWData(self, raise);
    if (www == nullptr || !www->IsDownloadDone())
        return;
    Texture2D* texture = ScriptingObjectToObjectOrThrow<Texture2D>(managedTexture, raise);
    if (texture == nullptr)
        return;
    LoadDownloadIntoTexture(*www, *texture, IsCompressedFormat(texture->GetTextureFormat()), false);
}
} // namespace

void RegisterWWWTextureInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.WWW::GetTexture", InternalCall<&WWW_GetTexture>());
    registrar("VeltoEngine.WWW::LoadImageIntoTexture", InternalCall<&WWW_LoadImageIntoTexture>());
}
