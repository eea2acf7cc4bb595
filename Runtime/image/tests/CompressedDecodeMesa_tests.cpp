// ETC2 and DXT images decoded by the engine against Mesa's decode of the same
// blocks on upload, read back through a framebuffer, byte for byte, at sizes
// that are multiples of 4 and sizes that are not.

#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/tests/ImageTestSupport.h"
#include "Runtime/image/tests/MesaTest.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{
constexpr unsigned kGLCompressedRGBS3TCDXT1 = 0x83F0;
constexpr unsigned kGLCompressedRGBAS3TCDXT3 = 0x83F2;
constexpr unsigned kGLCompressedRGBAS3TCDXT5 = 0x83F3;

const int kSizes[][2] = {{8, 8}, {4, 4}, {5, 7}, {6, 6}, {13, 3}, {1, 1}, {2, 9}, {16, 12}};

enum ColorMode
{
    kIndividual,
    kDifferential,
    kT,
    kH,
    kPlanar,
    kAnyMode,
};

void PutBigEndian(std::vector<uint8_t>& out, size_t at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

// Random bits with the base colours and deltas set so the block decodes in `mode`.
uint64_t ColorBlockIn(ColorMode mode, std::mt19937_64& random)
{
    uint64_t v = random();
    auto set = [&](int low, int count, uint64_t bits) {
        const uint64_t mask = ((uint64_t(1) << count) - 1) << low;
        v = (v & ~mask) | (bits << low & mask);
    };
    if (mode == kAnyMode)
        return v;
    if (mode == kIndividual)
    {
        set(33, 1, 0);
        return v;
    }
    set(33, 1, 1);
    // Base 5-bit channel and signed 3-bit delta: 16 + 0 never overflows, 31 + 1 always does.
    const int overflowing = mode == kT ? 0 : mode == kH ? 1 : mode == kPlanar ? 2 : -1;
    const int bases[3] = {59, 51, 43};
    for (int c = 0; c < 3; ++c)
    {
        if (c < overflowing || overflowing < 0)
        {
            set(bases[c], 5, 16);
            set(bases[c] - 3, 3, random() & 3); // 0..3 stays inside
        }
        else if (c == overflowing)
        {
            set(bases[c], 5, 31);
            set(bases[c] - 3, 3, 1);
        }
    }
    return v;
}

struct ETC2Format
{
    TextureFormat format;
    unsigned glFormat;
    size_t blockBytes;
};
const ETC2Format kETC2Formats[] = {
    {TextureFormat::ETC2_RGB, GL_COMPRESSED_RGB8_ETC2, 8},
    {TextureFormat::ETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 8},
    {TextureFormat::ETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, 16},
};

class CompressedDecodeMesa : public ImageTests::MesaTest
{
protected:
    // Decodes with both and compares, with the block bytes in the message of a difference.
    void ExpectSameAsMesa(TextureFormat format, unsigned glFormat, int width, int height,
                          const std::vector<uint8_t>& blocks)
    {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " " << width << "x" << height);
        const std::vector<uint8_t> expected = s_Mesa->Decode(glFormat, width, height, blocks);
        ASSERT_FALSE(expected.empty()) << "Mesa refused the upload";
        std::vector<uint8_t> decoded(static_cast<size_t>(width) * height * 4, 0xCD);
        ASSERT_TRUE(
            DecompressTextureImage(format, width, height, blocks.data(), blocks.size(), width, height, decoded.data()));
        for (size_t p = 0; p < decoded.size() / 4; ++p)
            if (std::memcmp(&decoded[p * 4], &expected[p * 4], 4) != 0)
            {
                ADD_FAILURE() << "pixel (" << p % width << ", " << p / width << "): engine "
                              << ImageTests::Hex(&decoded[p * 4], 4) << ", Mesa " << ImageTests::Hex(&expected[p * 4], 4)
                              << "; blocks " << ImageTests::Hex(blocks.data(), blocks.size());
                return;
            }
    }
};

TEST_F(CompressedDecodeMesa, ETC2BlocksOfEveryModeDecodeAsMesaDecodesThem)
{
    std::mt19937_64 random(45);
    for (const ETC2Format& f : kETC2Formats)
        for (ColorMode mode : {kIndividual, kDifferential, kT, kH, kPlanar, kAnyMode})
            for (const auto& size : kSizes)
            {
                const size_t count = ((size[0] + 3) / 4) * ((size[1] + 3) / 4);
                std::vector<uint8_t> blocks(count * f.blockBytes);
                for (size_t b = 0; b < count; ++b)
                {
                    const size_t at = b * f.blockBytes;
                    if (f.blockBytes == 16)
                        PutBigEndian(blocks, at, random()); // EAC alpha: any base, multiplier and table
                    // Punch-through blocks with the opaque bit clear come out of kAnyMode and the overflow modes.
                    uint64_t color = ColorBlockIn(mode, random);
                    if (f.format == TextureFormat::ETC2_RGBA1 && (b & 1) != 0)
                        color &= ~(uint64_t(1) << 33);
                    PutBigEndian(blocks, at + f.blockBytes - 8, color);
                }
                ExpectSameAsMesa(f.format, f.glFormat, size[0], size[1], blocks);
            }
}

TEST_F(CompressedDecodeMesa, HandMadeETC2Blocks)
{
    struct Case
    {
        const char* what;
        TextureFormat format;
        unsigned glFormat;
        uint64_t halves[2];
    };
    const Case cases[] = {
        // Individual: two 4-bit colours side by side, table 7 and 0.
        {"individual, not flipped", TextureFormat::ETC2_RGB, GL_COMPRESSED_RGB8_ETC2, {0xF00F80A0E0000000ull | 0x0000FFFF0000AAAAull}},
        // Differential, flipped, one channel at each clamp.
        {"differential clamped", TextureFormat::ETC2_RGB, GL_COMPRESSED_RGB8_ETC2, {0xF8000707FF00F00Full}},
        // Planar with every channel at its extremes.
        {"planar extremes", TextureFormat::ETC2_RGB, GL_COMPRESSED_RGB8_ETC2, {0x7E7EFDFFFFFFFFFFull}},
        // Punch-through, not opaque: index 2 pixels are (0, 0, 0, 0), index 0 adds nothing.
        {"punch-through transparent", TextureFormat::ETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2,
         {0x84210040FFFF0000ull}},
        {"punch-through opaque", TextureFormat::ETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2,
         {0x84210042FFFF0000ull}},
        // EAC alpha with multiplier 0 and base 200: 200 everywhere.
        {"alpha multiplier 0", TextureFormat::ETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC,
         {0xC803FFFFFFFFFFFFull, 0x8421004000000000ull}},
        {"alpha clamped both ways", TextureFormat::ETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC,
         {0xF0F0000FFFFF0000ull, 0x8421004000000000ull}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool rgba8 = c.format == TextureFormat::ETC2_RGBA8;
        std::vector<uint8_t> block(rgba8 ? 16 : 8);
        PutBigEndian(block, 0, c.halves[0]);
        if (rgba8)
            PutBigEndian(block, 8, c.halves[1]);
        ExpectSameAsMesa(c.format, c.glFormat, 4, 4, block);
        if (c.format == TextureFormat::ETC2_RGBA8 && c.halves[0] >> 52 == 0xC80)
        {
            std::vector<uint8_t> decoded(64);
            DecompressTextureImage(c.format, 4, 4, block.data(), block.size(), 4, 4, decoded.data());
            for (int p = 0; p < 16; ++p)
                EXPECT_EQ(decoded[p * 4 + 3], 200);
        }
    }
}

TEST_F(CompressedDecodeMesa, DXTBlocksDecodeAsMesaDecodesThem)
{
    if (!s_Mesa->HasExtension("GL_EXT_texture_compression_s3tc"))
        GTEST_SKIP() << "Mesa offers no S3TC here";
    struct Format
    {
        TextureFormat format;
        unsigned glFormat;
        size_t blockBytes;
    };
    const Format formats[] = {{TextureFormat::DXT1, kGLCompressedRGBS3TCDXT1, 8},
                              {TextureFormat::DXT3, kGLCompressedRGBAS3TCDXT3, 16},
                              {TextureFormat::DXT5, kGLCompressedRGBAS3TCDXT5, 16}};
    std::mt19937_64 random(12);
    for (const Format& f : formats)
        for (const auto& size : kSizes)
        {
            const size_t count = ((size[0] + 3) / 4) * ((size[1] + 3) / 4);
            std::vector<uint8_t> blocks(count * f.blockBytes);
            for (size_t b = 0; b < count; ++b)
            {
                uint8_t* block = &blocks[b * f.blockBytes];
                const uint64_t alpha = random(), color = random();
                std::memcpy(block, f.blockBytes == 16 ? &alpha : &color, 8);
                if (f.blockBytes == 16)
                    std::memcpy(block + 8, &color, 8);
                uint8_t* colors = block + f.blockBytes - 8;
                // Every other block orders its colours the other way: the three-colour mode of DXT1,
                // and the six-value alpha mode of DXT5.
                if ((b & 1) != 0)
                {
                    std::swap(colors[0], colors[2]);
                    std::swap(colors[1], colors[3]);
                    if (f.format == TextureFormat::DXT5)
                        std::swap(block[0], block[1]);
                }
            }
            ExpectSameAsMesa(f.format, f.glFormat, size[0], size[1], blocks);
        }
}

} // namespace
