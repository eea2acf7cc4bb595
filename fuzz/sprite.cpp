// The serialized read of Sprite on arbitrary bytes. The first byte's low bit
// gives the read sprite a readable 64 x 64 texture, as a loaded reference
// would, so the after-load UVs and the outline tracing over the read
// rectangle run too; the rest is the sprite's data.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr int kTextureSide = 64;

Texture2D* g_Texture = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    RegisterAllClasses();
    Object::CallClassInitializers();
    g_Texture = ProduceObject<Texture2D>();
    g_Texture->InitTexture(kTextureSide, kTextureSide, TextureFormat::RGBA32, 0, 1);
    // A disc of opaque pixels, so outlines have something to trace.
    std::vector<ColorRGBA32> pixels(kTextureSide * kTextureSide);
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x)
            pixels[y * kTextureSide + x] =
                ColorRGBA32(255, 255, 255, (x - 32) * (x - 32) + (y - 32) * (y - 32) < 400 ? 255 : 0);
    g_Texture->SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Sprite* sprite = ProduceObject<Sprite>();
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    ReadObjectFromBuffer(*sprite, bytes);
    if ((data[0] & 1) != 0)
        sprite->GetRenderData().texture = g_Texture;
    sprite->CheckConsistency();
    sprite->AwakeAfterLoad(kDidLoadFromDisk);
    if ((data[0] & 1) != 0)
    {
        std::vector<std::vector<Vector2f>> paths;
        sprite->GenerateOutline(0.5f, 0, true, paths, -1);
        sprite->GetInnerUV();
        sprite->GetOuterUV();
    }
    DestroyObjectAndFree(sprite);
    return 0;
}
