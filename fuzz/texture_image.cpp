// PNG and JPEG bytes through the texture image loader, as a script's
// LoadImage or a download hands them over. No device exists, so nothing is
// uploaded; the decoded pixels stay in the texture.
//
// A PNG whose header declares more than 1024 x 1024 pixels, and no more than
// the loader takes, is loaded only when the input's last byte is 0xF0 (seeds
// *_full_range.png; the decoder reads nothing past the file's end chunk, so
// the byte changes nothing there). A few-kilobyte file can hold such an
// image, and a mutant of one decoded millions of rows' pixels into fresh
// pages before its data failed: one input in fifteen took nine tenths of
// the target's time. Larger claims are refused from the header and stay.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
constexpr std::uint64_t kBoundedPixels = 1024 * 1024;
constexpr std::uint8_t kFullRange = 0xF0;

std::uint32_t BigEndian32(const uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

/// The pixels a PNG's header declares; 0 for anything else.
std::uint64_t DeclaredPNGPixels(const uint8_t* data, size_t size)
{
    static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (size < 24 || std::memcmp(data, kStart, sizeof(kStart)) != 0)
        return 0;
    return std::uint64_t(BigEndian32(data + 16)) * BigEndian32(data + 20);
}
} // namespace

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
    const std::uint64_t pixels = DeclaredPNGPixels(data, size);
    if (pixels > kBoundedPixels && pixels <= static_cast<std::uint64_t>(kMaxDecodedImagePixels) &&
        data[size - 1] != kFullRange)
        return 0;
    Texture2D* texture = ProduceObject<Texture2D>();
    if (texture == nullptr)
        return 0;
    LoadImageIntoTexture(*texture, data, size);
    DestroyObjectAndFree(texture);
    return 0;
}
