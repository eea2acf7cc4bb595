// Image views over arbitrary sizes and bytes: the first ten bytes choose two
// formats, the source's sides and row bytes, a destination size, a blit mode
// and a position; the rest is the source's memory. Views are made through the
// checked constructor, as for sizes from a file, then blitted, scaled, copied
// at the position, cleared, flipped and read as colours.

#include "Runtime/image/formats/Image.h"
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
    if (size < 10)
        return 0;
    const TextureFormat from = static_cast<TextureFormat>(data[0] % 16);
    const TextureFormat to = static_cast<TextureFormat>(data[1] % 16);
    const int width = data[2] % 64, height = data[3] % 64;
    const int rowBytes = width * TextureFormatBytesPerPixel(from) + static_cast<int8_t>(data[4]) % 8;
    const int toWidth = 1 + data[5] % 48, toHeight = 1 + data[6] % 48;
    const int mode = data[7] % 4;
    const int x = static_cast<int8_t>(data[8]) % 70, y = static_cast<int8_t>(data[9]) % 70;
    std::vector<uint8_t> memory(data + 10, data + size);

    ImageReference source(width, height, rowBytes, from, memory.data(), memory.size());
    Image target(toWidth, toHeight, to);
    target.BlitImage(source, mode);
    target.BlitImageAt(x, y, source);
    ImageReference clipped = ImageReference::ClipImage(source, x, y, toWidth, toHeight);
    clipped.FlipImageY();
    clipped.ClearImage(ColorRGBA32(data[5], data[6], data[7], data[8]), data[9] & 3);
    Image reformatted(width, height, from);
    reformatted.ReformatFrom(source, toWidth, toHeight, to, mode);

    ColorRGBA32 pixel;
    GetImagePixel32(pixel, memory.data(), memory.size(), width, height, from, mode & 1, x, y);
    ColorRGBAf sample;
    GetImagePixelBilinear(sample, memory.data(), memory.size(), width, height, from, mode & 1, x / 7.0f, y / 3.0f);
    ColorRGBAf colors[8 * 8];
    GetImagePixels(memory.data(), memory.size(), width, height, from, x, y, 1 + data[5] % 8, 1 + data[6] % 8, colors);
    SetImagePixels(memory.data(), memory.size(), width, height, from, x, y, 1 + data[5] % 8, 1 + data[6] % 8, 64,
                   colors);
    SetImagePixel(source, x, y, mode & 1, sample);
    return 0;
}
