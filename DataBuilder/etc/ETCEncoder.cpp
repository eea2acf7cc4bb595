/*
 * Cuts an RGBA8 image into 4x4 blocks and packs each into the 64-bit words of ETC1 or ETC2 colour,
 * with an extra word for alpha in the RGBA format. For ETC1 it searches both ways of halving the
 * block and both ways of storing the two base colours, keeping the least squared error. ETC2
 * starts from that word and replaces it when a planar, T or H word decodes closer. Alpha goes
 * through its own search over table, multiplier and base. Searches replace their best on a
 * strictly smaller error, so the order of trial settles ties and equal input gives equal output.
 */
#include "DataBuilder/etc/ETCEncoder.h"

#include "DataBuilder/etc/ETC2Modes.h"
#include "Runtime/image/decode/ETC2Decoder.h"
#include "Runtime/image/decode/ETCTables.h"

#include <algorithm>
#include <array>

namespace
{
int Clamp255(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

using Color = std::array<int, 3>;

// The 8 texels of one half of a block: their colours and their places (x * 4 + y).
struct Half
{
    // Filled by HalfOf in the same order as places, so entry t of both arrays, and of HalfFit's
    // indices, is the same texel.
    Color texels[8];
    int places[8];
};

struct HalfFit
{
    // Negative means nothing has been fitted yet, so the first candidate is taken whatever its
    // error.
    long error = -1;
    int table = 0;
    int indices[8] = {};
};

// Without flip the halves are the left and right two columns, with it the top and bottom two rows.
// half must be 0 or 1: each then gathers exactly eight texels and fills both arrays.
Half HalfOf(const uint8_t texels[64], bool flip, int half)
{
    Half out;
    int n = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((flip ? y : x) / 2 == half)
            {
                for (int c = 0; c < 3; ++c)
                    out.texels[n][c] = texels[4 * (4 * y + x) + c];
                // The input runs along rows but the index bits run down columns: the texel at x =
                // 1, y = 2 is read from position 9 and written at place 6.
                out.places[n++] = x * 4 + y;
            }
    return out;
}

// Each table with each texel's best modifier around `base` (8-bit); the
// table of least squared error, the first of equals.
HalfFit FitHalf(const Half& half, const Color& base)
{
    HalfFit best;
    for (int table = 0; table < 8; ++table)
    {
        const int* deltas = kETCIntensityModifiers[table];
        HalfFit fit;
        fit.error = 0;
        fit.table = table;
        for (int t = 0; t < 8; ++t)
        {
            long texelBest = -1;
            for (int index = 0; index < 4; ++index)
            {
                long error = 0;
                for (int c = 0; c < 3; ++c)
                {
                    // The clamp comes before the comparison, so the error counts the saturation
                    // near black and white: base 250 with a modifier of 17 is compared as 255, not
                    // 267.
                    const int d = Clamp255(base[c] + deltas[index]) - half.texels[t][c];
                    error += d * d;
                }
                if (texelBest < 0 || error < texelBest)
                {
                    texelBest = error;
                    fit.indices[t] = index;
                }
            }
            fit.error += texelBest;
        }
        if (best.error < 0 || fit.error < best.error)
            best = fit;
    }
    return best;
}

// Multiplying by 17 repeats the four bits, so 15 becomes 255 and 6 becomes 102.
int Widen4(int v)
{
    return v * 17;
}

// The top three bits are repeated below the five, so 31 reaches 255 and 12 becomes 99.
int Widen5(int v)
{
    return (v << 3) | (v >> 2);
}

// Returns the sum of the eight texels, not yet divided. Quantized does the division by 8 together
// with its scaling, so there is one rounding instead of two.
Color Mean(const Half& half)
{
    Color sum = {0, 0, 0};
    for (const Color& texel : half.texels)
        for (int c = 0; c < 3; ++c)
            sum[c] += texel[c];
    return sum;
}

// The mean (sum of 8) quantized to `levels` steps, shifted by `shift` steps on every channel.
Color Quantized(const Color& sum, int levels, int shift)
{
    Color out;
    // Adding half the divisor rounds to nearest. A sum of 800 (mean 100) at 16 levels gives (12000
    // + 1020) / 2040 = 6, and at 32 levels 12. The shift is applied after rounding, and the clamp
    // holds it inside the field's range at both ends.
    for (int c = 0; c < 3; ++c)
        out[c] = std::clamp((sum[c] * (levels - 1) + 8 * 255 / 2) / (8 * 255) + shift, 0, levels - 1);
    return out;
}

Color Widened(const Color& q, bool five)
{
    Color out;
    for (int c = 0; c < 3; ++c)
        out[c] = five ? Widen5(q[c]) : Widen4(q[c]);
    return out;
}

// One complete candidate for the block. It carries its texels as well as the fits, because the
// final word needs the places that belong to the chosen flip.
struct BlockFit
{
    long error = -1;
    bool flip = false, differential = false;
    Color first{}, second{}; // quantized; `second` is the delta in the differential mode
    HalfFit halves[2];
    Half texels[2];
};

// Shifts of the quantized mean tried on every channel: modifiers are
// luminance steps, so a half's best base is often a step off its mean.
const int kShifts[] = {0, -1, 1};

// Strictly less is required, so on a tie the earlier candidate stays: unflipped before flipped,
// and individual before differential within a flip.
void Consider(BlockFit& best, const BlockFit& fit)
{
    if (best.error < 0 || fit.error < best.error)
        best = fit;
}

void WriteBigEndian(uint64_t word, uint8_t out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(word >> (56 - 8 * i));
}

void FetchBlock(const uint8_t* rgba, int width, int height, int bx, int by, uint8_t block[64])
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Past the right or bottom edge the last column or row is repeated. In an image 5
            // wide, the second block reads column 4 four times, so the padding brings in no
            // foreign colours.
            const int sx = std::min(bx * 4 + x, width - 1), sy = std::min(by * 4 + y, height - 1);
            std::copy_n(rgba + 4 * (static_cast<size_t>(sy) * width + sx), 4, block + 4 * (4 * y + x));
        }
}
} // namespace

namespace ETCEncoder
{
namespace
{
// Blocks go out row by row, each at its own multiple of blockBytes, and sizes round up: 5 x 5
// texels make 2 x 2 blocks. encode must fill all blockBytes at the pointer it receives.
template <typename EncodeBlock>
std::vector<uint8_t> EncodeBlocks(const uint8_t* rgba, int width, int height, size_t blockBytes, EncodeBlock encode)
{
    const int columns = (width + 3) / 4, rows = (height + 3) / 4;
    std::vector<uint8_t> out(static_cast<size_t>(columns) * rows * blockBytes);
    uint8_t block[64];
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns; ++bx)
        {
            FetchBlock(rgba, width, height, bx, by, block);
            encode(block, &out[(static_cast<size_t>(by) * columns + bx) * blockBytes]);
        }
    return out;
}

// The individual or differential block of least error.
uint64_t ETC1Word(const uint8_t texels[64])
{
    BlockFit best;
    for (const bool flip : {false, true})
    {
        BlockFit fit;
        fit.flip = flip;
        fit.texels[0] = HalfOf(texels, flip, 0);
        fit.texels[1] = HalfOf(texels, flip, 1);
        const Color sums[2] = {Mean(fit.texels[0]), Mean(fit.texels[1])};

        // Individual: 4 bits a channel, each half on its own.
        fit.differential = false;
        fit.error = 0;
        for (int h = 0; h < 2; ++h)
        {
            HalfFit halfBest;
            Color chosen{};
            // The halves share nothing in this mode, so the best shift is found for each alone.
            // Shift 0 comes first and therefore wins ties.
            for (const int shift : kShifts)
            {
                const Color q = Quantized(sums[h], 16, shift);
                const HalfFit candidate = FitHalf(fit.texels[h], Widened(q, false));
                if (halfBest.error < 0 || candidate.error < halfBest.error)
                {
                    halfBest = candidate;
                    chosen = q;
                }
            }
            fit.halves[h] = halfBest;
            (h == 0 ? fit.first : fit.second) = chosen;
            fit.error += halfBest.error;
        }
        Consider(best, fit);

        // Differential: 5 bits, the second within -4..3 steps of the first;
        // a delta past that is clamped, which keeps the second colour
        // between the two means and so inside its range.
        fit.differential = true;
        // The second colour is stored relative to the first, so the shifts are tried in pairs,
        // nine in all. The first half's fit depends on q1 alone and is reused for its three
        // partners.
        for (const int shift1 : kShifts)
        {
            const Color q1 = Quantized(sums[0], 32, shift1);
            const HalfFit firstFit = FitHalf(fit.texels[0], Widened(q1, true));
            for (const int shift2 : kShifts)
            {
                const Color target = Quantized(sums[1], 32, shift2);
                Color delta, q2;
                for (int c = 0; c < 3; ++c)
                {
                    // With q1 = 20 and a target of 28 the delta is 3 and q2 is 23. Staying in
                    // 0..31 matters beyond the colour itself: an ETC2 decoder takes an overflowing
                    // sum as the sign of a T, H or planar block.
                    delta[c] = std::clamp(target[c] - q1[c], -4, 3);
                    q2[c] = q1[c] + delta[c];
                }
                // Fitted around q2, the colour the delta really reaches, rather than target, so
                // the error stays true when the delta was clamped.
                const HalfFit secondFit = FitHalf(fit.texels[1], Widened(q2, true));
                fit.halves[0] = firstFit;
                fit.halves[1] = secondFit;
                fit.first = q1;
                fit.second = delta;
                fit.error = firstFit.error + secondFit.error;
                Consider(best, fit);
            }
        }
    }

    uint64_t word = 0;
    for (int c = 0; c < 3; ++c)
    {
        // The top bit of the channel's byte: 63 for red, 55 for green, 47 for blue. A differential
        // byte holds a 5-bit base and a 3-bit two's complement delta, where the mask turns -1 into
        // 7; an individual byte holds two 4-bit colours.
        const int high = 63 - 8 * c;
        if (best.differential)
            word |= uint64_t(best.first[c]) << (high - 4) | uint64_t(best.second[c] & 7) << (high - 7);
        else
            word |= uint64_t(best.first[c]) << (high - 3) | uint64_t(best.second[c]) << (high - 7);
    }
    word |= uint64_t(best.halves[0].table) << 37 | uint64_t(best.halves[1].table) << 34;
    word |= uint64_t(best.differential) << 33 | uint64_t(best.flip) << 32;
    for (int h = 0; h < 2; ++h)
        for (int t = 0; t < 8; ++t)
        {
            const int place = best.texels[h].places[t], index = best.halves[h].indices[t];
            // The two bits of an index lie 16 apart, the high one in bits 16 to 31 and the low one
            // in bits 0 to 15.
            word |= uint64_t(index >> 1) << (place + 16) | uint64_t(index & 1) << place;
        }
    return word;
}

// 16 texels, 3 channels, each off by 2 (squared).
constexpr long kTwoHueWorthTrying = 16 * 3 * 2 * 2;

// The squared error of the block's texels as the engine's decoder reads the word.
long DecodedError(const uint8_t texels[64], uint64_t word)
{
    uint8_t rgb[48];
    // Measuring through the decoder puts all modes on one scale, since the Fit functions return a
    // word without its error.
    DecodeETCColorBlock(word, rgb, nullptr, false);
    long error = 0;
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
        {
            const int d = rgb[3 * i + c] - texels[4 * i + c];
            error += d * d;
        }
    return error;
}
} // namespace

void EncodeColorBlock(const uint8_t texels[64], uint8_t out[8])
{
    WriteBigEndian(ETC1Word(texels), out);
}

// The ETC1 word is the starting point and is kept on equal error.
void EncodeETC2ColorBlock(const uint8_t texels[64], uint8_t out[8])
{
    uint64_t best = ETC1Word(texels);
    long bestError = DecodedError(texels, best);
    auto consider = [&](uint64_t word) {
        if (const long error = DecodedError(texels, word); error < bestError)
        {
            best = word;
            bestError = error;
        }
    };
    // Planar goes before the threshold test, so a smooth gradient it fits well also spares the T
    // and H searches.
    consider(FitPlanar(texels));
    // The two-hue modes cost the most to fit, and where the others come
    // within 2 a channel (root mean square) they cannot show better.
    if (bestError > kTwoHueWorthTrying)
    {
        consider(FitT(texels));
        consider(FitH(texels));
    }
    WriteBigEndian(best, out);
}

void EncodeAlphaBlock(const uint8_t texels[64], uint8_t out[8])
{
    int alpha[16], low = 255, high = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Stored down the columns, so that i in the loops below is already the order of the
            // index fields.
            alpha[x * 4 + y] = texels[4 * (4 * y + x) + 3];
            low = std::min(low, alpha[x * 4 + y]);
            high = std::max(high, alpha[x * 4 + y]);
        }
    long bestError = -1;
    uint64_t bestWord = 0;
    for (int table = 0; table < 16; ++table)
    {
        const int* modifiers = kEACModifiers[table];
        // Entries 7 and 3 are used as the table's highest and lowest modifiers; the span and the
        // centring below both rest on that.
        const int span = modifiers[7] - modifiers[3];
        // The multiplier that stretches the table over the block's range, and its neighbours.
        const int fitted = std::clamp((high - low + span - 1) / span, 1, 15);
        // The division rounds up so that the stretched table covers the range: a range of 100 with
        // a span of 24 gives 5. Constant alpha gives 0, which the clamp lifts to 1.
        for (int multiplier = std::max(1, fitted - 1); multiplier <= std::min(15, fitted + 1); ++multiplier)
        {
            // The base that centres the table's reach on the block's.
            const int base = std::clamp((low + high - (modifiers[7] + modifiers[3]) * multiplier + 1) / 2, 0, 255);
            // The neighbours make up for the rounding and clamping of base. At 0 or 255 one of
            // them repeats base, which costs time but cannot change the result.
            for (const int b : {base, std::max(0, base - 1), std::min(255, base + 1)})
            {
                long error = 0;
                // Base in the top byte, then four bits each of multiplier and table. The 48 bits
                // left take sixteen 3-bit indices, the first at bit 45 and the last at bit 0.
                uint64_t word = uint64_t(b) << 56 | uint64_t(multiplier) << 52 | uint64_t(table) << 48;
                for (int i = 0; i < 16; ++i)
                {
                    int indexBest = 0, errorBest = -1;
                    for (int index = 0; index < 8; ++index)
                    {
                        const int d = Clamp255(b + modifiers[index] * multiplier) - alpha[i];
                        if (errorBest < 0 || d * d < errorBest)
                        {
                            errorBest = d * d;
                            indexBest = index;
                        }
                    }
                    error += errorBest;
                    word |= uint64_t(indexBest) << (45 - 3 * i);
                }
                if (bestError < 0 || error < bestError)
                {
                    bestError = error;
                    bestWord = word;
                }
            }
        }
    }
    WriteBigEndian(bestWord, out);
}

std::vector<uint8_t> EncodeETC1(const uint8_t* rgba, int width, int height)
{
    return EncodeBlocks(rgba, width, height, 8, [](const uint8_t* block, uint8_t* out) { EncodeColorBlock(block, out); });
}

std::vector<uint8_t> EncodeETC2RGB(const uint8_t* rgba, int width, int height)
{
    return EncodeBlocks(rgba, width, height, 8,
                        [](const uint8_t* block, uint8_t* out) { EncodeETC2ColorBlock(block, out); });
}

std::vector<uint8_t> EncodeETC2RGBA8(const uint8_t* rgba, int width, int height)
{
    // Each block takes 16 bytes, the alpha word first and the colour word after it.
    return EncodeBlocks(rgba, width, height, 16, [](const uint8_t* block, uint8_t* out) {
        EncodeAlphaBlock(block, out);
        EncodeETC2ColorBlock(block, out + 8);
    });
}
} // namespace ETCEncoder
