/*
 * Computes pixels in three stages: FillOutput or ShuffleChannels makes a level 0, Downsample
 * derives each lower level from the one above, and EncodeLevel turns a level into the bytes of a
 * pixel format. EncodedLevelSize tells how large the buffer given to EncodeLevel must be, so the
 * two have to change together. The block formats store one mean colour for each 4x4 block, built
 * by the small helpers at the top. Nothing is kept between calls, and equal arguments give equal
 * pixels; only the levels and the checker's clock go through floating point.
 */
#include "Host/ProceduralKit/PixelFill.h"

#include "Host/ProceduralKit/ProceduralKit.h"

#include <algorithm>
#include <cmath>

namespace ProceduralKit
{
namespace
{
// Rounded product of two bytes. A tint of 255 returns the value unchanged, and 128 tinted by 128
// gives (16384 + 127) / 255 = 64.
uint8_t Tint(uint8_t value, uint8_t tint)
{
    return static_cast<uint8_t>((value * tint + 127) / 255);
}

/// A byte in [0, 255] quantised to `bits` bits, rounded.
uint32_t Quantise(uint32_t value, int bits)
{
    // For 128 at 5 bits, top is 31 and the result is (3968 + 127) / 255 = 16; 255 always reaches
    // top.
    const uint32_t top = (1u << bits) - 1;
    return (value * top + 127) / 255;
}

uint8_t LevelByte(float value)
{
    // Written as a negation so that NaN, which fails every comparison, also becomes 0 and never
    // reaches the cast.
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(value, 1.0f) * 255.0f + 0.5f);
}

/// The mean colour of the 4x4 block whose corner is (x0, y0), edges clamped.
void BlockMean(const RgbaImage& level, int x0, int y0, uint8_t mean[4])
{
    // Clamping repeats edge pixels, so there are sixteen samples even in a 1x1 level, and the
    // divisor stays 16. The 8 added below rounds to nearest.
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint8_t* p = level.At(std::min(x0 + x, level.width - 1), std::min(y0 + y, level.height - 1));
            for (int c = 0; c < 4; ++c)
                sum[c] += p[c];
        }
    for (int c = 0; c < 4; ++c)
        mean[c] = static_cast<uint8_t>((sum[c] + 8) / 16);
}

// Low byte first whatever the host's byte order, as the block formats need.
void Put16(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* out, uint32_t v)
{
    Put16(out, v);
    Put16(out + 2, v >> 16);
}

uint32_t Color565(const uint8_t c[4])
{
    // Red sits in the top bits: (255, 128, 0) becomes 31, 32, 0 and packs to 0xFC00.
    return Quantise(c[0], 5) << 11 | Quantise(c[1], 6) << 5 | Quantise(c[2], 5);
}

/// Both end colours the mean and every index 0: the block decodes to one colour.
void EncodeColorBlock(const uint8_t mean[4], uint8_t* out)
{
    const uint32_t color = Color565(mean);
    Put16(out, color);
    Put16(out + 2, color);
    Put32(out + 4, 0);
}

void EncodeETC1Block(const uint8_t mean[4], uint8_t* out)
{
    // Individual mode, codeword table 0, every index +2: 4-bit bases chosen
    // so that base * 17 + 2 comes nearest the mean.
    uint8_t base[3];
    // Adding 8, half of 17, rounds to the nearest base. A mean of 128 gives 134 / 17 = 7, which
    // decodes to 121; base 8 would give 138, further away.
    for (int c = 0; c < 3; ++c)
        base[c] = static_cast<uint8_t>(std::clamp((mean[c] - 2 + 8) / 17, 0, 15));
    // The same base fills both nibbles because individual mode stores one for each half of the
    // block.
    out[0] = static_cast<uint8_t>(base[0] << 4 | base[0]);
    out[1] = static_cast<uint8_t>(base[1] << 4 | base[1]);
    out[2] = static_cast<uint8_t>(base[2] << 4 | base[2]);
    out[3] = 0;
    Put32(out + 4, 0);
}

/// Morton order of PVRTC blocks: y in the even bits, x in the odd ones, the
/// longer side's remaining bits above.
uint32_t TwiddleIndex(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y)
{
    // Both sides must be powers of two. In a 4x2 grid, block (3, 1) interleaves one bit of each to
    // 3, then the remaining x bit lands above at 4, giving 7, the last of the eight blocks.
    const uint32_t shorter = std::min(blocksX, blocksY);
    uint32_t index = 0;
    uint32_t shift = 0;
    uint32_t bit = 1;
    for (; bit < shorter; bit <<= 1, ++shift)
    {
        if ((y & bit) != 0)
            index |= 1u << (2 * shift);
        if ((x & bit) != 0)
            index |= 1u << (2 * shift + 1);
    }
    const uint32_t rest = blocksX > blocksY ? x >> shift : y >> shift;
    return index | rest << (2 * shift);
}

/// Colour A carries the mean (modulation 0 selects it alone); colour B the same.
uint32_t PVRTCColorWord(const uint8_t mean[4])
{
    uint32_t a;
    uint32_t b;
    // Bit 15 marks a colour as opaque. The translucent form spends three bits on alpha and one bit
    // less on each colour channel.
    if (mean[3] == 255)
    {
        const uint32_t r = Quantise(mean[0], 5), g = Quantise(mean[1], 5);
        // Colour A has one blue bit less than B because bit 0 of the word is the modulation mode,
        // which must stay 0 here. Opaque white gives 0xFFFE for A and 0xFFFF for B.
        a = 0x8000 | r << 10 | g << 5 | Quantise(mean[2], 4) << 1;
        b = 0x8000 | r << 10 | g << 5 | Quantise(mean[2], 5);
    }
    else
    {
        const uint32_t alpha = Quantise(mean[3], 3), r = Quantise(mean[0], 4), g = Quantise(mean[1], 4);
        a = alpha << 12 | r << 8 | g << 4 | Quantise(mean[2], 3) << 1;
        b = alpha << 12 | r << 8 | g << 4 | Quantise(mean[2], 4);
    }
    return a | b << 16;
}

bool IsPowerOfTwo(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}
} // namespace

uint32_t NoiseHash(uint32_t seed, uint32_t uid, uint32_t x, uint32_t y)
{
    // The multiplication before each xor makes the order of the words count, so x and y are not
    // interchangeable. Unsigned wrap-around is part of the hash, and changing any constant changes
    // the noise pixels.
    uint32_t h = seed;
    h = h * 0x9E3779B1u ^ uid;
    h = h * 0x85EBCA77u ^ x;
    h = h * 0xC2B2AE3Du ^ y;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

void FillOutput(const PackageOutput& output, const FillParameters& parameters, const RgbaImage* image, RgbaImage& out)
{
    const int w = parameters.width;
    const int h = parameters.height;
    // The tint comes from the parameters; output.color and output.colorInput are not read here, so
    // the caller settles them first.
    const uint8_t* c = parameters.color;
    out.Resize(w, h);
    // The cell follows the width in both directions, and at least 1 keeps the divisions below
    // valid for narrow outputs.
    const int cell = std::max(1, w / 8);
    // The checker moves one cell every quarter second of "$time".
    int phase = 0;
    // Only the parity matters, so the count is reduced in double before the cast and a long
    // running time cannot overflow int. Time 0.25 gives phase 1, time 0.5 gives 0 again.
    if (parameters.time > 0.0f)
        phase = static_cast<int>(std::fmod(std::floor(static_cast<double>(parameters.time) * 4.0), 2.0));
    const bool hasImage = image != nullptr && image->width > 0 && image->height > 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = out.At(x, y);
            switch (output.fill)
            {
            case FillKind::Solid:
                std::copy(c, c + 4, p);
                break;
            case FillKind::Noise:
            {
                // One grey value, the hash's top byte, serves all three colour channels; alpha is
                // the tint's own.
                const uint8_t n = static_cast<uint8_t>(
                    NoiseHash(parameters.seed, output.seedUID, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) >> 24);
                p[0] = Tint(n, c[0]);
                p[1] = Tint(n, c[1]);
                p[2] = Tint(n, c[2]);
                p[3] = c[3];
                break;
            }
            case FillKind::Checker:
            {
                // At width 256 a cell is 32 pixels, so at phase 0 pixel (40, 0) has sum 1 and
                // shows the inverted colour.
                const bool on = ((x / cell + y / cell + phase) & 1) == 0;
                p[0] = on ? c[0] : static_cast<uint8_t>(255 - c[0]);
                p[1] = on ? c[1] : static_cast<uint8_t>(255 - c[1]);
                p[2] = on ? c[2] : static_cast<uint8_t>(255 - c[2]);
                p[3] = c[3];
                break;
            }
            case FillKind::Image:
            {
                static const uint8_t kWhite[4] = {255, 255, 255, 255};
                const uint8_t* s = kWhite;
                // Nearest pixel without filtering. As x stays below w the result stays below the
                // image's width, and the 64-bit product cannot overflow.
                if (hasImage)
                    s = image->At(static_cast<int>(static_cast<int64_t>(x) * image->width / w),
                                  static_cast<int>(static_cast<int64_t>(y) * image->height / h));
                for (int i = 0; i < 4; ++i)
                    p[i] = Tint(s[i], c[i]);
                break;
            }
            }
        }
}

void ShuffleChannels(const FormattedOutput& formatted, const RgbaImage* const sources[4], RgbaImage& out)
{
    // Slot 0 sets the size and the others are stretched to it. All four pointers must be set, even
    // for a repeated source, and out must be none of them, since Resize clears it.
    const RgbaImage& first = *sources[0];
    out.Resize(first.width, first.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
        {
            uint8_t* p = out.At(x, y);
            for (int slot = 0; slot < 4; ++slot)
            {
                const RgbaImage& source = *sources[slot];
                const int sx = static_cast<int>(static_cast<int64_t>(x) * source.width / out.width);
                const int sy = static_cast<int>(static_cast<int64_t>(y) * source.height / out.height);
                const uint8_t v = source.At(sx, sy)[formatted.sourceChannel[slot]];
                if (!formatted.useLevels)
                {
                    p[slot] = v;
                    continue;
                }
                const float low = formatted.levelLow[slot];
                const float high = formatted.levelHigh[slot];
                // Low may exceed high, which inverts the channel: with 1 and 0, byte 255 becomes
                // 0. The result is clamped by LevelByte.
                p[slot] = LevelByte(low + (high - low) * (static_cast<float>(v) / 255.0f));
            }
        }
}

void Downsample(const RgbaImage& from, RgbaImage& to)
{
    // The source must be another image, because Resize clears the target. An odd side rounds down,
    // so a width of 5 gives 2 and its last column is not read.
    to.Resize(std::max(1, from.width / 2), std::max(1, from.height / 2));
    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x)
        {
            // The clamp takes effect when a side is already 1: that single row or column is then
            // read twice and the divisor of 4 still holds.
            const int x0 = std::min(2 * x, from.width - 1), x1 = std::min(2 * x + 1, from.width - 1);
            const int y0 = std::min(2 * y, from.height - 1), y1 = std::min(2 * y + 1, from.height - 1);
            uint8_t* p = to.At(x, y);
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<uint8_t>(
                    (from.At(x0, y0)[c] + from.At(x1, y0)[c] + from.At(x0, y1)[c] + from.At(x1, y1)[c] + 2) / 4);
        }
}

int FullMipCount(int width, int height)
{
    // Halves as Downsample does, so 256x64 gives 9 levels, ending at 1x1.
    int count = 1;
    for (int side = std::max(width, height); side > 1; side >>= 1)
        ++count;
    return count;
}

size_t EncodedLevelSize(int pixelFormat, int width, int height)
{
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    // Partial blocks count as whole ones: a 1x1 DXT1 level still takes 8 bytes.
    const size_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (pixelFormat)
    {
    case kPixelRaw:
        return w * h * 4;
    case kPixelDXT1:
    case kPixelETC1:
        return blocks * 8;
    case kPixelDXT5:
        return blocks * 16;
    case kPixelPVRTC4:
        // Small levels are padded to 8 a side, so a 4x4 level takes 32 bytes, the same as 8x8.
        return std::max<size_t>(w, 8) * std::max<size_t>(h, 8) / 2;
    default:
        return 0;
    }
}

void EncodeLevel(int pixelFormat, const RgbaImage& level, uint8_t* out)
{
    if (pixelFormat == kPixelRaw)
    {
        std::copy(level.pixels.begin(), level.pixels.end(), out);
        return;
    }
    uint8_t mean[4];
    if (pixelFormat == kPixelPVRTC4)
    {
        // Uses the same minimum of 8 as EncodedLevelSize, so at least 2x2 blocks are written;
        // those past a small level's edge repeat its last pixels.
        const int blocksX = std::max(level.width, 8) / 4;
        const int blocksY = std::max(level.height, 8) / 4;
        // Sides that are no power of two have no twiddled order; such levels
        // stay zero (the linker refuses nothing, the fills make powers of two).
        if (!IsPowerOfTwo(blocksX) || !IsPowerOfTwo(blocksY))
        {
            std::fill(out, out + EncodedLevelSize(pixelFormat, level.width, level.height), 0);
            return;
        }
        for (int by = 0; by < blocksY; ++by)
            for (int bx = 0; bx < blocksX; ++bx)
            {
                BlockMean(level, std::min(bx * 4, level.width - 1), std::min(by * 4, level.height - 1), mean);
                // Blocks are visited row by row but stored in twiddled order, so the address is
                // computed instead of advancing out.
                uint8_t* block = out + static_cast<size_t>(TwiddleIndex(blocksX, blocksY, bx, by)) * 8;
                Put32(block, 0);
                Put32(block + 4, PVRTCColorWord(mean));
            }
        return;
    }
    const int blocksX = (level.width + 3) / 4;
    const int blocksY = (level.height + 3) / 4;
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            BlockMean(level, bx * 4, by * 4, mean);
            switch (pixelFormat)
            {
            case kPixelDXT1:
                EncodeColorBlock(mean, out);
                out += 8;
                break;
            case kPixelDXT5:
                // Both end alphas are the mean and the six index bytes are 0, so the whole block
                // has one alpha; the colour half follows at byte 8.
                out[0] = mean[3];
                out[1] = mean[3];
                std::fill(out + 2, out + 8, 0);
                EncodeColorBlock(mean, out + 8);
                out += 16;
                break;
            case kPixelETC1:
                EncodeETC1Block(mean, out);
                out += 8;
                break;
            default:
                // An unknown format writes nothing, in step with its encoded size of 0.
                return;
            }
        }
}
} // namespace ProceduralKit
