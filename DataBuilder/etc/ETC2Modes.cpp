#include "DataBuilder/etc/ETC2Modes.h"

#include "Runtime/image/decode/ETCTables.h"

#include <algorithm>
#include <array>

// T and H blocks split the texels into two groups (by nearest-mean rounds
// from seeds far apart: two groups, or one of three against the rest), fit
// each group's colours and the distance, then split again by the paint
// colours each texel took and fit once more. Every choice takes the first of equals, so
// the same texels give the same word.

namespace
{
using Color = std::array<int, 3>;

struct Block
{
    Color texels[16]; // row by row
};

Block Read(const uint8_t texels[64])
{
    Block block;
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            block.texels[i][c] = texels[4 * i + c];
    return block;
}

// The bit of texel i's index: the indices run down the columns.
int Place(int i)
{
    return (i % 4) * 4 + i / 4;
}

long Distance(const Color& a, const Color& b)
{
    long sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += long(a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

int Widen(int q, int bits)
{
    return (q << (8 - bits)) | (q >> (2 * bits - 8));
}

Color Widen4(const Color& q)
{
    return {q[0] * 17, q[1] * 17, q[2] * 17};
}

Color Offset(const Color& c, int d)
{
    return {std::clamp(c[0] + d, 0, 255), std::clamp(c[1] + d, 0, 255), std::clamp(c[2] + d, 0, 255)};
}

bool InGroup(uint16_t group, int i)
{
    return (group >> i & 1) != 0;
}

// The 4-bit colours around the mean of the group's texels: each channel's
// step below and above it (8 colours, some the same at the ends).
std::array<Color, 8> Around(const Block& block, uint16_t group)
{
    Color sum = {0, 0, 0};
    int count = 0;
    for (int i = 0; i < 16; ++i)
        if (InGroup(group, i))
        {
            ++count;
            for (int c = 0; c < 3; ++c)
                sum[c] += block.texels[i][c];
        }
    Color low{};
    for (int c = 0; c < 3; ++c)
        low[c] = count == 0 ? 0 : std::min(sum[c] / (17 * count), 15);
    std::array<Color, 8> out;
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 3; ++c)
            out[k][c] = std::min(low[c] + (k >> c & 1), 15);
    return out;
}

// Each of the group's texels at its nearest of the paints (the first of
// equals): the squared error; the indices when asked.
long PaintError(const Block& block, uint16_t group, const Color* paints, int paintCount, int* indices = nullptr)
{
    long total = 0;
    for (int i = 0; i < 16; ++i)
    {
        if (!InGroup(group, i))
            continue;
        long best = -1;
        for (int p = 0; p < paintCount; ++p)
        {
            const long error = Distance(block.texels[i], paints[p]);
            if (best < 0 || error < best)
            {
                best = error;
                if (indices != nullptr)
                    indices[i] = p;
            }
        }
        total += best;
    }
    return total;
}

constexpr uint16_t kAll = 0xFFFF;

// The texels by the nearest of `count` (2 or 3) seeds, first of equals:
// the two as far apart as the block has, then the one farthest from both,
// each moved to its group's mean for three rounds.
std::array<uint16_t, 3> Groups(const Block& block, int count)
{
    int first = 0, second = 0;
    long farthest = 0;
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            if (const long d = Distance(block.texels[i], block.texels[j]); d > farthest)
            {
                farthest = d;
                first = i;
                second = j;
            }
    int third = 0;
    long apart = -1;
    for (int i = 0; i < 16; ++i)
        if (const long d = std::min(Distance(block.texels[i], block.texels[first]),
                                    Distance(block.texels[i], block.texels[second]));
            d > apart)
        {
            apart = d;
            third = i;
        }
    Color seeds[3] = {block.texels[first], block.texels[second], block.texels[third]};
    std::array<uint16_t, 3> groups{};
    for (int round = 0; round < 3; ++round)
    {
        groups = {};
        for (int i = 0; i < 16; ++i)
        {
            int nearest = 0;
            for (int g = 1; g < count; ++g)
                if (Distance(block.texels[i], seeds[g]) < Distance(block.texels[i], seeds[nearest]))
                    nearest = g;
            groups[nearest] |= uint16_t(1u << i);
        }
        for (int g = 0; g < count; ++g)
        {
            Color sum = {0, 0, 0};
            int n = 0;
            for (int i = 0; i < 16; ++i)
                if (InGroup(groups[g], i))
                {
                    ++n;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += block.texels[i][c];
                }
            if (n > 0)
                for (int c = 0; c < 3; ++c)
                    seeds[g][c] = (sum[c] + n / 2) / n;
        }
    }
    return groups;
}

// The ways tried to cut the block in two: by two seeds, and each of three
// groups against the other two (a block of three hues, as a rim's blend
// between two, keeps one apart).
std::array<uint16_t, 4> Splits(const Block& block)
{
    const std::array<uint16_t, 3> three = Groups(block, 3);
    return {Groups(block, 2)[1], three[0], three[1], three[2]};
}

// The groups fitted so far: the seeds may give one split twice.
struct Tried
{
    uint16_t groups[8];
    int count = 0;
    bool Add(uint16_t group)
    {
        if (std::find(groups, groups + count, group) != groups + count)
            return false;
        groups[count++] = group;
        return true;
    }
};

uint64_t IndexBits(const int indices[16])
{
    uint64_t word = 0;
    for (int i = 0; i < 16; ++i)
        word |= uint64_t(indices[i] >> 1) << (Place(i) + 16) | uint64_t(indices[i] & 1) << Place(i);
    return word;
}

// A 5-bit base and a 3-bit signed delta in the word at `high` (the base's
// top bit) that must overflow, where `free` marks the bits of that byte the
// mode leaves unused: the base's top three and the delta's sign. With b and
// d the used low bits of each, 28 + b + d overflows when b + d >= 4, and
// b + d - 4 underflows otherwise.
uint64_t ForceOverflow(uint64_t word, int high)
{
    const int b = static_cast<int>(word >> (high - 4) & 3), d = static_cast<int>(word >> (high - 7) & 3);
    const uint64_t baseTop = uint64_t(7) << (high - 2), deltaSign = uint64_t(1) << (high - 5);
    word &= ~(baseTop | deltaSign);
    return b + d >= 4 ? word | baseTop : word | deltaSign;
}

// The same pair that must stay in range, with the base's top bit free: a
// sum past the low end moves the base up 16.
uint64_t KeepInRange(uint64_t word, int high)
{
    word &= ~(uint64_t(1) << high);
    const int base = static_cast<int>(word >> (high - 4) & 31), delta = static_cast<int>(word >> (high - 7) & 7);
    return base + (delta >= 4 ? delta - 8 : delta) < 0 ? word | uint64_t(1) << high : word;
}

struct TFit
{
    long error = -1;
    Color single{}, pair{}; // 4-bit
    int distance = 0;
    int indices[16] = {};
};

// `single` drawn as its one colour, the rest as a colour and the distance either side.
TFit FitTGroups(const Block& block, uint16_t single)
{
    TFit fit;
    const uint16_t pair = uint16_t(~single);
    long singleBest = -1;
    for (const Color& q : Around(block, single))
    {
        const Color paint = Widen4(q);
        if (const long e = PaintError(block, single, &paint, 1); singleBest < 0 || e < singleBest)
        {
            singleBest = e;
            fit.single = q;
        }
    }
    long pairBest = -1;
    for (const Color& q : Around(block, pair))
        for (int d = 0; d < 8; ++d)
        {
            const Color c = Widen4(q);
            const Color paints[3] = {Offset(c, kETC2Distances[d]), c, Offset(c, -kETC2Distances[d])};
            if (const long e = PaintError(block, pair, paints, 3); pairBest < 0 || e < pairBest)
            {
                pairBest = e;
                fit.pair = q;
                fit.distance = d;
            }
        }
    const Color c = Widen4(fit.pair);
    const Color paints[4] = {Widen4(fit.single), Offset(c, kETC2Distances[fit.distance]), c,
                             Offset(c, -kETC2Distances[fit.distance])};
    fit.error = PaintError(block, kAll, paints, 4, fit.indices);
    return fit;
}

struct HFit
{
    long error = -1;
    Color colors[2]{}; // 4-bit
    int distance = 0;  // the codeword, whose low bit is the colours' order
    int indices[16] = {};
};

int Value(const Color& q)
{
    return q[0] << 8 | q[1] << 4 | q[2];
}

HFit FitHGroups(const Block& block, uint16_t second)
{
    HFit best;
    const uint16_t groups[2] = {uint16_t(~second), second};
    for (int d = 0; d < 8; ++d)
    {
        const int distance = kETC2Distances[d];
        HFit fit;
        for (int g = 0; g < 2; ++g)
        {
            long groupBest = -1;
            for (const Color& q : Around(block, groups[g]))
            {
                const Color paints[2] = {Offset(Widen4(q), distance), Offset(Widen4(q), -distance)};
                if (const long e = PaintError(block, groups[g], paints, 2); groupBest < 0 || e < groupBest)
                {
                    groupBest = e;
                    fit.colors[g] = q;
                }
            }
        }
        // The distance codeword's low bit is whether the first colour is
        // at least the second: order them to match, which two equal
        // colours cannot do for an even codeword.
        if ((Value(fit.colors[0]) >= Value(fit.colors[1])) != ((d & 1) == 1))
        {
            std::swap(fit.colors[0], fit.colors[1]);
            if (Value(fit.colors[0]) == Value(fit.colors[1]))
                continue;
        }
        fit.distance = d;
        const Color a = Widen4(fit.colors[0]), b = Widen4(fit.colors[1]);
        const Color paints[4] = {Offset(a, distance), Offset(a, -distance), Offset(b, distance), Offset(b, -distance)};
        fit.error = PaintError(block, kAll, paints, 4, fit.indices);
        if (best.error < 0 || fit.error < best.error)
            best = fit;
    }
    return best;
}

uint16_t Texels(const int indices[16], int low, int high)
{
    uint16_t group = 0;
    for (int i = 0; i < 16; ++i)
        if (indices[i] >= low && indices[i] <= high)
            group |= uint16_t(1u << i);
    return group;
}

// One planar channel of `bits` bits: the least-squares plane through the
// texels, its three corner values rounded each way, the rounding of least
// error as the decoder extrapolates it.
std::array<int, 3> FitPlane(const Block& block, int channel, int bits)
{
    double mean = 0, alongX = 0, alongY = 0;
    for (int i = 0; i < 16; ++i)
    {
        const int v = block.texels[i][channel];
        mean += v / 16.0;
        alongX += (i % 4 - 1.5) * v / 20.0; // 20: the sum of (x - 1.5)^2 over the block
        alongY += (i / 4 - 1.5) * v / 20.0;
    }
    const double origin = mean - 1.5 * (alongX + alongY);
    const double corners[3] = {origin, origin + 4 * alongX, origin + 4 * alongY};
    const int top = (1 << bits) - 1;
    int low[3];
    for (int k = 0; k < 3; ++k)
        low[k] = std::clamp(static_cast<int>(std::clamp(corners[k], 0.0, 255.0) * top / 255.0), 0, top);
    std::array<int, 3> best{};
    long bestError = -1;
    for (int k = 0; k < 8; ++k)
    {
        std::array<int, 3> q;
        for (int j = 0; j < 3; ++j)
            q[j] = std::min(low[j] + (k >> j & 1), top);
        const int o = Widen(q[0], bits), h = Widen(q[1], bits), v = Widen(q[2], bits);
        long error = 0;
        for (int i = 0; i < 16; ++i)
        {
            const int x = i % 4, y = i / 4;
            const int d = std::clamp((x * (h - o) + y * (v - o) + 4 * o + 2) >> 2, 0, 255) - block.texels[i][channel];
            error += d * d;
        }
        if (bestError < 0 || error < bestError)
        {
            bestError = error;
            best = q;
        }
    }
    return best;
}
} // namespace

namespace ETCEncoder
{
uint64_t FitPlanar(const uint8_t texels[64])
{
    const Block block = Read(texels);
    const std::array<int, 3> r = FitPlane(block, 0, 6), g = FitPlane(block, 1, 7), b = FitPlane(block, 2, 6);
    // Origin, horizontal and vertical corner colours (R 6, G 7, B 6 bits each).
    uint64_t word = uint64_t(r[0]) << 57 | uint64_t(g[0] >> 6) << 56 | uint64_t(g[0] & 63) << 49 |
                    uint64_t(b[0] >> 5) << 48 | uint64_t(b[0] >> 3 & 3) << 43 | uint64_t(b[0] & 7) << 39;
    word |= uint64_t(r[1] >> 1) << 34 | uint64_t(r[1] & 1) << 32 | uint64_t(g[1]) << 25 | uint64_t(b[1]) << 19;
    word |= uint64_t(r[2]) << 13 | uint64_t(g[2]) << 6 | uint64_t(b[2]);
    word |= uint64_t(1) << 33;
    return ForceOverflow(KeepInRange(KeepInRange(word, 63), 55), 47);
}

uint64_t FitT(const uint8_t texels[64])
{
    const Block block = Read(texels);
    TFit best;
    Tried tried;
    for (const uint16_t split : Splits(block))
        for (const uint16_t single : {split, uint16_t(~split)})
        {
            if (!tried.Add(single))
                continue;
            const TFit first = FitTGroups(block, single);
            for (const TFit& fit : {first, FitTGroups(block, Texels(first.indices, 0, 0))})
                if (best.error < 0 || fit.error < best.error)
                    best = fit;
        }
    const Color& c1 = best.single;
    const Color& c2 = best.pair;
    uint64_t word = uint64_t(c1[0] >> 2) << 59 | uint64_t(c1[0] & 3) << 56 | uint64_t(c1[1]) << 52 |
                    uint64_t(c1[2]) << 48 | uint64_t(c2[0]) << 44 | uint64_t(c2[1]) << 40 | uint64_t(c2[2]) << 36;
    word |= uint64_t(best.distance >> 1) << 34 | uint64_t(1) << 33 | uint64_t(best.distance & 1) << 32;
    return ForceOverflow(word | IndexBits(best.indices), 63);
}

uint64_t FitH(const uint8_t texels[64])
{
    const Block block = Read(texels);
    HFit best;
    Tried tried;
    for (const uint16_t split : Splits(block))
    {
        // A split and its complement are the same two groups.
        if (!tried.Add(std::min(split, uint16_t(~split))))
            continue;
        const HFit first = FitHGroups(block, split);
        if (first.error < 0)
            continue;
        for (const HFit& fit : {first, FitHGroups(block, Texels(first.indices, 2, 3))})
            if (fit.error >= 0 && (best.error < 0 || fit.error < best.error))
                best = fit;
    }
    if (best.error < 0) // one colour only, which T or ETC1 hold: an H block all the same
        best = HFit{0, {{0, 0, 0}, {0, 0, 1}}, 0, {}};
    const Color& c1 = best.colors[0];
    const Color& c2 = best.colors[1];
    uint64_t word = uint64_t(c1[0]) << 59 | uint64_t(c1[1] >> 1) << 56 | uint64_t(c1[1] & 1) << 52 |
                    uint64_t(c1[2] >> 3) << 51 | uint64_t(c1[2] & 7) << 47 | uint64_t(c2[0]) << 43 |
                    uint64_t(c2[1]) << 39 | uint64_t(c2[2]) << 35;
    word |= uint64_t(best.distance >> 2) << 34 | uint64_t(1) << 33 | uint64_t(best.distance >> 1 & 1) << 32;
    return ForceOverflow(KeepInRange(word | IndexBits(best.indices), 63), 55);
}
} // namespace ETCEncoder
