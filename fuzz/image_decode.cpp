// The software decoder on arbitrary bytes: the first eight choose the format,
// the image's sides and the destination's padding; the rest is the source, of
// whatever length. The destination is sized exactly, so a write outside it,
// or a read past the source, is caught.

#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/pixels/ImagePixels.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const TextureFormat format = static_cast<TextureFormat>(data[0] % 64);
    // Sides up to 255, small ones likely; negative ones now and then.
    const int width = (data[1] & 0x80) != 0 ? -static_cast<int>(data[1] & 3) : data[1];
    const int height = data[2];
    const int destWidth = width + (data[3] & 7), destHeight = height + (data[4] & 7);
    const std::vector<uint8_t> source(data + 8, data + size);
    if (destWidth > 0 && destHeight > 0)
    {
        std::vector<uint8_t> destination(static_cast<size_t>(destWidth) * destHeight * 4);
        DecompressTextureImage(format, width, height, source.data(), source.size(), destWidth, destHeight,
                               destination.data());
    }
    // The pixel reads of compressed images decode blocks too.
    ColorRGBA32 pixel;
    GetImagePixel32(pixel, source.data(), source.size(), width, height, format, data[5] & 1,
                    static_cast<int8_t>(data[6]), static_cast<int8_t>(data[7]));
    ColorRGBAf colors[16 * 16];
    GetImagePixels(source.data(), source.size(), width, height, format, data[6] % 9, data[7] % 9, 1 + data[5] % 16,
                   1 + data[4] % 16, colors);
    return 0;
}
