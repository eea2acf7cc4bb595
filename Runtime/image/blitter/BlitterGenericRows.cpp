// The generic row functions: any integer layouts of 1 to 4 bytes, driven by the
// shifts and masks of the converter.

#include "Runtime/image/blitter/BlitterPixelAccess.h"
#include "Runtime/image/blitter/BlitterRows.h"
#include "Runtime/image/blitter/LuminanceTable.h"

#include <cstring>

using namespace BlitterPixels;

namespace
{
// Source and destination share one layout, so whole pixels are copied and no shifts are read. A
// step of 0x8000 writes each source pixel twice.
template <int Bytes>
void PointCopyRow(const BlitterConverter&, const BlitterRowJob& job)
{
    const UInt8* src = static_cast<const UInt8*>(job.src);
    UInt8* dst = static_cast<UInt8*>(job.dst);
    UInt32 x = job.xStart;
    for (int k = 0; k < job.count; ++k, x += job.xStep)
        std::memcpy(dst + k * Bytes, src + (x >> 16) * Bytes, Bytes);
}

// The converter's shifts already describe the full move from source to destination bits, so one
// loop serves every pair of layouts with these byte sizes.
template <int SrcBytes, int DstBytes, bool Sampled>
void ConvertRow(const BlitterConverter& c, const BlitterRowJob& job)
{
    const UInt8* src = static_cast<const UInt8*>(job.src);
    UInt8* dst = static_cast<UInt8*>(job.dst);
    // Local copies: a byte store through dst could alias the converter and force the shifts to be
    // reloaded for each pixel.
    const BlitterChannelShift r = c.r, g = c.g, b = c.b, a = c.a;
    const UInt32 fill = c.alphaFill;
    UInt32 x = job.xStart;
    for (int k = 0; k < job.count; ++k, x += job.xStep)
    {
        const UInt32 p = Load<SrcBytes>(src + (Sampled ? (x >> 16) : static_cast<UInt32>(k)) * SrcBytes);
        Store<DstBytes>(dst + k * DstBytes, fill | Apply(r, p) | Apply(g, p) | Apply(b, p) | Apply(a, p));
    }
}

template <int SrcBytes, int DstBytes, bool Sampled>
void ConvertToLuminanceRow(const BlitterConverter& c, const BlitterRowJob& job)
{
    const UInt8* src = static_cast<const UInt8*>(job.src);
    UInt8* dst = static_cast<UInt8*>(job.dst);
    const LuminanceTable& table = GetLuminanceTable();
    UInt32 x = job.xStart;
    for (int k = 0; k < job.count; ++k, x += job.xStep)
    {
        const UInt32 p = Load<SrcBytes>(src + (Sampled ? (x >> 16) : static_cast<UInt32>(k)) * SrcBytes);
        const UInt32 y = table.Luminance(Apply(c.r, p), Apply(c.g, p), Apply(c.b, p));
        Store<DstBytes>(dst + k * DstBytes, Apply(c.luminance, y) | Apply(c.a, p) | c.alphaFill);
    }
}

// A channel as an 8-bit value with its top bit at bit 7, for the bilinear rows.
inline UInt32 EightBit(const BlitterChannelShift& s, UInt32 q)
{
    // The mask is not applied here, so a narrow channel brings along bits of the channel below it.
    // RGB565 red is q >> 8, with three green bits at the bottom; s.mask drops those positions when
    // the result is written.
    return Shl(Shr(q, s.right), s.left) & 0xFF;
}

// f runs from 0 to 65536; a larger one would wrap the subtraction. 100 and 200 at 0x4000 give 125.
// With 8-bit values the sum is at most 255 * 65536, which fits 32 bits.
inline UInt32 Blend16(UInt32 v0, UInt32 v1, UInt32 f)
{
    return (v0 * (65536 - f) + v1 * f) >> 16;
}

// Reads a 2 by 2 block per destination pixel, blending across each row first and then between the
// rows. job.srcNext must be readable even when yFraction is 0, since both rows are loaded
// regardless.
template <int Bytes>
void BilinearRow(const BlitterConverter& c, const BlitterRowJob& job)
{
    const UInt8* src = static_cast<const UInt8*>(job.src);
    const UInt8* next = static_cast<const UInt8*>(job.srcNext);
    UInt8* dst = static_cast<UInt8*>(job.dst);
    const BlitterChannelShift channels[4] = {c.r, c.g, c.b, c.a};
    const UInt32 fy = job.yFraction;
    UInt32 x = job.xStart;
    for (int k = 0; k < job.count; ++k, x += job.xStep)
    {
        const UInt32 i = x >> 16;
        const UInt32 fx = x & 0xFFFF;
        // No right neighbour at weight 0: the last pixel of a row may be sampled exactly.
        const UInt32 right = fx != 0 ? i + 1 : i;
        const UInt32 p00 = Load<Bytes>(src + i * Bytes), p01 = Load<Bytes>(src + right * Bytes);
        const UInt32 p10 = Load<Bytes>(next + i * Bytes), p11 = Load<Bytes>(next + right * Bytes);
        UInt32 out = 0;
        for (const BlitterChannelShift& s : channels)
        {
            const UInt32 top = Blend16(EightBit(s, p00), EightBit(s, p01), fx);
            const UInt32 bottom = Blend16(EightBit(s, p10), EightBit(s, p11), fx);
            // Undoes EightBit by swapping the roles of left and right. A channel with an empty
            // mask adds nothing.
            out |= s.mask & Shl(Shr(Blend16(top, bottom, fy), s.left), s.right);
        }
        Store<Bytes>(dst + k * Bytes, out);
    }
}

} // namespace

// The outer index is the source size and the inner one the destination size, each as bytes minus
// one: a 2-byte source to a 4-byte destination is [1][3].
#define VELTO_BLITTER_ROW_SET(Func, Sampled)                                                                   \
    {                                                                                                          \
        {Func<1, 1, Sampled>, Func<1, 2, Sampled>, Func<1, 3, Sampled>, Func<1, 4, Sampled>},                  \
            {Func<2, 1, Sampled>, Func<2, 2, Sampled>, Func<2, 3, Sampled>, Func<2, 4, Sampled>},              \
            {Func<3, 1, Sampled>, Func<3, 2, Sampled>, Func<3, 3, Sampled>, Func<3, 4, Sampled>},              \
            {Func<4, 1, Sampled>, Func<4, 2, Sampled>, Func<4, 3, Sampled>, Func<4, 4, Sampled>},              \
    }

const BlitterRowFunc kBlitterPointCopyRows[4] = {PointCopyRow<1>, PointCopyRow<2>, PointCopyRow<3>, PointCopyRow<4>};
const BlitterRowFunc kBlitterGenericRows[2][4][4] = {VELTO_BLITTER_ROW_SET(ConvertRow, false),
                                                     VELTO_BLITTER_ROW_SET(ConvertRow, true)};
const BlitterRowFunc kBlitterGenericLuminanceRows[2][4][4] = {VELTO_BLITTER_ROW_SET(ConvertToLuminanceRow, false),
                                                              VELTO_BLITTER_ROW_SET(ConvertToLuminanceRow, true)};
// Indexed by bytes minus one, like the point copies.
const BlitterRowFunc kBlitterGenericBilinearRows[4] = {BilinearRow<1>, BilinearRow<2>, BilinearRow<3>, BilinearRow<4>};
