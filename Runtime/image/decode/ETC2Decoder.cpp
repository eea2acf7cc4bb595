/*
 * Decodes ETC2 images one 4x4 block at a time through a single loop that the three public image
 * functions share, each passing its own kind. A colour half becomes 16 RGB triplets, alpha comes
 * from its own block, from punch-through or is set to 255, and CopyBlock merges the two into the
 * destination. The T, H and planar modes have no field of their own: DecodeETCColorBlock
 * recognises them by a red, green or blue sum that leaves the 5-bit range.
 */
#include "Runtime/image/decode/ETC2Decoder.h"

#include "Runtime/image/decode/CompressedSource.h"
#include "Runtime/image/decode/ETCTables.h"
#include "Runtime/image/formats/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
// Channels are int so that a sum with a modifier can pass below 0 or above 255 before it is
// clamped.
struct RGB
{
    int r, g, b;
};

int Clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

// The count must stay below 32, or the shift of 1u is undefined; the widest field read here has 8
// bits.
int Bits(UInt64 v, int low, int count)
{
    return static_cast<int>((v >> low) & ((1u << count) - 1));
}

// Like the three helpers below, fills the freed low bits with the value's top bits, so that zero
// stays 0 and the maximum becomes 255. Here 10 gives 170.
int Extend4(int v)
{
    return v << 4 | v;
}
int Extend5(int v)
{
    return v << 3 | v >> 2;
}
int Extend6(int v)
{
    return v << 2 | v >> 4;
}
int Extend7(int v)
{
    return v << 1 | v >> 6;
}

RGB Extend4(int r, int g, int b)
{
    return {Extend4(r), Extend4(g), Extend4(b)};
}

// Adds one offset to all three channels but clamps each alone: (250, 100, 0) plus 17 is (255, 117,
// 17).
RGB Offset(const RGB& c, int d)
{
    return {Clamp255(c.r + d), Clamp255(c.g + d), Clamp255(c.b + d)};
}

// The index of the pixel at (column, row): its bits run down the columns.
int PixelIndex(UInt64 v, int column, int row)
{
    // The high bits of the indices lie in bits 16 to 31 and the low bits in 0 to 15. Column 1, row
    // 2 is k = 6, read from bits 22 and 6.
    const int k = column * 4 + row;
    return Bits(v, 16 + k, 1) << 1 | Bits(v, k, 1);
}

// Stores in raster order, although indices are read in column order. With a null alpha the value a
// is dropped, and the caller fills alpha itself.
void Put(UInt8 rgb[48], UInt8* alpha, int column, int row, const RGB& c, int a)
{
    const int p = row * 4 + column;
    rgb[p * 3 + 0] = static_cast<UInt8>(c.r);
    rgb[p * 3 + 1] = static_cast<UInt8>(c.g);
    rgb[p * 3 + 2] = static_cast<UInt8>(c.b);
    if (alpha != nullptr)
        alpha[p] = static_cast<UInt8>(a);
}

// T and H modes: four paint colours chosen by the pixel index; index 2 is
// transparent in a punch-through block that is not opaque.
void DecodePaintColors(UInt64 v, const RGB paint[4], UInt8 rgb[48], UInt8* alpha, bool transparentIndex2)
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            const int index = PixelIndex(v, column, row);
            if (transparentIndex2 && index == 2)
                Put(rgb, alpha, column, row, {0, 0, 0}, 0);
            else
                Put(rgb, alpha, column, row, paint[index], 255);
        }
}

// The first red is split around bit 58, and bits 61 to 63 are skipped too, since those bits carry
// no colour and leave room to force the red overflow that selects this mode. Bit 33, the
// differential bit, likewise splits the distance codeword: 2 and 1 give entry 5, a distance of 32.
void DecodeTMode(UInt64 v, UInt8 rgb[48], UInt8* alpha, bool transparentIndex2)
{
    const RGB c1 = Extend4(Bits(v, 59, 2) << 2 | Bits(v, 56, 2), Bits(v, 52, 4), Bits(v, 48, 4));
    const RGB c2 = Extend4(Bits(v, 44, 4), Bits(v, 40, 4), Bits(v, 36, 4));
    const int d = kETC2Distances[Bits(v, 34, 2) << 1 | Bits(v, 32, 1)];
    const RGB paint[4] = {c1, Offset(c2, d), c2, Offset(c2, -d)};
    DecodePaintColors(v, paint, rgb, alpha, transparentIndex2);
}

// Only two bits of the distance codeword are stored. The lowest comes from comparing the two
// colours as 12-bit numbers before they are widened: stored bits 1 and 0 with the first colour
// 0x123 and the second 0x0FF give entry 5.
void DecodeHMode(UInt64 v, UInt8 rgb[48], UInt8* alpha, bool transparentIndex2)
{
    const int r1 = Bits(v, 59, 4), g1 = Bits(v, 56, 3) << 1 | Bits(v, 52, 1);
    const int b1 = Bits(v, 51, 1) << 3 | Bits(v, 47, 3);
    const int r2 = Bits(v, 43, 4), g2 = Bits(v, 39, 4), b2 = Bits(v, 35, 4);
    const int ordered = (r1 << 8 | g1 << 4 | b1) >= (r2 << 8 | g2 << 4 | b2) ? 1 : 0;
    const int d = kETC2Distances[Bits(v, 34, 1) << 2 | Bits(v, 32, 1) << 1 | ordered];
    const RGB c1 = Extend4(r1, g1, b1), c2 = Extend4(r2, g2, b2);
    const RGB paint[4] = {Offset(c1, d), Offset(c1, -d), Offset(c2, d), Offset(c2, -d)};
    DecodePaintColors(v, paint, rgb, alpha, transparentIndex2);
}

// Blends three colours: o at the top left pixel, h at column 4 and w at row 4, both just outside
// the block. There is no transparent case, so alpha is 255 even in a punch-through block that is
// not opaque.
void DecodePlanarMode(UInt64 v, UInt8 rgb[48], UInt8* alpha)
{
    const RGB o = {Extend6(Bits(v, 57, 6)), Extend7(Bits(v, 56, 1) << 6 | Bits(v, 49, 6)),
                   Extend6(Bits(v, 48, 1) << 5 | Bits(v, 43, 2) << 3 | Bits(v, 39, 3))};
    const RGB h = {Extend6(Bits(v, 34, 5) << 1 | Bits(v, 32, 1)), Extend7(Bits(v, 25, 7)), Extend6(Bits(v, 19, 6))};
    const RGB w = {Extend6(Bits(v, 13, 6)), Extend7(Bits(v, 6, 7)), Extend6(Bits(v, 0, 6))};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            // The 2 rounds to nearest. With oc 0 and hc 255, column 3 of row 0 gives 191. The
            // clamp is needed because the far corner can overshoot: with vc 255 as well it reaches
            // 383.
            auto channel = [&](int oc, int hc, int vc) {
                return Clamp255((column * (hc - oc) + row * (vc - oc) + 4 * oc + 2) >> 2);
            };
            Put(rgb, alpha, column, row, {channel(o.r, h.r, w.r), channel(o.g, h.g, w.g), channel(o.b, h.b, w.b)},
                255);
        }
}

// Individual and differential modes: two sub-blocks of 2x4 (flip 0, side by
// side) or 4x2 (flip 1, one above the other), each a base colour and a table.
void DecodeSubBlocks(UInt64 v, const RGB base[2], UInt8 rgb[48], UInt8* alpha, bool punchThroughTransparent)
{
    const bool flip = Bits(v, 32, 1) != 0;
    const int tables[2] = {Bits(v, 37, 3), Bits(v, 34, 3)};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            const int sub = flip ? (row >= 2) : (column >= 2);
            const int index = PixelIndex(v, column, row);
            if (punchThroughTransparent && index == 2)
            {
                Put(rgb, alpha, column, row, {0, 0, 0}, 0);
                continue;
            }
            // In a punch-through block that is not opaque, index 0 adds nothing.
            const int modifier = punchThroughTransparent && index == 0 ? 0 : kETCIntensityModifiers[tables[sub]][index];
            // With table 2, index 3 adds -29, so a base of (20, 100, 200) becomes (0, 71, 171).
            Put(rgb, alpha, column, row, Offset(base[sub], modifier), 255);
        }
}

// The calling loop skips blocks that start outside the destination, so rows and columns are at
// least 1 here.
void CopyBlock(UInt8* destination, int destWidth, int destHeight, int blockX, int blockY, const UInt8 rgb[48],
               const UInt8 alpha[16])
{
    const int rows = std::min(4, destHeight - blockY * 4);
    const int columns = std::min(4, destWidth - blockX * 4);
    for (int row = 0; row < rows; ++row)
    {
        UInt8* out = destination + (static_cast<size_t>(blockY * 4 + row) * destWidth + blockX * 4) * 4;
        for (int column = 0; column < columns; ++column, out += 4)
        {
            const int p = row * 4 + column;
            out[0] = rgb[p * 3];
            out[1] = rgb[p * 3 + 1];
            out[2] = rgb[p * 3 + 2];
            out[3] = alpha[p];
        }
    }
}

// The values index kFormats in DecodeETC2Image, so both must keep the same order.
enum ETC2Kind
{
    kETC2RGB,
    kETC2RGBA1,
    kETC2RGBA8,
};

bool DecodeETC2Image(ETC2Kind kind, UInt8* destination, const UInt8* source, size_t sourceSize, int width,
                     int height, int destWidth, int destHeight)
{
    static const TextureFormat kFormats[3] = {TextureFormat::ETC2_RGB, TextureFormat::ETC2_RGBA1,
                                              TextureFormat::ETC2_RGBA8};
    const size_t blockBytes = kind == kETC2RGBA8 ? 16 : 8;
    // Runs before the first read. Zero sides need 0 bytes, pass, and leave the loops empty.
    if (!CheckCompressedSource(kFormats[kind], width, height, sourceSize, Count4x4Blocks(width, height) * blockBytes))
        return false;
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    for (int by = 0; by < blocksY && by * 4 < destHeight; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const UInt8* block = source + (static_cast<size_t>(by) * blocksX + bx) * blockBytes;
            if (bx * 4 >= destWidth)
                continue;
            UInt8 rgb[48];
            UInt8 alpha[16];
            if (kind == kETC2RGBA8)
            {
                // The alpha half comes first in the 16 bytes, the colour half second.
                DecodeEACAlphaBlock(ReadBigEndian64(block), alpha);
                DecodeETCColorBlock(ReadBigEndian64(block + 8), rgb, nullptr, false);
            }
            else if (kind == kETC2RGBA1)
                DecodeETCColorBlock(ReadBigEndian64(block), rgb, alpha, true);
            else
            {
                DecodeETCColorBlock(ReadBigEndian64(block), rgb, nullptr, false);
                std::memset(alpha, 255, sizeof(alpha));
            }
            CopyBlock(destination, destWidth, destHeight, bx, by, rgb, alpha);
        }
    return true;
}
} // namespace

// The order of the overflow tests matters: red is tried before green and green before blue, so a
// block overflowing in red and green is T mode. A red of 30 with a delta of 3 makes 33 and selects
// it.
void DecodeETCColorBlock(UInt64 v, UInt8 rgb[48], UInt8* alpha, bool punchThrough)
{
    const bool differential = Bits(v, 33, 1) != 0;
    if (!punchThrough && !differential)
    {
        const RGB base[2] = {Extend4(Bits(v, 60, 4), Bits(v, 52, 4), Bits(v, 44, 4)),
                             Extend4(Bits(v, 56, 4), Bits(v, 48, 4), Bits(v, 40, 4))};
        DecodeSubBlocks(v, base, rgb, alpha, false);
        return;
    }
    // With punch-through the differential bit says the block is opaque; such
    // blocks always use the differential layout and its overflow modes.
    const bool transparent = punchThrough && !differential;
    // Reads three bits as two's complement: 0 to 3 stay, 4 to 7 become -4 to -1.
    auto signed3 = [](int d) { return d >= 4 ? d - 8 : d; };
    const int r = Bits(v, 59, 5), g = Bits(v, 51, 5), b = Bits(v, 43, 5);
    const int r2 = r + signed3(Bits(v, 56, 3)), g2 = g + signed3(Bits(v, 48, 3)), b2 = b + signed3(Bits(v, 40, 3));
    if (r2 < 0 || r2 > 31)
        DecodeTMode(v, rgb, alpha, transparent);
    else if (g2 < 0 || g2 > 31)
        DecodeHMode(v, rgb, alpha, transparent);
    else if (b2 < 0 || b2 > 31)
        DecodePlanarMode(v, rgb, alpha);
    else
    {
        // The delta is added at 5 bits and the sum widened afterwards; widening first would change
        // the result.
        const RGB base[2] = {{Extend5(r), Extend5(g), Extend5(b)}, {Extend5(r2), Extend5(g2), Extend5(b2)}};
        DecodeSubBlocks(v, base, rgb, alpha, transparent);
    }
}

// Each pixel is the base plus multiplier times a table entry: base 100, multiplier 2, table 0 and
// code 3 give 70. A multiplier of 0 leaves the base everywhere. Codes run down the columns from
// the top bits, the first at bits 45 to 47, whereas colour indices count up from bit 0.
void DecodeEACAlphaBlock(UInt64 v, UInt8 alpha[16])
{
    const int base = Bits(v, 56, 8), multiplier = Bits(v, 52, 4);
    const int* modifiers = kEACModifiers[Bits(v, 48, 4)];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            const int k = column * 4 + row;
            alpha[row * 4 + column] = static_cast<UInt8>(Clamp255(base + multiplier * modifiers[Bits(v, 45 - 3 * k, 3)]));
        }
}

bool DecodeETC2RGBImage(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                        int destWidth, int destHeight)
{
    return DecodeETC2Image(kETC2RGB, destination, source, sourceSize, width, height, destWidth, destHeight);
}

bool DecodeETC2RGBA1Image(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                          int destWidth, int destHeight)
{
    return DecodeETC2Image(kETC2RGBA1, destination, source, sourceSize, width, height, destWidth, destHeight);
}

// Needs twice the source bytes of the other two kinds for the same size.
bool DecodeETC2RGBA8Image(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                          int destWidth, int destHeight)
{
    return DecodeETC2Image(kETC2RGBA8, destination, source, sourceSize, width, height, destWidth, destHeight);
}
