// Whole-image blits, copies at a position, clears and flips.

#include "Runtime/core/threads/tests/ReportCapture.h"
#include "Runtime/image/blitter/Blitter.h"
#include "Runtime/image/blitter/RectInt.h"
#include "Runtime/image/formats/BlitterFormatLayout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
BlitterPixelLayout FormatLayout(TextureFormat format)
{
    return GetBlitterPixelLayout(format);
}

/// A w x h image of one-byte pixels numbered 10 x y + x.
std::vector<UInt8> Numbered(int w, int h)
{
    // A 4 x 4 image holds 0 to 3, 10 to 13, 20 to 23 and 30 to 33, so an expected byte names its
    // own source: 21 is column 1 of row 2. This holds while w is at most 10 and no value passes
    // 255.
    std::vector<UInt8> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[y * w + x] = static_cast<UInt8>(10 * y + x);
    return pixels;
}
} // namespace

TEST(IntersectRectInt, OverlapsAndMisses)
{
    struct Case
    {
        RectInt a, b;
        bool overlaps;
        RectInt out;
    };
    // Rectangles are half-open: one starting at x = 2 only touches one that spans 0 to 2, and an
    // empty one overlaps nothing. In the second case b spans x 2 to 7 and y 1 to 3, which the 4 x
    // 4 rectangle cuts to width 2 and height 2.
    const Case cases[] = {
        {{0, 0, 2, 2}, {-1, -1, 3, 3}, true, {0, 0, 2, 2}},
        {{0, 0, 4, 4}, {2, 1, 5, 2}, true, {2, 1, 2, 2}},
        {{0, 0, 2, 2}, {5, 0, 3, 3}, false, {}},
        {{0, 0, 2, 2}, {2, 0, 1, 1}, false, {}},
        {{0, 0, 2, 2}, {0, 0, 0, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        RectInt out;
        ASSERT_EQ(IntersectRectInt(out, c.a, c.b), c.overlaps);
        // On a miss only the return value is checked, so the contents of out are not pinned there.
        if (c.overlaps)
        {
            EXPECT_EQ(out.x, c.out.x);
            EXPECT_EQ(out.y, c.out.y);
            EXPECT_EQ(out.width, c.out.width);
            EXPECT_EQ(out.height, c.out.height);
        }
    }
}

TEST(BlitterBlit, EqualLayoutsWithoutScalingCopyTheSharedTopLeft)
{
    const BlitterPixelLayout layout = FormatLayout(TextureFormat::Alpha8);
    std::vector<UInt8> src = Numbered(4, 4), dst(4, 0xEE);
    BlitterImage dstImage(2, 2, 2, layout, dst.data());
    BlitterBlit(dstImage, BlitterImage(4, 4, 4, layout, src.data()), kBlitNoScale);
    EXPECT_EQ(dst, (std::vector<UInt8>{0, 1, 10, 11}));
}

TEST(BlitterBlit, FloatLayoutsOnlyCopy)
{
    ReportCapture report;
    // Each pixel takes four floats, hence 16 floats for 2 x 2 pixels and a row pitch of 32 bytes.
    std::vector<float> a(16, 1.5f), b(16, 0.0f);
    std::vector<UInt8> rgba(16, 7);
    BlitterImage floatA(2, 2, 32, FormatLayout(TextureFormat::ARGBFloat), a.data());
    BlitterImage floatB(2, 2, 32, FormatLayout(TextureFormat::ARGBFloat), b.data());
    BlitterImage bytes(2, 2, 8, FormatLayout(TextureFormat::RGBA32), rgba.data());
    BlitterBlit(floatB, floatA, kBlitNoScale);
    EXPECT_EQ(b, a);
    // Both directions between float and integer layouts are refused, whichever scaling is asked
    // for, and each refusal reports once. The bytes must still hold their initial 7 afterwards.
    BlitterBlit(bytes, floatA, kBlitNoScale);
    BlitterBlit(floatB, bytes, kBlitScaleBilinear);
    EXPECT_EQ(report.Count("Float blitting is not supported in the standalone player"), 2);
    EXPECT_EQ(rgba, std::vector<UInt8>(16, 7));
}

TEST(BlitterBlit, ScaledSourcesBeyondThe16Point16RangeAreRefused)
{
    ReportCapture report;
    const BlitterPixelLayout layout = FormatLayout(TextureFormat::Alpha8);
    // 40000 does not fit the signed integer part of a 16.16 number, which ends at 32767. The
    // source is filled with 9 and the destination with 0, so a single written pixel would show.
    std::vector<UInt8> src(40000, 9), dst(4, 0);
    BlitterImage dstImage(4, 1, 4, layout, dst.data());
    BlitterBlit(dstImage, BlitterImage(40000, 1, 40000, layout, src.data()), kBlitScalePoint);
    EXPECT_TRUE(report.Contains("scaled blits take at most 32767 pixels a side"));
    EXPECT_EQ(dst, std::vector<UInt8>(4, 0));
}

TEST(BlitterBlit, BilinearVerticalUpscalingClampsTheRowBelow)
{
    // 2 rows to 3: the last destination row samples the last source row alone.
    const BlitterPixelLayout layout = FormatLayout(TextureFormat::Alpha8);
    // The results match source positions 0, 0.5 and 1: the middle row is the even blend of 0 and
    // 200. At position 1 the row below would be row 2, which lies outside this two-byte buffer.
    std::vector<UInt8> src = {0, 200}, dst(3, 0);
    BlitterImage dstImage(1, 3, 1, layout, dst.data());
    BlitterBlit(dstImage, BlitterImage(1, 2, 1, layout, src.data()), kBlitScaleBilinear);
    EXPECT_EQ(dst, (std::vector<UInt8>{0, 100, 200}));
}

TEST(BlitterBlitAt, ClipsToTheDestination)
{
    const BlitterPixelLayout layout = FormatLayout(TextureFormat::Alpha8);
    std::vector<UInt8> src = Numbered(3, 3), dst(4, 0xEE);
    BlitterImage dstImage(2, 2, 2, layout, dst.data());
    const BlitterImage srcImage(3, 3, 3, layout, src.data());
    // At (-1, -1) the first row and column of the source fall outside, so destination pixel (0, 0)
    // receives source pixel (1, 1), which is 11.
    BlitterBlitAt(dstImage, -1, -1, srcImage);
    EXPECT_EQ(dst, (std::vector<UInt8>{11, 12, 21, 22}));
    std::vector<UInt8> before = dst;
    // x = 5 lies wholly beyond the width of 2, so the call must leave the pixels alone.
    BlitterBlitAt(dstImage, 5, 0, srcImage);
    EXPECT_EQ(dst, before);
    // Converted on the way: Alpha8 into the alpha byte of RGBA32.
    std::vector<UInt8> rgba(16, 0xEE);
    BlitterImage rgbaImage(2, 2, 8, FormatLayout(TextureFormat::RGBA32), rgba.data());
    // Source column 0, with the values 0 and 10, lands in destination column 1, which is bytes 4
    // to 7 and 12 to 15. The colour bytes become 0 rather than keeping 0xEE, while the pixel to
    // the left stays untouched.
    BlitterBlitAt(rgbaImage, 1, 0, srcImage);
    EXPECT_EQ(std::vector<UInt8>(rgba.begin() + 4, rgba.begin() + 8), (std::vector<UInt8>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<UInt8>(rgba.begin() + 12, rgba.end()), (std::vector<UInt8>{0, 0, 0, 10}));
    EXPECT_EQ(std::vector<UInt8>(rgba.begin(), rgba.begin() + 4), std::vector<UInt8>(4, 0xEE));
}

TEST(BlitterClear, SetsTheSelectedChannels)
{
    struct Case
    {
        TextureFormat format;
        UInt32 color;
        int mask;
        UInt32 before, after;
    };
    // The colour is read as 0xAARRGGBB; mask bit 1 selects red, green and blue, and bit 2 alpha.
    // For RGB565, 0xFF8000 gives red 31 << 11 = 0xF800 plus green 32 << 5 = 0x0400, so 0xFC00. A
    // mask naming only channels the layout lacks changes nothing, and RGBA32 with mask 1 keeps its
    // old alpha 0xAA.
    const Case cases[] = {
        {TextureFormat::RGB565, 0x00FF8000, 1, 0x1234, 0xFC00},
        {TextureFormat::RGB565, 0x00FF8000, 2, 0x1234, 0x1234},
        {TextureFormat::Alpha8, 0x9A000000, 2, 0x11, 0x9A},
        {TextureFormat::Alpha8, 0x9AFFFFFF, 1, 0x11, 0x11},
        {TextureFormat::RGBA32, 0x80102030, 1, 0xAABBCCDD, 0xAA302010},
        {TextureFormat::ARGB4444, 0x80102030, 3, 0, 0x8123},
        {TextureFormat::RGB24, 0xFF123456, 3, 0, 0x563412},
    };
    for (const Case& c : cases)
    {
        const BlitterPixelLayout layout = FormatLayout(c.format);
        const int bytes = layout.BytesPerPixel();
        std::vector<UInt8> pixels(3 * 2 * bytes);
        // Pixels are written and read back byte by byte, lowest byte first, so the same loops
        // serve one to four bytes per pixel and the three-byte RGB24 never touches its neighbour.
        for (size_t p = 0; p < 6; ++p)
            for (int i = 0; i < bytes; ++i)
                pixels[p * bytes + i] = static_cast<UInt8>(c.before >> (8 * i));
        BlitterImage image(3, 2, 3 * bytes, layout, pixels.data());
        BlitterClear(image, c.color, c.mask);
        for (size_t p = 0; p < 6; ++p)
        {
            UInt32 value = 0;
            for (int i = 0; i < bytes; ++i)
                value |= static_cast<UInt32>(pixels[p * bytes + i]) << (8 * i);
            EXPECT_EQ(value, c.after) << "format " << static_cast<int>(c.format) << " mask " << c.mask;
        }
    }
    ReportCapture report;
    std::vector<float> floats(4, 0.0f);
    BlitterImage floatImage(1, 1, 16, FormatLayout(TextureFormat::ARGBFloat), floats.data());
    BlitterClear(floatImage, 0xFFFFFFFF, 3);
    EXPECT_TRUE(report.Contains("Clearing float images not supported in player"));
}

TEST(BlitterFlipY, ReversesTheRows)
{
    const BlitterPixelLayout layout = FormatLayout(TextureFormat::RGB24);
    // Three rows of two RGB24 pixels: the outer rows trade places and the middle one, bytes 6 to
    // 11, stays. An odd row count and the single row below cover the case of a row with no
    // partner.
    std::vector<UInt8> rows(3 * 6);
    std::iota(rows.begin(), rows.end(), 0);
    BlitterImage image(2, 3, 6, layout, rows.data());
    BlitterFlipY(image);
    EXPECT_EQ(rows, (std::vector<UInt8>{12, 13, 14, 15, 16, 17, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5}));
    std::vector<UInt8> one = {1, 2, 3};
    BlitterImage single(1, 1, 3, layout, one.data());
    BlitterFlipY(single);
    EXPECT_EQ(one, (std::vector<UInt8>{1, 2, 3}));
    // Float rows swap as 32-bit units.
    std::vector<float> floats = {1, 2, 3, 4, 5, 6, 7, 8};
    BlitterImage floatImage(1, 2, 16, FormatLayout(TextureFormat::ARGBFloat), floats.data());
    BlitterFlipY(floatImage);
    EXPECT_EQ(floats, (std::vector<float>{5, 6, 7, 8, 1, 2, 3, 4}));
}
