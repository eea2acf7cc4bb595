// PVRTC version 1. Each 64-bit block holds 32 bits of modulation and two
// colours; a pixel blends colours A and B, each interpolated bilinearly from
// the four blocks whose centres surround the pixel, by its modulation weight.
//
// The rules this decoder follows where the format leaves a choice:
// - Colours widen by bit repetition: 4- and 3-bit colour channels to 5 bits,
//   the 3-bit alpha of a translucent colour to 4 bits ((a << 1) | (a >> 2)).
// - Interpolation: for a pixel at (fx, fy) from the centre of the top-left
//   block P of its 2x2 neighbourhood (P, Q to its right, R below, S below
//   right; 0 <= fx < W and 0 <= fy < 4 with W the block width), each channel is
//   v = (4 - fy) * ((W - fx) * P + fx * Q) + fy * ((W - fx) * R + fx * S), then
//   widened to 8 bits: colour (v >> 7) + (v >> 2) and alpha (v >> 5) + (v >> 1)
//   at 2 bits per pixel (W = 8), colour (v >> 6) + (v >> 1) and alpha
//   (v >> 4) + v at 4 bits per pixel (W = 4). Neighbourhoods wrap around the
//   image's block grid.
// - At 2 bits per pixel, a block with the mode flag stores 2-bit values for
//   the pixels with (x ^ y) even, in raster order, weights {0, 3, 5, 8}. Bit 0
//   of the modulation word chooses the fill of the other pixels: clear, the
//   rounded average of the four neighbours ((up + down + left + right + 2) / 4);
//   set, of the two left and right ((l + r + 1) / 2) when bit 20 is clear, or
//   of the two above and below when it is set. The first stored value's low bit
//   is taken from its high bit; in the two-neighbour fills so is the low bit of
//   the value at (4, 2). Neighbours are the stored values of whatever block
//   they lie in (a block without the flag counts its bits as 0 or 3).
// - Pixels beyond the block grid (sides that are not multiples of the block
//   size) repeat the grid from its start; block counts that are not powers of
//   two have no Morton order and are refused.

#include "Runtime/image/decode/PVRTCDecoder.h"

#include "Runtime/image/decode/CompressedSource.h"
#include "Runtime/image/formats/TextureFormat.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>

namespace
{
const int kWeights[4] = {0, 3, 5, 8};

struct UnpackedBlock
{
    int blockX = -1, blockY = -1;
    /// R, G, B at 5 bits and A at 4 bits.
    int colorA[4];
    int colorB[4];
    /// 2 bits: 0 one bit per pixel, 1 four-neighbour fill, 2 left-right fill, 3 up-down fill.
    int fillMode = 0;
    /// [row][column]: 2-bit values at 2 bits per pixel, weights at 4 bits per pixel.
    UInt8 values[4][8];
    /// 4 bits per pixel: the punch-through pixels, alpha 0.
    bool punch[4][4];
};

int Repeat(int v, int from, int to)
{
    return v << (to - from) | v >> (2 * from - to);
}

void UnpackColor(UInt32 half, bool isColorA, int out[4])
{
    if ((half & 0x8000) != 0)
    {
        out[0] = (half >> 10) & 31;
        out[1] = (half >> 5) & 31;
        out[2] = isColorA ? Repeat((half >> 1) & 15, 4, 5) : half & 31;
        out[3] = 15;
    }
    else
    {
        out[0] = Repeat((half >> 8) & 15, 4, 5);
        out[1] = Repeat((half >> 4) & 15, 4, 5);
        out[2] = isColorA ? Repeat((half >> 1) & 7, 3, 5) : Repeat(half & 15, 4, 5);
        out[3] = Repeat((half >> 12) & 7, 3, 4);
    }
}

UInt32 ReadWord(const UInt8* p)
{
    return static_cast<UInt32>(p[0]) | static_cast<UInt32>(p[1]) << 8 | static_cast<UInt32>(p[2]) << 16 |
           static_cast<UInt32>(p[3]) << 24;
}

void Unpack(const UInt8* block, bool twoBits, UnpackedBlock& out)
{
    UInt32 modulation = ReadWord(block);
    const UInt32 color = ReadWord(block + 4);
    UnpackColor(color & 0xFFFF, true, out.colorA);
    UnpackColor(color >> 16, false, out.colorB);
    const bool flag = (color & 1) != 0;
    if (!twoBits)
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x, modulation >>= 2)
            {
                const int v = modulation & 3;
                out.values[y][x] = static_cast<UInt8>(flag ? (v == 0 ? 0 : v == 3 ? 8 : 4) : kWeights[v]);
                out.punch[y][x] = flag && v == 2;
            }
        return;
    }
    if (!flag)
    {
        out.fillMode = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x, modulation >>= 1)
                out.values[y][x] = (modulation & 1) != 0 ? 3 : 0;
        return;
    }
    out.fillMode = 1;
    if ((modulation & 1) != 0)
    {
        out.fillMode = (modulation & (1u << 20)) != 0 ? 3 : 2;
        modulation = (modulation & ~(1u << 20)) | ((modulation >> 1) & (1u << 20));
    }
    modulation = (modulation & ~1u) | ((modulation >> 1) & 1u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            if (((x ^ y) & 1) == 0)
            {
                out.values[y][x] = modulation & 3;
                modulation >>= 2;
            }
            else
                out.values[y][x] = 0;
}

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

bool IsPowerOfTwo(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

class PVRTCImage
{
public:
    PVRTCImage(const UInt8* source, int blocksX, int blocksY, bool twoBits)
        : m_Source(source), m_BlocksX(blocksX), m_BlocksY(blocksY), m_TwoBits(twoBits), m_BlockWidth(twoBits ? 8 : 4)
    {
    }

    void DecodePixel(int px, int py, UInt8 out[4])
    {
        const int w = m_BlockWidth;
        const int gx = px - w / 2, gy = py - 2;
        const int wx = FloorDiv(gx, w), wy = FloorDiv(gy, 4);
        const int fx = gx - wx * w, fy = gy - wy * 4;
        const UnpackedBlock& p = Block(wx, wy, 0);
        const UnpackedBlock& q = Block(wx + 1, wy, 1);
        const UnpackedBlock& r = Block(wx, wy + 1, 2);
        const UnpackedBlock& s = Block(wx + 1, wy + 1, 3);

        bool punch = false;
        const int weight = Weight(px, py, punch);
        for (int c = 0; c < 4; ++c)
        {
            auto blend = [&](int pc, int qc, int rc, int sc) {
                return (4 - fy) * ((w - fx) * pc + fx * qc) + fy * ((w - fx) * rc + fx * sc);
            };
            const int va = blend(p.colorA[c], q.colorA[c], r.colorA[c], s.colorA[c]);
            const int vb = blend(p.colorB[c], q.colorB[c], r.colorB[c], s.colorB[c]);
            const int a = Widen(va, c == 3), b = Widen(vb, c == 3);
            out[c] = static_cast<UInt8>((a * (8 - weight) + b * weight) >> 3);
        }
        if (punch)
            out[3] = 0;
    }

private:
    int Widen(int v, bool alpha) const
    {
        if (m_TwoBits)
            return alpha ? (v >> 5) + (v >> 1) : (v >> 7) + (v >> 2);
        return alpha ? (v >> 4) + v : (v >> 6) + (v >> 1);
    }

    // The modulation weight of the pixel at grid position (px, py).
    int Weight(int px, int py, bool& punch)
    {
        const int w = m_BlockWidth;
        const UnpackedBlock& own = At(px, py);
        const int lx = px % w, ly = py % 4;
        if (!m_TwoBits)
        {
            punch = own.punch[ly][lx];
            return own.values[ly][lx];
        }
        if (own.fillMode == 0 || ((lx ^ ly) & 1) == 0)
            return kWeights[own.values[ly][lx]];
        auto neighbour = [&](int dx, int dy) {
            const int nx = px + dx, ny = py + dy;
            return kWeights[At(nx, ny).values[Wrap(ny, 4 * m_BlocksY) % 4][Wrap(nx, w * m_BlocksX) % w]];
        };
        if (own.fillMode == 1)
            return (neighbour(0, -1) + neighbour(0, 1) + neighbour(-1, 0) + neighbour(1, 0) + 2) / 4;
        if (own.fillMode == 2)
            return (neighbour(-1, 0) + neighbour(1, 0) + 1) / 2;
        return (neighbour(0, -1) + neighbour(0, 1) + 1) / 2;
    }

    static int Wrap(int v, int size)
    {
        return ((v % size) + size) % size;
    }

    // The block holding grid position (x, y), from the four of the current neighbourhood.
    const UnpackedBlock& At(int x, int y)
    {
        const int bx = Wrap(x, m_BlockWidth * m_BlocksX) / m_BlockWidth, by = Wrap(y, 4 * m_BlocksY) / 4;
        for (const UnpackedBlock& block : m_Cache)
            if (block.blockX == bx && block.blockY == by)
                return block;
        return Block(bx, by, 4);
    }

    // Block (x, y), wrapped, unpacked into cache slot `slot` unless it is there already.
    const UnpackedBlock& Block(int x, int y, int slot)
    {
        const int bx = Wrap(x, m_BlocksX), by = Wrap(y, m_BlocksY);
        UnpackedBlock& block = m_Cache[slot];
        if (block.blockX != bx || block.blockY != by)
        {
            Unpack(m_Source + static_cast<size_t>(PVRTCTwiddleIndex(m_BlocksX, m_BlocksY, bx, by)) * 8, m_TwoBits,
                   block);
            block.blockX = bx;
            block.blockY = by;
        }
        return block;
    }

    const UInt8* m_Source;
    int m_BlocksX, m_BlocksY;
    bool m_TwoBits;
    int m_BlockWidth;
    // The neighbourhood P, Q, R, S and one spare slot.
    UnpackedBlock m_Cache[5];
};
} // namespace

UInt32 PVRTCTwiddleIndex(UInt32 blocksX, UInt32 blocksY, UInt32 x, UInt32 y)
{
    const UInt32 shorter = std::min(blocksX, blocksY);
    UInt32 index = 0, bit = 1, shift = 0;
    for (; bit < shorter; bit <<= 1, ++shift)
    {
        if ((y & bit) != 0)
            index |= 1u << (2 * shift);
        if ((x & bit) != 0)
            index |= 2u << (2 * shift);
    }
    const UInt32 rest = (blocksY > blocksX ? y : x) >> shift;
    return index | rest << (2 * shift);
}

bool DecodePVRTCImage(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                      int destWidth, int destHeight, bool twoBitsPerPixel)
{
    const TextureFormat format = twoBitsPerPixel ? TextureFormat::PVRTC_RGBA2 : TextureFormat::PVRTC_RGBA4;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    const int blocksX = std::max(width / blockWidth, 2), blocksY = std::max(height / 4, 2);
    if (!CheckCompressedSource(format, width, height, sourceSize, static_cast<UInt64>(blocksX) * blocksY * 8))
        return false;
    if (!IsPowerOfTwo(blocksX) || !IsPowerOfTwo(blocksY))
    {
        ErrorString(FormatString("Cannot decode a PVRTC image of %dx%d pixels: its block counts (%dx%d) are not "
                                 "powers of two",
                                 width, height, blocksX, blocksY));
        return false;
    }
    PVRTCImage image(source, blocksX, blocksY, twoBitsPerPixel);
    const int columns = std::min(width, destWidth), rows = std::min(height, destHeight);
    const int gridWidth = blocksX * blockWidth, gridHeight = blocksY * 4;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            image.DecodePixel(x % gridWidth, y % gridHeight,
                              destination + (static_cast<size_t>(y) * destWidth + x) * 4);
    return true;
}
