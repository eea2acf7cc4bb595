// The builder's ETC encoder against Mesa's decode of what it writes: small
// images of the cases an encoder gets wrong (a flip, a mode, a half's
// colours, a texel's index bits, alpha), each held to the error the format
// allows for it.

#include "DataBuilder/etc/ETCEncoder.h"
#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/tests/MesaTest.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>

namespace
{
constexpr unsigned kGLETC1RGB8 = 0x8D64; // GL_ETC1_RGB8_OES

using Texel = std::array<uint8_t, 4>;

struct Image
{
    int width, height;
    std::vector<uint8_t> rgba;
};

Image Make(int width, int height, const std::function<Texel(int, int)>& texel)
{
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Texel t = texel(x, y);
            std::copy(t.begin(), t.end(), image.rgba.begin() + 4 * (static_cast<size_t>(y) * width + x));
        }
    return image;
}

struct Error
{
    int max = 0;
    double mean = 0;
};

// Over the channels first..last of every texel.
Error Compare(const Image& source, const std::vector<uint8_t>& decoded, int first, int last)
{
    Error error;
    long sum = 0, count = 0;
    for (size_t p = 0; p < source.rgba.size(); p += 4)
        for (int c = first; c <= last; ++c, ++count)
        {
            const int d = std::abs(source.rgba[p + c] - decoded[p + c]);
            error.max = std::max(error.max, d);
            sum += d;
        }
    error.mean = static_cast<double>(sum) / static_cast<double>(count);
    return error;
}

void ExpectWithin(const Image& source, const std::vector<uint8_t>& decoded, int first, int last, int maxError,
                  double meanError)
{
    const Error error = Compare(source, decoded, first, last);
    EXPECT_LE(error.max, maxError);
    EXPECT_LE(error.mean, meanError);
}

struct Case
{
    const char* what;
    Image image;
    int maxError;       // per channel
    double meanError;
};

// Opaque colour cases; a texel's alpha is ignored by the colour blocks.
std::vector<Case> ColorCases()
{
    static const Texel kFlat[] = {{0, 0, 0, 255},     {255, 255, 255, 255}, {255, 0, 0, 255},  {0, 255, 0, 255},
                                  {0, 0, 255, 255},   {1, 2, 3, 255},       {128, 64, 200, 255}, {250, 5, 250, 255},
                                  {37, 141, 93, 255}, {200, 200, 199, 255}};
    return {
        // Half a 5-bit step (4) off, plus the smallest modifier (2): every block is one colour.
        {"flat colours, a block each", Make(40, 4, [](int x, int) { return kFlat[x / 4]; }), 6, 2.0},
        // 4 a texel both ways: each half spans 12 levels, which the table's modifiers cover.
        {"gradients", Make(64, 64, [](int x, int y) { return Texel{uint8_t(4 * x), uint8_t(4 * y), 128, 255}; }), 10,
         3.0},
        // Black and white halves: the base clamps the modifiers away, exactly.
        {"hard edge between the left and right halves",
         Make(8, 4, [](int x, int) { return x % 4 < 2 ? Texel{0, 0, 0, 255} : Texel{255, 255, 255, 255}; }), 0, 0},
        {"hard edge between the top and bottom halves",
         Make(4, 8, [](int, int y) { return y % 4 < 2 ? Texel{255, 255, 255, 255} : Texel{0, 0, 0, 255}; }), 0, 0},
        // Saturated red beside blue is past the differential mode's reach:
        // only the individual mode holds it, within the smallest modifier.
        {"red beside blue (individual mode)",
         Make(4, 4, [](int x, int) { return x < 2 ? Texel{255, 0, 0, 255} : Texel{0, 0, 255, 255}; }), 2, 1.0},
        {"green over magenta (individual mode, flipped)",
         Make(4, 4, [](int, int y) { return y < 2 ? Texel{0, 255, 0, 255} : Texel{255, 0, 255, 255}; }), 2, 1.0},
        // Four texels of each half in each of two colours: the indices pick
        // a side, the mean between them the base.
        {"two shades within each half",
         Make(4, 4, [](int x, int y) { return (x + y) % 2 ? Texel{90, 90, 90, 255} : Texel{150, 150, 150, 255}; }), 2,
         2.0},
        // Sides that are not multiples of 4: the edge blocks still decode the
        // image. A half spans up to 55 levels of brightness, which four
        // modifiers cover within 12.
        {"a 5 x 7 gradient", Make(5, 7, [](int x, int y) {
             const int v = 10 * x + 15 * y;
             return Texel{uint8_t(v), uint8_t(v + 20), uint8_t(v + 40), 255};
         }),
         12, 4.0},
    };
}

using ETCEncoderOnMesa = ImageTests::MesaTest;

TEST_F(ETCEncoderOnMesa, ColorBlocksDecodeWithinTheirBoundAsETC1AndETC2)
{
    const bool etc1 = s_Mesa->HasExtension("GL_OES_compressed_ETC1_RGB8_texture");
    for (const Case& c : ColorCases())
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> blocks = ::ETCEncoder::EncodeETC1(c.image.rgba.data(), c.image.width, c.image.height);
        ASSERT_EQ(blocks.size(), static_cast<size_t>((c.image.width + 3) / 4 * ((c.image.height + 3) / 4) * 8));
        // The same bytes read as ETC2 (the second colour never leaves its range) and, where offered, as ETC1.
        for (const unsigned glFormat : {unsigned(GL_COMPRESSED_RGB8_ETC2), etc1 ? kGLETC1RGB8 : 0u})
        {
            if (glFormat == 0)
                continue;
            const std::vector<uint8_t> decoded = s_Mesa->Decode(glFormat, c.image.width, c.image.height, blocks);
            ASSERT_EQ(decoded.size(), c.image.rgba.size()) << "Mesa refused the upload of " << glFormat;
            const Error error = Compare(c.image, decoded, 0, 2);
            EXPECT_LE(error.max, c.maxError) << "GL format " << glFormat;
            EXPECT_LE(error.mean, c.meanError) << "GL format " << glFormat;
        }
    }
}

TEST_F(ETCEncoderOnMesa, AlphaBlocksDecodeWithinTheirBound)
{
    const Case cases[] = {
        // 0 to 255 in 17s along a block row: the table's eight values reach both ends.
        {"a ramp across each block", Make(16, 4, [](int x, int) { return Texel{90, 120, 200, uint8_t(17 * x)}; }), 1,
         1.0},
        // 16 levels a block, one level a texel: within the table's steps of 1 to 3.
        {"a slow ramp", Make(16, 16, [](int x, int y) { return Texel{200, 200, 200, uint8_t(16 * y + x)}; }), 3, 1.5},
        // Cut-out edges: 0 and 255 both exact (the clamp holds each end).
        {"hard-edged alpha",
         Make(8, 8, [](int x, int y) { return Texel{255, 128, 0, uint8_t(x + y < 7 ? 0 : 255)}; }), 0, 0},
        {"flat alpha", Make(4, 4, [](int, int) { return Texel{10, 20, 30, 77}; }), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> blocks =
            ::ETCEncoder::EncodeETC2RGBA8(c.image.rgba.data(), c.image.width, c.image.height);
        const std::vector<uint8_t> decoded =
            s_Mesa->Decode(GL_COMPRESSED_RGBA8_ETC2_EAC, c.image.width, c.image.height, blocks);
        ASSERT_EQ(decoded.size(), c.image.rgba.size()) << "Mesa refused the upload";
        ExpectWithin(c.image, decoded, 3, 3, c.maxError, c.meanError);
        // The colour block behind the alpha: flat colours within ETC1's flat bound.
        EXPECT_LE(Compare(c.image, decoded, 0, 2).max, 6);
    }
}

// The mode an ETC2 decoder reads a colour block in: its differential bit,
// then which of the three channels' sums leaves its range.
std::string ModeOf(const uint8_t* block)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | block[i];
    if ((v >> 33 & 1) == 0)
        return "individual";
    auto overflows = [v](int high) {
        const int base = static_cast<int>(v >> (high - 4) & 31), delta = static_cast<int>(v >> (high - 7) & 7);
        const int sum = base + (delta >= 4 ? delta - 8 : delta);
        return sum < 0 || sum > 31;
    };
    return overflows(63) ? "T" : overflows(55) ? "H" : overflows(47) ? "planar" : "differential";
}

struct ModeCase
{
    const char* what;
    Image image;
    std::set<std::string> modes; // every block in one of these
    int maxError;
    double meanError;
};

// A block of two hues (orange and grey-blue, as a sun's rim on the sky) split by a diagonal.
Texel RimTexel(int x, int y)
{
    return x % 4 + y % 4 < 3 ? Texel{236, 128, 40, 255} : Texel{112, 144, 176, 255};
}

// Orange and blue (on the 4-bit steps) either side of a diagonal, each a
// checkerboard of its colour `step` above and below.
std::function<Texel(int, int)> ShadedHues(int step)
{
    return [step](int x, int y) {
        const int d = (x + y) % 2 ? step : -step;
        return x + y < 3 ? Texel{uint8_t(221 + d), uint8_t(119 + d), uint8_t(51 + d), 255}
                         : Texel{uint8_t(85 + d), uint8_t(136 + d), uint8_t(187 + d), 255};
    };
}

// Blocks that ETC1 holds badly and one of ETC2's modes holds well.
std::vector<ModeCase> ETC2ModeCases()
{
    return {
        // A plane in every channel: the corner colours interpolate it within their rounding.
        {"a slope in three channels", Make(16, 16, [](int x, int y) {
             return Texel{uint8_t(20 + 9 * x + 3 * y), uint8_t(230 - 5 * x - 7 * y), uint8_t(60 + 4 * x + 6 * y), 255};
         }),
         {"planar"}, 3, 1.0},
        // Colours between the 4-bit steps, which the paint colours round.
        {"two hues across a diagonal", Make(8, 8, RimTexel), {"T", "H"}, 8, 3.0},
        // One hue flat, the other in its shades: a colour, and a colour with
        // a distance either side (colours on the 4-bit steps, held exactly).
        {"a flat hue beside a shaded one", Make(4, 4, [](int x, int y) {
             if (x + y < 3)
                 return Texel{34, 204, 68, 255};
             const uint8_t shade = uint8_t(119 + 23 * ((x + y) % 3 - 1));
             return Texel{shade, shade, uint8_t(shade + 17), 255};
         }),
         {"T"}, 2, 1.0},
        // Both hues shaded by the same step: two colours, each with the
        // distance either side. The distance's codeword keeps its low bit in
        // the colours' order, so an odd and an even one between them need
        // the colours written both ways round.
        {"two shaded hues, 16 apart", Make(4, 4, ShadedHues(16)), {"H"}, 2, 1.0},
        {"two shaded hues, 11 apart", Make(4, 4, ShadedHues(11)), {"H"}, 2, 1.0},
    };
}

TEST_F(ETCEncoderOnMesa, ETC2ModesHoldWhatETC1CannotAndDecodeAsTheEngineDecodes)
{
    for (const ModeCase& c : ETC2ModeCases())
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> blocks =
            ::ETCEncoder::EncodeETC2RGB(c.image.rgba.data(), c.image.width, c.image.height);
        for (size_t b = 0; b < blocks.size(); b += 8)
            EXPECT_EQ(c.modes.count(ModeOf(&blocks[b])), 1u) << "block " << b / 8 << " is " << ModeOf(&blocks[b]);
        const std::vector<uint8_t> decoded =
            s_Mesa->Decode(GL_COMPRESSED_RGB8_ETC2, c.image.width, c.image.height, blocks);
        ASSERT_EQ(decoded.size(), c.image.rgba.size()) << "Mesa refused the upload";
        ExpectWithin(c.image, decoded, 0, 2, c.maxError, c.meanError);
        // ETC1 misses each by more: the case needs the mode.
        const std::vector<uint8_t> etc1 = s_Mesa->Decode(
            GL_COMPRESSED_RGB8_ETC2, c.image.width, c.image.height,
            ::ETCEncoder::EncodeETC1(c.image.rgba.data(), c.image.width, c.image.height));
        EXPECT_GT(Compare(c.image, etc1, 0, 2).max, c.maxError);
        // The engine's own decoder, which the ES 2 device and etc-encode use, reads the same texels.
        std::vector<uint8_t> engine(decoded.size());
        ASSERT_TRUE(DecompressTextureImage(TextureFormat::ETC2_RGB, c.image.width, c.image.height, blocks.data(),
                                           blocks.size(), c.image.width, c.image.height, engine.data()));
        EXPECT_EQ(engine, decoded);
    }
}

// Noise and a photograph-like mix: the chooser never takes a mode that
// decodes worse than the ETC1 block it had, and every mode it takes
// decodes on Mesa as the engine decodes it.
TEST_F(ETCEncoderOnMesa, ETC2BlocksAreNeverWorseThanETC1)
{
    std::mt19937 random(86);
    const Image noise = Make(64, 64, [&random](int x, int y) {
        const int kind = (x / 4 + y / 4) % 4; // noise, a slope, two hues, one hue with noise
        const int n = static_cast<int>(random() % 64);
        switch (kind)
        {
        case 0: return Texel{uint8_t(random()), uint8_t(random()), uint8_t(random()), 255};
        case 1: return Texel{uint8_t(4 * x), uint8_t(255 - 3 * y), uint8_t(2 * x + y), 255};
        case 2: return (x + 2 * y + n / 32) % 7 < 3 ? RimTexel(0, 0) : RimTexel(3, 3);
        default: return Texel{uint8_t(100 + n), uint8_t(150 + n / 2), uint8_t(40 + n), 255};
        }
    });
    const std::vector<uint8_t> etc2 = ::ETCEncoder::EncodeETC2RGB(noise.rgba.data(), 64, 64);
    const std::vector<uint8_t> etc1 = ::ETCEncoder::EncodeETC1(noise.rgba.data(), 64, 64);
    const std::vector<uint8_t> decoded2 = s_Mesa->Decode(GL_COMPRESSED_RGB8_ETC2, 64, 64, etc2);
    const std::vector<uint8_t> decoded1 = s_Mesa->Decode(GL_COMPRESSED_RGB8_ETC2, 64, 64, etc1);
    ASSERT_EQ(decoded2.size(), noise.rgba.size());
    ASSERT_EQ(decoded1.size(), noise.rgba.size());
    std::set<std::string> modes;
    for (int block = 0; block < 256; ++block)
    {
        modes.insert(ModeOf(&etc2[static_cast<size_t>(block) * 8]));
        long error[2] = {0, 0};
        for (int t = 0; t < 16; ++t)
        {
            const size_t p = 4 * (static_cast<size_t>(block / 16 * 4 + t / 4) * 64 + block % 16 * 4 + t % 4);
            for (int c = 0; c < 3; ++c)
            {
                error[0] += (decoded1[p + c] - noise.rgba[p + c]) * (decoded1[p + c] - noise.rgba[p + c]);
                error[1] += (decoded2[p + c] - noise.rgba[p + c]) * (decoded2[p + c] - noise.rgba[p + c]);
            }
        }
        EXPECT_LE(error[1], error[0]) << "block " << block << " (" << ModeOf(&etc2[static_cast<size_t>(block) * 8])
                                      << ")";
    }
    for (const char* mode : {"planar", "T", "H"})
        EXPECT_EQ(modes.count(mode), 1u) << "no block took the " << mode << " mode";
    std::vector<uint8_t> engine(decoded2.size());
    ASSERT_TRUE(DecompressTextureImage(TextureFormat::ETC2_RGB, 64, 64, etc2.data(), etc2.size(), 64, 64,
                                       engine.data()));
    EXPECT_EQ(engine, decoded2);
}

TEST(ETCEncoder, TheSameTexelsGiveTheSameBytes)
{
    std::mt19937 random(11);
    std::vector<uint8_t> noise(32 * 32 * 4);
    for (uint8_t& v : noise)
        v = static_cast<uint8_t>(random());
    EXPECT_EQ(::ETCEncoder::EncodeETC1(noise.data(), 32, 32), ::ETCEncoder::EncodeETC1(noise.data(), 32, 32));
    EXPECT_EQ(::ETCEncoder::EncodeETC2RGB(noise.data(), 32, 32), ::ETCEncoder::EncodeETC2RGB(noise.data(), 32, 32));
    EXPECT_EQ(::ETCEncoder::EncodeETC2RGBA8(noise.data(), 32, 32), ::ETCEncoder::EncodeETC2RGBA8(noise.data(), 32, 32));
}
} // namespace
