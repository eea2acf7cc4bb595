// Texture format queries, image and mip-chain sizes, views and owned images,
// block copies and the mip-chain builder.

#include "Runtime/core/threads/tests/ReportCapture.h"
#include "Runtime/image/formats/CompressedBlocks.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/image/formats/MipChain.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
// Compares format queries, size sums, views, owned images, block copies and mip building with
// values worked out by hand. Format numbers go through this cast, so values outside the enum can
// reach the queries too. Chain sizes come as a 64-bit sum and as an int that is 0 when the sum
// does not fit or the level count is too high. The image tests lay views over plain vectors and
// read the bytes back to see what an operation wrote.
TextureFormat F(int value)
{
    return static_cast<TextureFormat>(value);
}
} // namespace

TEST(TextureFormat, ValidityCompressionAndPixelSizes)
{
    int valid = 0, compressed = 0;
    // The range runs past both ends of the enum, so numbers that must be rejected are counted
    // along with the valid ones.
    for (int f = -1; f < 70; ++f)
    {
        valid += TextureFormatIsValid(F(f));
        compressed += TextureFormatIsCompressed(F(f));
    }
    // The first group of 14 is the 11 formats with a pixel size in the table below plus the three
    // compressed ones at 10..12. The groups of 7 and 22 are compressed throughout, which is why
    // both sums share them.
    EXPECT_EQ(valid, 14 + 7 + 22);
    EXPECT_EQ(compressed, 3 + 7 + 22);
    // Pairs of format number and bytes per pixel. Compressed formats such as 10 and 30 have no
    // whole number of bytes per pixel and give 0, as do numbers outside the enum such as -3 and
    // 1000.
    const int bytes[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 16}, {7, 2}, {8, 3}, {9, 2},
                            {10, 0}, {13, 2}, {14, 4}, {30, 0}, {0, 0}, {60, 0}, {-3, 0}, {1000, 0}};
    for (const auto& b : bytes)
        EXPECT_EQ(TextureFormatBytesPerPixel(F(b[0])), b[1]) << b[0];
    EXPECT_EQ(GetRowSize(7, TextureFormat::BGRA32), 28);
    EXPECT_EQ(GetRowSize(7, TextureFormat::DXT1), 0);
    EXPECT_STREQ(TextureFormatFamilyName(TextureFormat::ETC_RGB4), "ETC1");
    EXPECT_STREQ(TextureFormatFamilyName(TextureFormat::EAC_RG), "EAC");
    // PVRTC reports a block size of 1 and has a smallest size instead, which callers must apply
    // when they work out storage.
    EXPECT_EQ(TextureFormatMinimumSize(TextureFormat::PVRTC_RGB2), 16);
    EXPECT_EQ(TextureFormatMinimumSize(TextureFormat::PVRTC_RGBA4), 8);
    EXPECT_EQ(TextureFormatMinimumSize(TextureFormat::ETC2_RGB), 4);
    EXPECT_EQ(TextureFormatBlockSize(TextureFormat::PVRTC_RGB4), 1);
    EXPECT_EQ(TextureFormatBlockSize(TextureFormat::ATC_RGBA8), 4);
}

TEST(TextureFormat, ImageSizes)
{
    struct Case
    {
        int width, height, format, bytes;
    };
    // Sizes round up to whole blocks: 5 x 5 in format 10 is 2 x 2 blocks of 8 bytes, 32, while
    // format 49 has 5 x 5 blocks of 16 bytes, so 5 x 5 takes 16 and 6 x 6 takes 64. PVRTC at 2
    // bits a pixel is at least 16 x 8, so 1 x 1 in format 30 takes 32. Plain formats multiply out:
    // 13 x 7 x 4 is 364.
    const Case cases[] = {
        {1, 1, 32, 32}, {1, 1, 30, 32}, {1, 1, 10, 8},  {5, 5, 49, 16}, {6, 6, 49, 64},  {5, 5, 10, 32},
        {5, 5, 12, 64}, {64, 64, 38, 0}, {8, 8, 34, 32}, {16, 16, 47, 256}, {13, 7, 4, 364}, {16, 16, 31, 64},
        // The 4x4 block formats count whole blocks, so every block a decoder reads is there.
        {5, 5, 34, 32}, {5, 5, 45, 32}, {6, 6, 47, 64}, {1, 1, 43, 16}, {2, 9, 46, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetImageSize(c.width, c.height, F(c.format)), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
    EXPECT_EQ(GetImageSize64(65536, 65536, TextureFormat::RGBA32), 1ull << 34);
    EXPECT_EQ(GetImageSize64(-1, 4, TextureFormat::RGBA32), 0u);
}

TEST(TextureFormat, MipCountsAndChainSizes)
{
    // The longer side sets the count, halving and rounding down until it reaches 1: 3 x 5 goes 5,
    // 2, 1 and has three levels.
    EXPECT_EQ(MipLevelCountForSize(1, 1, 1), 1);
    EXPECT_EQ(MipLevelCountForSize(1024, 1, 1), 11);
    EXPECT_EQ(MipLevelCountForSize(3, 5, 1), 3);
    EXPECT_EQ(MipLevelCountForSize(256, 64, 1), 9);
    EXPECT_EQ(MipChainByteSize(0, 16, TextureFormat::RGBA32, 5), 0);
    EXPECT_EQ(MipChainByteSize(4, 4, TextureFormat::RGBA32, 3), 64 + 16 + 4);
    EXPECT_EQ(MipChainByteSize(4, 4, TextureFormat::RGBA32, 0), 0);
    // Block formats never shrink below one block a level.
    EXPECT_EQ(FullMipChainByteSize(8, 8, TextureFormat::DXT1), 32 + 8 + 8 + 8);
}

// Sizes as a damaged file claims them: the int size is 0 (nothing valid)
// rather than a wrapped sum, and a count of levels past the full chain is
// refused at once instead of being walked.
TEST(TextureFormat, ChainSizesClaimedByDamagedFiles)
{
    struct Case
    {
        int width, height, format, mips;
        int bytes;
    };
    // 23170 x 23170 x 4 leaves only 88047 bytes below INT_MAX, so a second level of 11585 x 11585
    // cannot fit. 46341 squared already exceeds INT_MAX before the bytes per pixel are applied. A
    // 4 x 4 image has three levels and an 8 x 8 one four, so asking for four and five gives 0.
    const Case cases[] = {
        {23170, 23170, 4, 1, 2147395600}, // one level just inside int
        {23170, 23170, 4, 2, 0},          // its second level passes INT_MAX
        {65536, 65536, 4, 1, 0},          // 2^34 bytes
        {46341, 46341, 6, 1, 0},
        {1, 1, 4, 1, 4},
        {1, 1, 4, 2, 0}, // past the full chain
        {4, 4, 4, 4, 0},
        {1, 1, 4, 2147483647, 0},
        {-4, 4, 4, 1, 0},
        {4, -4, 4, 1, 0},
        {8, 8, 10, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MipChainByteSize(c.width, c.height, F(c.format), c.mips), c.bytes)
            << c.width << "x" << c.height << " format " << c.format << ", " << c.mips << " mips";

    // The 64-bit sum: a full chain of 4^k pixels a level is 4 (4^17 - 1) / 3
    // bytes at 65536 square; levels past 1x1 are counted, not walked.
    EXPECT_EQ(MipChainByteSize64(65536, 65536, TextureFormat::RGBA32, 17), 4 * ((1ull << 34) - 1) / 3);
    // One level fewer drops just the 1 x 1 level, which is 4 bytes.
    EXPECT_EQ(MipChainByteSize64(65536, 65536, TextureFormat::RGBA32, 16), 4 * ((1ull << 34) - 1) / 3 - 4);
    // Unlike the int version, which gives 0 for these arguments, the 64-bit sum accepts levels
    // past 1 x 1 and charges each as another 1 x 1 level.
    EXPECT_EQ(MipChainByteSize64(1, 1, TextureFormat::RGBA32, 2147483647), 4ull * 2147483647);
    // Both real levels, 2 x 1 and 1 x 1, take one 8-byte block, so every level costs the same.
    EXPECT_EQ(MipChainByteSize64(2, 1, TextureFormat::DXT1, 2147483647), 8ull * 2147483647);
    EXPECT_EQ(MipChainByteSize64(4, 4, TextureFormat::RGBA32, 0), 0u);
    EXPECT_EQ(MipChainByteSize64(4, 4, TextureFormat::RGBA32, -3), 0u);
    // A single level past 64 bits saturates rather than wrapping to a small size.
    EXPECT_EQ(GetImageSize64(2147483647, 2147483647, TextureFormat::ARGBFloat), UINT64_MAX);
    EXPECT_EQ(MipChainByteSize64(2147483647, 2147483647, TextureFormat::ARGBFloat, 31), UINT64_MAX);
    // 31 levels is the full chain for this size, so the 0 comes from the byte total and not from
    // the level count.
    EXPECT_EQ(MipChainByteSize(2147483647, 2147483647, TextureFormat::ARGBFloat, 31), 0);
}

TEST(ImageReference, ViewsOverFormatsWithoutPixelsAreEmpty)
{
    std::vector<UInt8> memory(256, 7);
    // 9 is in the list although it has 2 bytes per pixel in the table above: a known pixel size is
    // not enough for a format to be viewed.
    for (int f : {0, 9, 10, 30, 47})
    {
        ImageReference view(4, 4, 16, F(f), memory.data());
        EXPECT_TRUE(view.IsEmpty()) << f;
        EXPECT_EQ(view.GetWidth(), 4);
        // The target takes bytes 64 to 127, clear of the 64 bytes under the view, and the empty
        // view is used once as source and once as destination.
        ImageReference target(4, 4, 16, TextureFormat::RGBA32, memory.data() + 64);
        target.BlitImage(view, kBlitNoScale);
        view.BlitImage(target, kBlitNoScale);
    }
    EXPECT_EQ(memory, std::vector<UInt8>(256, 7));
    EXPECT_TRUE(ImageReference(0, 4, 16, TextureFormat::RGBA32, memory.data()).IsEmpty());
    EXPECT_TRUE(ImageReference(4, 4, 16, TextureFormat::RGBA32, nullptr).IsEmpty());
}

TEST(ImageReference, SizesFromOutsideMustFitTheirMemory)
{
    std::vector<UInt8> memory(60);
    struct Case
    {
        int width, height, rowBytes;
        bool fits;
    };
    // The last row needs only its pixels, not a full stride: 3 x 4 with 16-byte rows ends at 3 *
    // 16 + 12 = 60 and fits, though 4 * 16 would not. A stride shorter than the row's pixels is
    // refused too, as with 4 pixels in 12 bytes.
    const Case cases[] = {
        {4, 4, 16, false}, {4, 3, 16, true}, {3, 4, 16, true}, {4, 3, 12, false}, {2, 2, 60, false}, {15, 1, 4, false},
        {15, 1, 60, true},
    };
    for (const Case& c : cases)
    {
        ReportCapture report;
        ImageReference view(c.width, c.height, c.rowBytes, TextureFormat::RGBA32, memory.data(), memory.size());
        EXPECT_EQ(view.IsEmpty(), !c.fits) << c.width << "x" << c.height << " rows of " << c.rowBytes;
        EXPECT_EQ(report.Contains("does not fit in 60 bytes"), !c.fits);
    }
}

TEST(ImageReference, ClipFlipClearAndCopyAt)
{
    std::vector<UInt8> pixels(10 * 10);
    std::iota(pixels.begin(), pixels.end(), 0);
    ImageReference view(10, 10, 10, TextureFormat::Alpha8, pixels.data());
    // Each pixel holds y * 10 + x, so the corner at (8, 8) reads 88. Only 2 of the 5 requested
    // columns and rows lie inside the image.
    ImageReference corner = ImageReference::ClipImage(view, 8, 8, 5, 5);
    EXPECT_EQ(corner.GetWidth(), 2);
    EXPECT_EQ(corner.GetHeight(), 2);
    EXPECT_EQ(corner.GetImageData()[0], 88);
    EXPECT_EQ(ImageReference::ClipImage(view, 12, 0, 5, 5).GetWidth(), 0);
    // A negative corner counts as 0 without shortening the rectangle.
    ImageReference negative = ImageReference::ClipImage(view, -3, 0, 4, 1);
    EXPECT_EQ(negative.GetWidth(), 4);
    EXPECT_EQ(negative.GetImageData(), pixels.data());
    ImageReference empty;
    EXPECT_EQ(ImageReference::ClipImage(empty, 0, 0, 1, 1).GetRowBytes(), 0);

    std::vector<UInt8> row = {1, 2, 3};
    ImageReference oneRow(3, 1, 3, TextureFormat::Alpha8, row.data());
    oneRow.FlipImageY();
    EXPECT_EQ(row, (std::vector<UInt8>{1, 2, 3}));

    std::vector<UInt8> rgba(2 * 2 * 4, 0);
    ImageReference image(2, 2, 8, TextureFormat::RGBA32, rgba.data());
    image.ClearImage(ColorRGBA32(10, 20, 30, 40), 3);
    EXPECT_EQ(std::vector<UInt8>(rgba.begin(), rgba.begin() + 4), (std::vector<UInt8>{10, 20, 30, 40}));
    // Mode 2 writes alpha alone, so 10, 20, 30 stay from the clear in mode 3, which wrote all four
    // channels.
    image.ClearImage(ColorRGBA32(0, 0, 0, 99), 2);
    EXPECT_EQ(std::vector<UInt8>(rgba.begin() + 12, rgba.end()), (std::vector<UInt8>{10, 20, 30, 99}));
    // The 2 x 2 corner is placed at the last pixel of a 2 x 2 image, so only its first pixel
    // lands. Its Alpha8 value goes to the alpha byte, (1 * 2 + 1) * 4 + 3 = 15.
    image.BlitImageAt(1, 1, corner);
    EXPECT_EQ(rgba[15], 88);
}

TEST(Image, OwnsPaddedMemoryAndReusesIt)
{
    Image image(4, 3, TextureFormat::RGB24);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.GetRowBytes(), 12);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);
    // The spare bytes after the last row are there to write.
    image.GetImageData()[12 * 3 + kImageAllocationPadding - 1] = 1;
    UInt8* memory = image.GetImageData();
    // 2 x 2 RGB24 needs 12 bytes against the 36 already held, so without an exact fit the larger
    // block is kept.
    image.SetImage(2, 2, TextureFormat::RGB24, false);
    EXPECT_EQ(image.GetImageData(), memory);
    image.SetImage(2, 2, TextureFormat::RGB24, true);
    EXPECT_EQ(image.GetImageData(), memory); // same size: kept even when it must fit exactly
    image.SetImage(2, 1, TextureFormat::RGB24, true);
    // An exact fit for a smaller image may or may not move the memory, so the address itself is
    // not compared.
    EXPECT_NE(image.GetImageData(), nullptr);
    // An owned image cannot hold a compressed format; asking for one leaves it empty rather than
    // with its former pixels.
    image.SetImage(4, 4, TextureFormat::DXT1, false);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_TRUE(Image(0, 4, TextureFormat::RGBA32).IsEmpty());
    EXPECT_TRUE(Image(4, 4, TextureFormat::AlphaLum16).IsEmpty());
}

TEST(Image, ReformatsItselfThroughTheBlitter)
{
    Image image(2, 1, TextureFormat::RGBA32);
    const UInt8 pixels[] = {0xFF, 0x00, 0x80, 0x40, 0x00, 0xFF, 0x00, 0xFF};
    std::copy(pixels, pixels + 8, image.GetImageData());
    image.ReformatImage(2, 1, TextureFormat::RGB565, kBlitNoScale);
    EXPECT_EQ(image.GetFormat(), TextureFormat::RGB565);
    EXPECT_EQ(image.GetRowBytes(), 4);
    const UInt8* p = image.GetImageData();
    // Red 0xFF becomes 31 << 11 = 0xF800 and blue 0x80 becomes 16, giving 0xF810; alpha is
    // dropped. The bytes are joined low byte first, the order in which the pixel is stored.
    EXPECT_EQ(p[0] | p[1] << 8, 0xF810);
    EXPECT_EQ(p[2] | p[3] << 8, 0x07E0);
    image.ReformatImage(4, 2, TextureFormat::RGB565, kBlitScalePoint);
    EXPECT_EQ(image.GetWidth(), 4);
    // Rows are now 8 bytes, so this is pixel 1 of row 1. Point scaling from 2 x 1 to 4 x 2 repeats
    // each source pixel over 2 x 2, so it still shows source pixel 0.
    EXPECT_EQ(image.GetImageData()[4 * 2 + 2] | image.GetImageData()[4 * 2 + 3] << 8, 0xF810);
}

TEST(CompressedBlocks, CopiesBlockRowsAndWidensDXT1)
{
    // A 5 x 5 DXT1 image (2 x 2 blocks) into 12 x 12 (3 x 3 blocks), padding cleared.
    std::vector<UInt8> source(2 * 2 * 8);
    // The values run from 1 to 32, so copied bytes can't be mistaken for cleared padding or for
    // the 0xEE fill.
    std::iota(source.begin(), source.end(), 1);
    std::vector<UInt8> dest(3 * 3 * 8, 0xEE);
    CopyCompressedBlocks(TextureFormat::DXT1, source.data(), 5, 5, dest.data(), 12, 12, true);
    // A block row is 16 bytes in the source and 24 in the destination. The second source row
    // therefore starts at byte 24, and the third destination row, from byte 48, has no source and
    // is cleared.
    EXPECT_EQ(std::vector<UInt8>(dest.begin(), dest.begin() + 16), std::vector<UInt8>(source.begin(), source.begin() + 16));
    EXPECT_EQ(std::vector<UInt8>(dest.begin() + 16, dest.begin() + 24), std::vector<UInt8>(8, 0));
    EXPECT_EQ(std::vector<UInt8>(dest.begin() + 24, dest.begin() + 40), std::vector<UInt8>(source.begin() + 16, source.end()));
    EXPECT_EQ(std::vector<UInt8>(dest.begin() + 48, dest.end()), std::vector<UInt8>(24, 0));

    std::vector<UInt8> wide(3 * 2 * 16, 0xEE);
    const UInt8* end = ExpandDXT1BlocksToDXT5(source.data(), 5, 5, wide.data(), 12);
    // The return value points just past the last source block read, so a caller can go straight on
    // to the next level.
    EXPECT_EQ(end, source.data() + source.size());
    // Eight 0xFF bytes are an opaque DXT5 alpha block: equal end values select the six-value mode,
    // where index 7 means 255. The colour half follows unchanged.
    EXPECT_EQ(std::vector<UInt8>(wide.begin(), wide.begin() + 8), std::vector<UInt8>(8, 0xFF));
    EXPECT_EQ(std::vector<UInt8>(wide.begin() + 8, wide.begin() + 16), std::vector<UInt8>(source.begin(), source.begin() + 8));
    EXPECT_EQ(wide[32], 0xEE); // the third block of the first row is the caller's
    // Destination rows are 3 blocks of 16 bytes, so the second starts at 48 and its first colour
    // half at 56.
    EXPECT_EQ(std::vector<UInt8>(wide.begin() + 48 + 8, wide.begin() + 64), std::vector<UInt8>(source.begin() + 16, source.begin() + 24));
}

TEST(MipChain, EvenHalvingIsABoxFilter)
{
    // 4 x 2 RGBA32 then 2 x 1 then 1 x 1, in one block.
    std::vector<UInt8> chain((8 + 2 + 1) * 4, 0);
    const UInt8 level0[] = {0, 0, 0, 0, 100, 100, 100, 100, 40, 40, 40, 40, 60, 60, 60, 60,
                            20, 20, 20, 20, 80, 80, 80, 80, 200, 200, 200, 200, 0, 0, 0, 0};
    std::copy(level0, level0 + 32, chain.begin());
    BuildMipChain(chain.data(), 4, 2, 1, TextureFormat::RGBA32);
    EXPECT_EQ(chain[32], (0 + 100 + 20 + 80) / 4);
    EXPECT_EQ(chain[36], (40 + 60 + 200 + 0) / 4);
    // The 2 x 1 level has a single row, so only its two pixels are averaged: 125 / 2 is 62,
    // rounded down.
    EXPECT_EQ(chain[40], (50 + 75) / 2);

    // Volume levels average their two slices byte by byte.
    std::vector<UInt8> volume((2 * 2 * 2 + 1) * 1, 0);
    const UInt8 slices[] = {10, 10, 10, 10, 30, 30, 30, 30};
    std::copy(slices, slices + 8, volume.begin());
    BuildMipChain(volume.data(), 2, 2, 2, TextureFormat::Alpha8);
    EXPECT_EQ(volume[8], 20);
}

TEST(MipChain, PadsTheEdgesOfAPartlyValidImage)
{
    std::vector<UInt8> pixels = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0};
    ImageReference view(4, 3, 4, TextureFormat::Alpha8, pixels.data());
    // Only the top left 2 x 2 is valid. Its last column is repeated to the right, giving 1 2 2 2
    // and 3 4 4 4, and its last row, with that padding, is repeated downwards.
    PadImageEdges(view, 2, 2);
    EXPECT_EQ(pixels, (std::vector<UInt8>{1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4}));
}
