// Pixels of image memory read and written as colours, per format, with wrap
// modes, bilinear samples and DXT reads.

#include "Runtime/core/threads/tests/ReportCapture.h"
#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/pixels/ImagePixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// The reading and writing messages differ in their format lists: only the reading one names BGRA32
// and DXT. Neither text contains the other, so counting one never picks up reports of the other.
const char* const kReadMessage = "needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char* const kWriteMessage = "needs to be ARGB32, RGBA32, RGB24 or Alpha8";

// Drops whatever the call returns, so a refused read shows itself only through the colour left in
// c and the captured reports. Clamp as the default leaves coordinates inside the image as they
// are.
ColorRGBA32 Read(const std::vector<UInt8>& data, int width, int height, TextureFormat format, int x, int y,
                 int wrap = kImageWrapClamp)
{
    ColorRGBA32 c;
    GetImagePixel32(c, data.data(), data.size(), width, height, format, wrap, x, y);
    return c;
}
} // namespace

TEST(ImagePixels, WrapModesRepeatOrClamp)
{
    struct Case
    {
        int coordinate, size, mode, mapped;
    };
    // Repeat must give a result in 0..size-1 for negative input too: -9 of 4 is 3, because -9 = -3
    // * 4 + 3, while the C++ remainder alone would be -1. Clamp takes 9 of 4 to the last index, 3.
    // A size of zero or less maps to 0, where a plain remainder by zero would be undefined.
    const Case cases[] = {{-1, 4, kImageWrapRepeat, 3}, {9, 4, kImageWrapRepeat, 1}, {-9, 4, kImageWrapRepeat, 3},
                          {-1, 4, kImageWrapClamp, 0},  {9, 4, kImageWrapClamp, 3},  {2, 0, kImageWrapRepeat, 0},
                          {2, -1, kImageWrapClamp, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(WrapImageCoordinate(c.coordinate, c.size, c.mode), c.mapped) << c.coordinate << " of " << c.size;
}

TEST(ImagePixels, ReadsEachFormatByItsLayout)
{
    struct Case
    {
        TextureFormat format;
        std::vector<UInt8> bytes;
        ColorRGBA32 read;
    };
    // The 16-bit formats are stored low byte first. In RGBA4444, 0x4A 0x91 is the value 0x914A, so
    // r, g, b, a are the nibbles 9, 1, 4, A. A byte's high nibble is read with zeros below it (9
    // gives 0x90), while a low nibble is doubled (1 gives 0x11). In RGB565, 0x1F 0x08 is 0x081F:
    // red 1 widens to 8, green is 0 and blue 31 widens to 255.
    const Case cases[] = {
        {TextureFormat::Alpha8, {0x40}, {255, 255, 255, 0x40}},
        {TextureFormat::RGB24, {1, 2, 3}, {1, 2, 3, 255}},
        {TextureFormat::RGBA32, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {TextureFormat::ARGB32, {4, 1, 2, 3}, {1, 2, 3, 4}},
        {TextureFormat::BGRA32, {3, 2, 1, 4}, {1, 2, 3, 4}},
        // Full high nibbles read 240, full low nibbles 255.
        {TextureFormat::ARGB4444, {0xFF, 0xFF}, {255, 240, 255, 240}},
        {TextureFormat::RGBA4444, {0x4A, 0x91}, {0x90, 0x11, 0x40, 0xAA}},
        {TextureFormat::RGB565, {0xFF, 0xFF}, {255, 255, 255, 255}},
        {TextureFormat::RGB565, {0x1F, 0x08}, {0x08, 0x00, 0xFF, 255}},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 read = Read(c.bytes, 1, 1, c.format, 0, 0);
        EXPECT_EQ(read, c.read) << "format " << static_cast<int>(c.format) << ": " << int(read.r) << " " << int(read.g)
                                << " " << int(read.b) << " " << int(read.a);
    }
    // Captures from here on, so the count covers the refused formats alone. Each of the five reads
    // must give opaque white and exactly one report.
    ReportCapture report;
    const std::vector<UInt8> some(64, 0);
    for (TextureFormat format : {TextureFormat::BGR24, TextureFormat::ARGBFloat, TextureFormat::ETC2_RGB,
                                 TextureFormat::PVRTC_RGB4, TextureFormat::AlphaLum16})
        EXPECT_EQ(Read(some, 1, 1, format, 0, 0), ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(report.Count(kReadMessage), 5);
}

TEST(ImagePixels, RowsAndColumnsAddressWithWrapping)
{
    // RGB565, 4 x 2: pixel (x, y) holds x + 4 y in blue.
    std::vector<UInt8> data(4 * 2 * 2);
    // Only the low byte of each pixel is set, and 0..7 fits in the five blue bits, so red and
    // green stay zero.
    for (int i = 0; i < 8; ++i)
        data[i * 2] = static_cast<UInt8>(i);
    // Blue is widened from 5 to 8 bits on reading; the shift by 3 takes off the added low bits and
    // returns the stored index.
    auto blue = [&](int x, int y, int wrap) { return Read(data, 4, 2, TextureFormat::RGB565, x, y, wrap).b >> 3; };
    EXPECT_EQ(blue(1, 1, kImageWrapClamp), 5);
    // Column -1 repeats to 3 in row 0, giving 3. Column 9 repeats to 1 in row 1, giving 1 + 4 = 5.
    // Clamping (9, 7) lands on the last pixel (3, 1), giving 3 + 4 = 7.
    EXPECT_EQ(blue(-1, 0, kImageWrapRepeat), 3);
    EXPECT_EQ(blue(9, 1, kImageWrapRepeat), 5);
    EXPECT_EQ(blue(9, 7, kImageWrapClamp), 7);
    // A rectangle at x = 1 starts 2 bytes into its row.
    ColorRGBAf colors[2];
    // The rectangle begins at pixel (1, 1), which holds 5. Widened to 8 bits that is 40 | 1 = 41,
    // so the float is 41 / 255.
    ASSERT_TRUE(GetImagePixels(data.data(), data.size(), 4, 2, TextureFormat::RGB565, 1, 1, 2, 1, colors));
    EXPECT_FLOAT_EQ(colors[0].b, (5 << 3 | 5 >> 2) / 255.0f);
}

TEST(ImagePixels, WritesAndRoundsFloatColours)
{
    std::vector<UInt8> rgba(3 * 4, 0);
    // Values are clamped to 0..1, scaled by 255 and rounded to nearest: 1.5 gives 255, -0.2 gives
    // 0, 0.5 gives 127.5 and so 128, 0.2 gives 51 and 0.25 gives 63.75 and so 64. NaN is stored as
    // 0.
    const ColorRGBAf colors[3] = {{1.5f, -0.2f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.2f, 0.0f}, {NAN, 0.25f, 1.0f, 0.5f}};
    ASSERT_TRUE(SetImagePixels(rgba.data(), rgba.size(), 3, 1, TextureFormat::RGBA32, 0, 0, 3, 1, 3, colors));
    EXPECT_EQ(rgba, (std::vector<UInt8>{255, 0, 128, 255, 0, 255, 51, 0, 0, 64, 255, 128}));

    std::vector<UInt8> argb(4, 0), rgb565(2, 0), alpha(1, 0);
    ImageReference argbView(1, 1, 4, TextureFormat::ARGB32, argb.data());
    // In a 1 x 1 image every repeated coordinate maps to 0, so (5, -3) writes the one pixel. The
    // bytes come out alpha first.
    SetImagePixel(argbView, 5, -3, kImageWrapRepeat, ColorRGBAf(1.0f, 0.0f, 0.5f, 0.25f));
    EXPECT_EQ(argb, (std::vector<UInt8>{64, 255, 0, 128}));
    ImageReference rgb565View(1, 1, 2, TextureFormat::RGB565, rgb565.data());
    SetImagePixel(rgb565View, 0, 0, kImageWrapClamp, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    // Green has six bits: 0.5 * 63 = 31.5 rounds to 32. Red is full at 31, and the two bytes are
    // joined low byte first.
    EXPECT_EQ(rgb565[0] | rgb565[1] << 8, 31 << 11 | 32 << 5);
    // Alpha8 keeps the alpha alone, so black at half alpha is stored as 128.
    ImageReference alphaView(1, 1, 1, TextureFormat::Alpha8, alpha.data());
    SetImagePixel(alphaView, 0, 0, kImageWrapClamp, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(alpha[0], 128);
}

TEST(ImagePixels, RectangleRefusals)
{
    std::vector<UInt8> data(4 * 4 * 4, 9);
    ColorRGBAf colors[16];
    struct Case
    {
        int x, y, w, h;
        const char* message;
    };
    const Case reads[] = {
        {0, 0, 0, 1, "Width and height must be positive"},
        {-1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
        {0, -2, 2, 2, "Texture rectangle is out of bounds (-2 < 0)"},
        // The right-edge check comes after x's, so its message wins.
        {-2, 0, 7, 1, "Texture rectangle is out of bounds (-2 + 7 > 4)"},
        {0, 3, 1, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
    };
    for (const Case& c : reads)
    {
        // A fresh capture for each case keeps an earlier case's message from satisfying a later
        // one.
        ReportCapture report;
        EXPECT_FALSE(GetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::RGBA32, c.x, c.y, c.w, c.h, colors));
        EXPECT_TRUE(report.Contains(c.message)) << c.message << " / " << report.All();
    }
    ReportCapture report;
    const std::vector<UInt8> before = data;
    // A 3 x 3 rectangle needs 9 colours and 8 are offered.
    EXPECT_FALSE(SetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::RGBA32, 0, 0, 3, 3, 8, colors));
    EXPECT_TRUE(report.Contains("Array size must be at least width*height"));
    // Sixteen colours are enough for 3 x 3, so it is the bounds that refuse: 2 + 3 is past 4.
    EXPECT_FALSE(SetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::RGBA32, 2, 2, 3, 3, 16, colors));
    EXPECT_TRUE(report.Contains("Texture rectangle is out of bounds"));
    // BGRA32 and DXT5 can be read but not written, so both calls give the writing message.
    EXPECT_FALSE(SetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::BGRA32, 0, 0, 1, 1, 16, colors));
    EXPECT_FALSE(SetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::DXT5, 0, 0, 1, 1, 16, colors));
    EXPECT_EQ(report.Count(kWriteMessage), 2);
    // ARGB4444 is read by GetImagePixel32, yet the rectangle read refuses it with the reading
    // message.
    EXPECT_FALSE(GetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::ARGB4444, 0, 0, 1, 1, colors));
    EXPECT_EQ(report.Count(kReadMessage), 1);
    // Compares the whole buffer, so a refused write that stored even part of its rectangle would
    // fail here.
    EXPECT_EQ(data, before);
}

TEST(ImagePixels, MemoryShorterThanItsSizesIsNeverRead)
{
    ReportCapture report;
    // One byte less than the 64 that 4 x 4 RGBA32 needs.
    std::vector<UInt8> data(4 * 4 * 4 - 1, 9);
    ColorRGBAf colors[16];
    EXPECT_FALSE(GetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::RGBA32, 0, 0, 4, 4, colors));
    // Pixel (0, 0) lies wholly inside the memory, but the size is checked for the whole image and
    // the write is refused all the same.
    EXPECT_FALSE(SetImagePixels(data.data(), data.size(), 4, 4, TextureFormat::RGBA32, 0, 0, 1, 1, 16, colors));
    EXPECT_EQ(Read(data, 4, 4, TextureFormat::RGBA32, 3, 3), ColorRGBA32(255, 255, 255, 255));
    ColorRGBAf sample;
    GetImagePixelBilinear(sample, data.data(), data.size(), 4, 4, TextureFormat::RGBA32, 0, 0.5f, 0.5f);
    EXPECT_EQ(sample, ColorRGBAf(1, 1, 1, 1));
    // One report for each of the four calls above. The zero-width read comes after this count and
    // is checked for its white result only.
    EXPECT_EQ(report.Count("is too small for 4x4 pixels"), 4);
    EXPECT_EQ(Read(data, 0, 4, TextureFormat::RGBA32, 0, 0), ColorRGBA32(255, 255, 255, 255));
}

TEST(ImagePixels, BilinearSamplesAtTheTexelCorner)
{
    // RGBA32, 2 x 1: red 0 and 200.
    const std::vector<UInt8> data = {0, 0, 0, 255, 200, 0, 0, 255};
    ColorRGBAf sample;
    // The sample position is u * width with no half-texel shift: 0.5 * 2 = 1 falls exactly on
    // pixel 1, giving 200.
    GetImagePixelBilinear(sample, data.data(), data.size(), 2, 1, TextureFormat::RGBA32, kImageWrapClamp, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(sample.r, 200 / 255.0f);
    GetImagePixelBilinear(sample, data.data(), data.size(), 2, 1, TextureFormat::RGBA32, kImageWrapRepeat, 0.75f, 0.0f);
    EXPECT_FLOAT_EQ(sample.r, 100 / 255.0f); // half way to pixel 2, which wraps to pixel 0
    // Position 1.5 again, but pixel 2 clamps back to pixel 1, so both neighbours are 200.
    GetImagePixelBilinear(sample, data.data(), data.size(), 2, 1, TextureFormat::RGBA32, kImageWrapClamp, 0.75f, 0.0f);
    EXPECT_FLOAT_EQ(sample.r, 200 / 255.0f);
    // -0.25 * 2 = -0.5 lies half way between pixel -1, which wraps to pixel 1, and pixel 0: (200 +
    // 0) / 2 = 100.
    GetImagePixelBilinear(sample, data.data(), data.size(), 2, 1, TextureFormat::RGBA32, kImageWrapRepeat, -0.25f, 0.0f);
    EXPECT_FLOAT_EQ(sample.r, 100 / 255.0f);
    ReportCapture report;
    // RGB565 can be read pixel by pixel but not sampled; the sample becomes white with a report.
    GetImagePixelBilinear(sample, data.data(), data.size(), 1, 1, TextureFormat::RGB565, kImageWrapClamp, 0, 0);
    EXPECT_EQ(sample, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(report.Contains(kReadMessage));
}

TEST(ImagePixels, DXTPixelsReadTheirBlockDecoded)
{
    // DXT5 6 x 5: 2 x 2 blocks of random bytes; every read agrees with the whole image decoded.
    std::mt19937 random(6);
    // A fixed seed gives the same bytes on each run. 6 x 5 rounds up to 2 x 2 blocks of 16 bytes.
    std::vector<UInt8> blocks(4 * 16);
    for (UInt8& b : blocks)
        b = static_cast<UInt8>(random());
    std::vector<UInt8> whole(8 * 8 * 4);
    ASSERT_TRUE(DecompressTextureImage(TextureFormat::DXT5, 6, 5, blocks.data(), blocks.size(), 8, 8, whole.data()));
    auto expected = [&](int x, int y) {
        // The decoded image is padded to whole blocks, so its rows are 8 pixels apart, not 6.
        const UInt8* p = &whole[(y * 8 + x) * 4];
        return ColorRGBA32(p[0], p[1], p[2], p[3]);
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Read(blocks, 6, 5, TextureFormat::DXT5, x, y), expected(x, y)) << x << ", " << y;
    ColorRGBAf rect[3 * 4];
    // Columns 3..5 and rows 1..4 cross the block borders at 4 in both directions, so the rectangle
    // takes pixels from all four blocks.
    ASSERT_TRUE(GetImagePixels(blocks.data(), blocks.size(), 6, 5, TextureFormat::DXT5, 3, 1, 3, 4, rect));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(rect[y * 3 + x].ToColorRGBA32(), expected(3 + x, 1 + y));
    ColorRGBAf sample;
    // 3/6 of 6 and 2/5 of 5 land on pixel (3, 2) itself, so the filtered result must equal that
    // pixel.
    GetImagePixelBilinear(sample, blocks.data(), blocks.size(), 6, 5, TextureFormat::DXT5, kImageWrapClamp,
                          3.0f / 6.0f, 2.0f / 5.0f);
    EXPECT_EQ(sample.ToColorRGBA32(), expected(3, 2));
    // A large rectangle decodes into allocated memory.
    std::vector<UInt8> big(32 * 4 * 8, 0x11);
    std::vector<ColorRGBAf> many(128 * 4);
    EXPECT_TRUE(GetImagePixels(big.data(), big.size(), 128, 4, TextureFormat::DXT1, 0, 0, 128, 4, many.data()));
}
