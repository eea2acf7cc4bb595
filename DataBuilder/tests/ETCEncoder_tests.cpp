// The builder's ETC encoder against Mesa's decode of what it writes: small
// images of the cases an encoder gets wrong (a flip, a mode, a half's
// colours, a texel's index bits, alpha), each held to the error the format
// allows for it.

#include "DataBuilder/etc/ETCEncoder.h"
#include "Runtime/image/tests/MesaTest.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>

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
        const Error alpha = Compare(c.image, decoded, 3, 3);
        EXPECT_LE(alpha.max, c.maxError);
        EXPECT_LE(alpha.mean, c.meanError);
        // The colour block behind the alpha is the ETC1 encoder's: flat colours within its flat bound.
        EXPECT_LE(Compare(c.image, decoded, 0, 2).max, 6);
    }
}

TEST(ETCEncoder, TheSameTexelsGiveTheSameBytes)
{
    std::mt19937 random(11);
    std::vector<uint8_t> noise(32 * 32 * 4);
    for (uint8_t& v : noise)
        v = static_cast<uint8_t>(random());
    EXPECT_EQ(::ETCEncoder::EncodeETC1(noise.data(), 32, 32), ::ETCEncoder::EncodeETC1(noise.data(), 32, 32));
    EXPECT_EQ(::ETCEncoder::EncodeETC2RGBA8(noise.data(), 32, 32), ::ETCEncoder::EncodeETC2RGBA8(noise.data(), 32, 32));
}
} // namespace
