// The one decoder's dispatch, its refusals, and what it writes where.

#include "Runtime/core/threads/tests/ReportCapture.h"
#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/decode/ETC2Decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Runs DecompressTextureImage and DecodeETCColorBlock on small made-up inputs and checks the
// returned flag, the reported text and the bytes written. Destinations are filled with kUntouched
// first, so a byte that still holds it counts as not written. A ReportCapture is set up ahead of
// the calls whose messages a test inspects. Refusals are expected to return false and leave the
// destination as it was.
constexpr UInt8 kUntouched = 0xCD;

int Format(TextureFormat format)
{
    return static_cast<int>(format);
}
} // namespace

TEST(DecompressTextureImage, DecodesDXTPVRTCAndETC2AndRefusesTheRest)
{
    ReportCapture report;
    // 4096 bytes is far more than a 16 x 16 image of 4 x 4 blocks needs (16 blocks of at most 16
    // bytes), and 16 is a power of two, so a refusal below comes from the format alone.
    const std::vector<UInt8> source(4096, 0x5A);
    for (int f = 0; f < 64; ++f)
    {
        const TextureFormat format = static_cast<TextureFormat>(f);
        std::vector<UInt8> destination(16 * 16 * 4, kUntouched);
        // Ten of the 64 values decode: three in 10..12, four in 30..33 and three in 45..47. A
        // newly supported format has to be added here.
        const bool decodes = (f >= 10 && f <= 12) || (f >= 30 && f <= 33) || (f >= 45 && f <= 47);
        EXPECT_EQ(DecompressTextureImage(format, 16, 16, source.data(), source.size(), 16, 16, destination.data()),
                  decodes)
            << "format " << f;
        if (!decodes)
        {
            EXPECT_EQ(destination, std::vector<UInt8>(destination.size(), kUntouched)) << "format " << f;
        }
    }
    // Only ATC says why: the others are the callers' to report.
    EXPECT_EQ(report.Count("cannot be decoded in software"), 2);
    EXPECT_EQ(report.Size(), 2u);
}

TEST(DecompressTextureImage, SourcesShorterThanTheirBlocksAreRefusedUnread)
{
    struct Case
    {
        TextureFormat format;
        int width, height;
        size_t needed;
    };
    // Block formats round each side up to whole 4 x 4 blocks: 5 x 5 DXT1 is 2 x 2 blocks of 8
    // bytes, 32 in all, and 4 x 9 ETC2_RGBA1 is 1 x 3 blocks, 24. PVRTC has a smallest size
    // instead: 1 x 1 at 4 bits a pixel is charged as 8 x 8, which is 32 bytes.
    const Case cases[] = {
        {TextureFormat::DXT1, 5, 5, 32},       {TextureFormat::DXT5, 8, 4, 32},
        {TextureFormat::ETC2_RGB, 5, 5, 32},   {TextureFormat::ETC2_RGBA1, 4, 9, 24},
        {TextureFormat::ETC2_RGBA8, 6, 6, 64}, {TextureFormat::PVRTC_RGB4, 1, 1, 32},
        {TextureFormat::PVRTC_RGBA2, 32, 8, 64}, {TextureFormat::PVRTC_RGBA4, 16, 64, 512},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, since several cases need 32 bytes and an earlier message
        // would satisfy the check for a later one.
        ReportCapture report;
        const std::vector<UInt8> source(c.needed, 0x33);
        std::vector<UInt8> destination(64 * 64 * 4, kUntouched);
        EXPECT_TRUE(DecompressTextureImage(c.format, c.width, c.height, source.data(), c.needed, c.width, c.height,
                                           destination.data()))
            << "format " << Format(c.format);
        // The accepted decode above has written pixels, so the fill is restored before the refusal
        // is checked.
        std::fill(destination.begin(), destination.end(), kUntouched);
        // The buffer still holds all the bytes; only the stated size is one short, so the refusal
        // has to come from that argument.
        EXPECT_FALSE(DecompressTextureImage(c.format, c.width, c.height, source.data(), c.needed - 1, c.width,
                                            c.height, destination.data()))
            << "format " << Format(c.format);
        EXPECT_TRUE(report.Contains("needs " + std::to_string(c.needed) + " bytes")) << report.All();
        EXPECT_EQ(destination, std::vector<UInt8>(destination.size(), kUntouched));
    }
    ReportCapture report;
    UInt8 pixel[4] = {};
    EXPECT_FALSE(DecompressTextureImage(TextureFormat::ETC2_RGB, -4, 4, nullptr, 0, 4, 4, pixel));
    EXPECT_TRUE(report.Contains("Cannot decode a ETC2 image of -4x4 pixels"));
}

TEST(DecompressTextureImage, PVRTCBlockCountsMustBePowersOfTwo)
{
    ReportCapture report;
    const std::vector<UInt8> source(1024, 0);
    std::vector<UInt8> destination(12 * 12 * 4, kUntouched);
    // 12 x 12 makes 3 x 3 blocks, and 3 is not a power of two. The 1024 source bytes exceed the 72
    // that 144 pixels take at 4 bits, so length is not the reason for the refusal.
    EXPECT_FALSE(DecompressTextureImage(TextureFormat::PVRTC_RGB4, 12, 12, source.data(), source.size(), 12, 12,
                                        destination.data()));
    EXPECT_TRUE(report.Contains("are not powers of two"));
    EXPECT_EQ(destination, std::vector<UInt8>(destination.size(), kUntouched));
}

TEST(DecompressTextureImage, WritesOnlyInsideTheDestination)
{
    // A 6 x 6 ETC2 image is 2 x 2 blocks; a 6 x 6 destination takes only the
    // first 2 columns of the right blocks and 2 rows of the lower ones, a
    // rounded-up 8 x 8 one takes them whole.
    std::vector<UInt8> source(4 * 8, 0);
    // 37 is odd, so the 32 bytes all differ modulo 256 and no two blocks are alike; a block
    // decoded into the wrong place can then show up.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<UInt8>(i * 37);
    // The 16 extra bytes after the 6 x 6 image are a guard against writes past its end.
    std::vector<UInt8> small(6 * 6 * 4 + 16, kUntouched), rounded(8 * 8 * 4, kUntouched);
    ASSERT_TRUE(DecompressTextureImage(TextureFormat::ETC2_RGB, 6, 6, source.data(), source.size(), 6, 6, small.data()));
    ASSERT_TRUE(
        DecompressTextureImage(TextureFormat::ETC2_RGB, 6, 6, source.data(), source.size(), 8, 8, rounded.data()));
    // The same pixel lies at a different offset in each buffer, because rows are 6 and 8 pixels
    // long: (5, 5) starts at byte 140 in one and 180 in the other.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(small[(y * 6 + x) * 4 + c], rounded[(y * 8 + x) * 4 + c]);
    EXPECT_EQ(std::vector<UInt8>(small.end() - 16, small.end()), std::vector<UInt8>(16, kUntouched));
    EXPECT_NE(rounded[(7 * 8 + 7) * 4 + 3], kUntouched);

    // PVRTC: a 1 x 1 image gives one pixel, whatever the destination's padding.
    std::vector<UInt8> pvrtc(32, 0x96), one(8 * 8 * 4, kUntouched);
    ASSERT_TRUE(DecompressTextureImage(TextureFormat::PVRTC_RGB4, 1, 1, pvrtc.data(), pvrtc.size(), 8, 8, one.data()));
    // 252 of the 256 bytes must keep the fill. The count also relies on none of the four decoded
    // bytes being 0xCD.
    EXPECT_EQ(std::count(one.begin(), one.end(), kUntouched), static_cast<long>(one.size() - 4));
}

TEST(DecodeETCColorBlock, PunchThroughTransparentPixelsAreClear)
{
    // Differential bit clear (not opaque), base colours inside the range, every pixel index 2.
    const UInt64 block = 0x8421000000000000ull | 0x00000000FFFF0000ull;
    UInt8 rgb[48], alpha[16];
    DecodeETCColorBlock(block, rgb, alpha, true);
    for (int p = 0; p < 16; ++p)
    {
        EXPECT_EQ(alpha[p], 0);
        EXPECT_EQ(rgb[p * 3] | rgb[p * 3 + 1] | rgb[p * 3 + 2], 0);
    }
    // Bit 33 is the opaque flag in this format. With it set, the same index 2 selects an ordinary
    // colour modifier, so alpha becomes 255 everywhere.
    DecodeETCColorBlock(block | 1ull << 33, rgb, alpha, true);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(alpha[p], 255);
}
