// Bytes a script hands to Texture2D.LoadImage (network bytes, often), into
// a texture in the state the first byte picks: its format (a block format
// among them), mip maps and size. Whatever the bytes, the texture ends with
// pixels of at most 10000 pixels a side, and the call answers true unless
// the texture was left compressed.

#include "Runtime/bindings/rendering/textures/TextureBindingSupport.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    RegisterAllClasses();
    Object::CallClassInitializers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const TextureFormat kFormats[] = {TextureFormat::ARGB32, TextureFormat::RGB24, TextureFormat::Alpha8,
                                             TextureFormat::RGBA32, TextureFormat::DXT5, TextureFormat::DXT1,
                                             TextureFormat::RGB565, TextureFormat::ARGB4444};
    const uint8_t state = data[0];
    Texture2D* texture = ProduceObject<Texture2D>();
    if (texture == nullptr)
        return 0;
    texture->Reset();
    const int side = 4 << (state >> 6);
    if (!texture->InitTexture(side, side, kFormats[state & 7], (state & 8) != 0 ? kTextureCreateMipmaps : 0, 1))
    {
        DestroyObjectAndFree(texture);
        return 0;
    }
    const bool answer = LoadImageForScript(*texture, data + 1, size - 1);
    const bool compressed = TextureFormatIsCompressed(texture->GetTextureFormat());
    if (answer == compressed || texture->GetDataWidth() > kMaxTextureSide || texture->GetDataHeight() > kMaxTextureSide ||
        (!compressed && texture->GetRawImageData() == nullptr))
        std::abort();
    DestroyObjectAndFree(texture);
    return 0;
}
