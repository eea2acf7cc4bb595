/*
 * Walks the blocks of a DXT image row by row, decodes each into a 64-byte RGBA scratch buffer and
 * copies the part that lies inside the destination. The colour pass sets alpha to 255, and for
 * DXT3 and DXT5 an alpha pass then overwrites it, so the colour pass must run first. The source
 * size is checked before the first block is read.
 */
#include "Runtime/image/decode/DXTDecoder.h"

#include "Runtime/image/decode/CompressedSource.h"

#include <algorithm>

namespace
{
UInt32 ReadLittleEndian(const UInt8* p, int bytes)
{
    UInt32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The point k/n of the way from a to b as the GL driver's sampler
// interpolates it: a + (b - a) x w / 256 rounded down, w = floor(k x 255 / n),
// so a texture decoded here looks the same as one the GPU decodes.
int Lerp(int a, int b, int k, int n)
{
    // With k = 1 and n = 3 the weight is 85, so going from 0 to 255 gives 84, and from 255 to 0
    // gives 170, as the shift rounds a negative product down.
    return a + (((b - a) * (k * 255 / n)) >> 8);
}

// 16 RGBA pixels in raster order from an 8-byte colour block. DXT3 and DXT5
// always interpolate four colours; a DXT1 block only when its first colour is
// above the second, else it has three and black.
void DecodeColorBlock(const UInt8* block, UInt8 out[64], bool alwaysFourColors)
{
    const UInt32 c0 = ReadLittleEndian(block, 2), c1 = ReadLittleEndian(block + 2, 2);
    const UInt32 indices = ReadLittleEndian(block + 4, 4);
    // Widens 5:6:5 channels by repeating their top bits in the low ones, so 31 and 63 both reach
    // 255.
    auto expand = [](UInt32 c, int channel) {
        const UInt32 r = c >> 11, g = (c >> 5) & 63, b = c & 31;
        return channel == 0 ? (r << 3 | r >> 2) : channel == 1 ? (g << 2 | g >> 4) : (b << 3 | b >> 2);
    };
    UInt8 palette[4][4];
    const bool four = alwaysFourColors || c0 > c1;
    for (int ch = 0; ch < 3; ++ch)
    {
        const int a = static_cast<int>(expand(c0, ch)), b = static_cast<int>(expand(c1, ch));
        palette[0][ch] = static_cast<UInt8>(a);
        palette[1][ch] = static_cast<UInt8>(b);
        palette[2][ch] = static_cast<UInt8>(four ? Lerp(a, b, 1, 3) : (a + b + 1) / 2);
        palette[3][ch] = static_cast<UInt8>(four ? Lerp(a, b, 2, 3) : 0);
    }
    for (auto& entry : palette)
        entry[3] = 255;
    // Two index bits per pixel, lowest first: pixel 5 uses bits 10 and 11.
    for (int p = 0; p < 16; ++p)
        std::copy(palette[(indices >> (2 * p)) & 3], palette[(indices >> (2 * p)) & 3] + 4, out + p * 4);
}

// Four bits per pixel, low nibble first. Multiplying by 17 spreads 0 to 15 over 0 to 255, so 8
// becomes 136.
void DecodeExplicitAlpha(const UInt8* block, UInt8 out[64])
{
    for (int p = 0; p < 16; ++p)
    {
        const UInt32 nibble = (block[p / 2] >> (4 * (p & 1))) & 15;
        out[p * 4 + 3] = static_cast<UInt8>(nibble * 17);
    }
}

// Two end values, then 48 bits of 3-bit codes with the first pixel lowest. The order of the ends
// picks the mode: a0 > a1 gives six steps between them, otherwise four steps plus fixed 0 and 255.
// With ends 200 and 100, code 2 gives 185.
void DecodeInterpolatedAlpha(const UInt8* block, UInt8 out[64])
{
    const int a0 = block[0], a1 = block[1];
    UInt64 indices = 0;
    for (int i = 7; i >= 2; --i)
        indices = indices << 8 | block[i];
    for (int p = 0; p < 16; ++p)
    {
        const int code = static_cast<int>((indices >> (3 * p)) & 7);
        int a;
        if (code == 0)
            a = a0;
        else if (code == 1)
            a = a1;
        else if (a0 > a1)
            a = Lerp(a0, a1, code - 1, 7);
        else if (code < 6)
            a = Lerp(a0, a1, code - 1, 5);
        else
            a = code == 6 ? 0 : 255;
        out[p * 4 + 3] = static_cast<UInt8>(a);
    }
}
} // namespace

bool DecodeDXTImage(TextureFormat format, UInt8* destination, const UInt8* source, size_t sourceSize, int width,
                    int height, int destWidth, int destHeight)
{
    if (format != TextureFormat::DXT1 && format != TextureFormat::DXT3 && format != TextureFormat::DXT5)
        return false;
    const size_t blockBytes = format == TextureFormat::DXT1 ? 8 : 16;
    if (!CheckCompressedSource(format, width, height, sourceSize, Count4x4Blocks(width, height) * blockBytes))
        return false;
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    for (int by = 0; by < blocksY && by * 4 < destHeight; ++by)
        for (int bx = 0; bx < blocksX && bx * 4 < destWidth; ++bx)
        {
            // The row stride is the source's blocksX even when the destination clips columns away.
            const UInt8* block = source + (static_cast<size_t>(by) * blocksX + bx) * blockBytes;
            UInt8 pixels[64];
            if (format == TextureFormat::DXT1)
                DecodeColorBlock(block, pixels, false);
            else
            {
                DecodeColorBlock(block + 8, pixels, true);
                if (format == TextureFormat::DXT3)
                    DecodeExplicitAlpha(block, pixels);
                else
                    DecodeInterpolatedAlpha(block, pixels);
            }
            // Blocks at the right and bottom edges are cut: with destWidth 6 the second block
            // gives 2 columns.
            const int rows = std::min(4, destHeight - by * 4), columns = std::min(4, destWidth - bx * 4);
            for (int row = 0; row < rows; ++row)
                std::copy(pixels + row * 16, pixels + row * 16 + columns * 4,
                          destination + (static_cast<size_t>(by * 4 + row) * destWidth + bx * 4) * 4);
        }
    return true;
}
