/*
 * Gates script access to pixels, sizes the arrays that carry them and loads image bytes into a
 * script's texture. The gate answers null once an exception is recorded, so a binding returns at
 * that point without touching the texture. Element counts are kept in 64 bits until an array is
 * made.
 */
#include "Runtime/bindings/rendering/textures/TextureBindingSupport.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>

Texture2D* ReadableTexture2D(MonoObject* self, ScriptingRaise& raise)
{
    Texture2D* texture = ScriptingObjectToObjectOrThrow<Texture2D>(self, raise);
    if (texture == nullptr)
        return nullptr;
    if (!texture->IsReadable())
    {
        RaiseVeltoException(raise,
                            "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture->GetName());
        return nullptr;
    }
    return texture;
}

int MipLevelSize(int size, int level)
{
    // Level -1 has the low byte 255, cut to 31, so a size of 64 gives 0 and the answer is 1.
    // Shifting an int by 32 or more would be undefined.
    const int shift = std::min(level & 0xFF, 31);
    return std::max(1, size >> shift);
}

MonoArray* NewColorArray(std::int64_t count)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    if (common == nullptr || count < 0)
        return nullptr;
    return CreateScriptingValueArray(common->color, nullptr, static_cast<std::size_t>(count), sizeof(ColorRGBAf));
}

std::int64_t MaxPixelBlock(int width, int height, int depth)
{
    // Widened before the first multiplication: 65536 x 65536 gives 4294967296, which an int could
    // not hold.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::max(width, 1)) * std::max(height, 1) *
                                         std::max(depth, 1));
}

bool LoadImageForScript(Texture2D& texture, const std::uint8_t* bytes, std::size_t size)
{
    // Read before loading, because the load may change the format.
    const TextureFormat format = texture.GetTextureFormat();
    const bool compress = format == TextureFormat::DXT1 || format == TextureFormat::DXT3 || format == TextureFormat::DXT5;
    LoadImageIntoTexture(texture, bytes, size, compress ? 1 : 0, false);
    // Bytes of neither format still leave a usable placeholder.
    return !TextureFormatIsCompressed(texture.GetTextureFormat());
}
