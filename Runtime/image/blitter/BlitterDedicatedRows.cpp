// Row functions for the known layouts, with every shift and mask fixed at
// compile time. They give the generic results, except that three pairs widen
// alpha by replication (ARGB1555 to ARGB4444 and to BGRA32, ARGB4444 to BGRA32).

#include "Runtime/image/blitter/BlitterPixelAccess.h"
#include "Runtime/image/blitter/BlitterRows.h"

using namespace BlitterPixels;

namespace
{
// How a conversion row gets its destination alpha. The rule is fixed per template instance, so the
// pixel loop holds no test for it.
enum AlphaRule
{
    kAlphaGeneric,
    kAlphaBitToNibble,
    kAlphaBitToByte,
    kAlphaNibbleToByte,
};

// Picks the pairs where aligning top bits would leave full alpha short of its maximum. For
// ARGB1555 to ARGB4444 the plain shift gives 0x8000, 8 of 15; to BGRA32 it gives 0x80, and
// ARGB4444 to BGRA32 reaches only 0xF0.
constexpr AlphaRule AlphaRuleFor(int s, int d)
{
    if (s == kBlitterARGB1555 && d == kBlitterARGB4444)
        return kAlphaBitToNibble;
    if (s == kBlitterARGB1555 && d == kBlitterBGRA32)
        return kAlphaBitToByte;
    if (s == kBlitterARGB4444 && d == kBlitterBGRA32)
        return kAlphaNibbleToByte;
    return kAlphaGeneric;
}

// S and D index kBlitterKnownMasks. The converter argument goes unread, so changing shifts there
// has no effect on these rows.
template <int S, int D, bool Sampled>
void DedicatedConvertRow(const BlitterConverter&, const BlitterRowJob& job)
{
    constexpr BlitterKnownMasks s = kBlitterKnownMasks[S];
    constexpr BlitterKnownMasks d = kBlitterKnownMasks[D];
    // RGB565 red to BGRA32: the mask lengths are 16 and 24, so the shift is 8 left with mask
    // 0xF80000. Full red becomes 0xF8, as the low bits stay 0.
    constexpr BlitterChannelShift r = ConversionShift(s.r, d.r);
    constexpr BlitterChannelShift g = ConversionShift(s.g, d.g);
    constexpr BlitterChannelShift b = ConversionShift(s.b, d.b);
    constexpr BlitterChannelShift a = ConversionShift(s.a, d.a);
    // A source without alpha turns out opaque. The fill never mixes with a moved alpha, because
    // the shift for a is then empty.
    constexpr UInt32 fill = s.a == 0 ? d.a : 0;
    constexpr AlphaRule rule = AlphaRuleFor(S, D);

    const UInt8* src = static_cast<const UInt8*>(job.src);
    UInt8* dst = static_cast<UInt8*>(job.dst);
    UInt32 x = job.xStart;
    for (int k = 0; k < job.count; ++k, x += job.xStep)
    {
        // Unsampled rows ignore xStart and xStep. Sampled ones drop the fraction: from 0 with step
        // 0x18000 they read pixels 0, 1 and 3.
        const UInt32 p = Load<s.bytes>(src + (Sampled ? (x >> 16) : static_cast<UInt32>(k)) * s.bytes);
        UInt32 out = fill | Apply(r, p) | Apply(g, p) | Apply(b, p);
        // Multiplying spreads the alpha without a branch: a set bit becomes all ones, and nibble
        // 0xA times 0x11 gives 0xAA.
        if constexpr (rule == kAlphaGeneric)
            out |= Apply(a, p);
        else if constexpr (rule == kAlphaBitToNibble)
            out |= ((p >> 15) & 1) * 0xF000u;
        else if constexpr (rule == kAlphaBitToByte)
            out |= ((p >> 15) & 1) * 0xFF000000u;
        else
            out |= (((p >> 12) & 0xF) * 0x11u) << 24;
        Store<d.bytes>(dst + k * d.bytes, out);
    }
}

/// Weight bits of the dedicated bilinear rows: the precision of the layout's channels.
constexpr int WeightBits(int layout)
{
    // The 6-bit green of RGB565 is weighted with 5 bits like its neighbours.
    return layout == kBlitterARGB4444 ? 4 : (layout == kBlitterBGR24 || layout == kBlitterBGRA32) ? 8 : 5;
}

// Blends horizontally in both source rows, then vertically between the two results, cutting off
// the fraction after each step. Source and destination share layout L.
template <int L>
void DedicatedBilinearRow(const BlitterConverter&, const BlitterRowJob& job)
{
    constexpr BlitterKnownMasks m = kBlitterKnownMasks[L];
    constexpr int k = WeightBits(L);
    constexpr UInt32 one = 1u << k;
    // ARGB1555's alpha bit is copied, not filtered.
    constexpr UInt32 filteredAlpha = L == kBlitterARGB1555 ? 0 : m.a;
    constexpr UInt32 masks[4] = {m.r, m.g, m.b, filteredAlpha};

    const UInt8* src = static_cast<const UInt8*>(job.src);
    const UInt8* next = static_cast<const UInt8*>(job.srcNext);
    UInt8* dst = static_cast<UInt8*>(job.dst);
    const UInt32 fy = job.yFraction >> (16 - k);
    UInt32 x = job.xStart;
    for (int n = 0; n < job.count; ++n, x += job.xStep)
    {
        const UInt32 i = x >> 16;
        // Tests the full 16-bit fraction, not fx. A sample exactly on the last pixel therefore
        // reads nothing beyond it, while a tiny fraction still loads i + 1 even if fx rounds down
        // to 0.
        const UInt32 right = (x & 0xFFFF) != 0 ? i + 1 : i;
        const UInt32 fx = (x >> (16 - k)) & (one - 1);
        const UInt32 p00 = Load<m.bytes>(src + i * m.bytes), p01 = Load<m.bytes>(src + right * m.bytes);
        const UInt32 p10 = Load<m.bytes>(next + i * m.bytes), p11 = Load<m.bytes>(next + right * m.bytes);
        // The alpha bit comes from the upper left sample alone.
        UInt32 out = L == kBlitterARGB1555 ? (p00 & 0x8000) : 0;
        for (UInt32 mask : masks)
        {
            if (mask == 0)
                continue;
            // Moving the channel down to bit 0 keeps the products within 32 bits, even for alpha
            // in bits 24-31.
            const int shift = __builtin_ctz(mask);
            auto c = [&](UInt32 q) { return (q & mask) >> shift; };
            // With k = 5 and fx = 8, values 10 and 20 give (10 * 24 + 20 * 8) >> 5 = 12.
            const UInt32 top = (c(p00) * (one - fx) + c(p01) * fx) >> k;
            const UInt32 bottom = (c(p10) * (one - fx) + c(p11) * fx) >> k;
            out |= ((top * (one - fy) + bottom * fy) >> k) << shift;
        }
        Store<m.bytes>(dst + n * m.bytes, out);
    }
}

// The discarded branch keeps equal layouts from being instantiated; their null entry must not be
// called.
template <int S, int D, bool Sampled>
constexpr BlitterRowFunc DedicatedEntry()
{
    if constexpr (S == D)
        return nullptr;
    else
        return DedicatedConvertRow<S, D, Sampled>;
}

} // namespace

// One source layout against destinations 0 to 5, in enum order. A new known layout needs an entry
// here and a row in the table macro, or its slots are null.
#define VELTO_DEDICATED_ROWS(Sampled, S)                                                                        \
    {                                                                                                           \
        DedicatedEntry<S, 0, Sampled>(), DedicatedEntry<S, 1, Sampled>(), DedicatedEntry<S, 2, Sampled>(),      \
            DedicatedEntry<S, 3, Sampled>(), DedicatedEntry<S, 4, Sampled>(), DedicatedEntry<S, 5, Sampled>()   \
    }
#define VELTO_DEDICATED_TABLE(Sampled)                                                                         \
    {                                                                                                           \
        VELTO_DEDICATED_ROWS(Sampled, 0), VELTO_DEDICATED_ROWS(Sampled, 1), VELTO_DEDICATED_ROWS(Sampled, 2),   \
            VELTO_DEDICATED_ROWS(Sampled, 3), VELTO_DEDICATED_ROWS(Sampled, 4), VELTO_DEDICATED_ROWS(Sampled, 5) \
    }

const BlitterRowFunc kBlitterDedicatedRows[2][kBlitterKnownLayoutCount][kBlitterKnownLayoutCount] = {
    VELTO_DEDICATED_TABLE(false), VELTO_DEDICATED_TABLE(true)};
const BlitterRowFunc kBlitterDedicatedBilinearRows[kBlitterKnownLayoutCount] = {
    nullptr,
    DedicatedBilinearRow<kBlitterRGB565>,
    DedicatedBilinearRow<kBlitterBGR24>,
    DedicatedBilinearRow<kBlitterARGB1555>,
    DedicatedBilinearRow<kBlitterARGB4444>,
    DedicatedBilinearRow<kBlitterBGRA32>,
};
