// The layouts and row functions on pixels whose results are known by hand.

#include "Runtime/image/blitter/Blitter.h"
#include "Runtime/image/blitter/BlitterConverter.h"
#include "Runtime/image/blitter/LuminanceTable.h"
#include "Runtime/image/formats/BlitterFormatLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
BlitterPixelLayout Known(int index)
{
    return GetBlitterKnownLayouts()[index];
}

BlitterPixelLayout Format(TextureFormat format)
{
    return GetBlitterPixelLayout(format);
}

/// A luminance layout with an 8-bit intensity in the blue slot and no alpha.
BlitterPixelLayout Luminance8()
{
    BlitterPixelLayout layout;
    layout.flags = 8 | kBlitterInteger | kBlitterLuminance;
    layout.bMask = 0xFF;
    return layout;
}

// One pixel of `from` converted to `to` without scaling, as a little-endian integer.
UInt32 ConvertOne(const BlitterPixelLayout& to, const BlitterPixelLayout& from, UInt32 pixel)
{
    UInt8 src[4], dst[4] = {};
    std::memcpy(src, &pixel, 4);
    BlitterImage srcImage(1, 1, 4, from, src);
    BlitterImage dstImage(1, 1, 4, to, dst);
    BlitterBlit(dstImage, srcImage, kBlitNoScale);
    UInt32 out = 0;
    std::memcpy(&out, dst, to.BytesPerPixel());
    return out;
}
} // namespace

TEST(BlitterPixelLayout, MasksGiveWidthsTopBitsAndEquality)
{
    UInt8 width = 0, top = 0;
    AnalyzeChannelMask(0x07E0, width, top);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(top, 10);
    AnalyzeChannelMask(0, width, top);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(top, 0xFF);

    const BlitterPixelLayout rgb565 = Format(TextureFormat::RGB565);
    EXPECT_EQ(rgb565.flags, 16u | kBlitterInteger | kBlitterFromMasks);
    EXPECT_EQ(rgb565.BytesPerPixel(), 2);
    EXPECT_EQ(rgb565, Known(kBlitterRGB565));
    // Widths take no part in equality; kBlitterFromMasks does.
    BlitterPixelLayout changed = rgb565;
    changed.widths[0] = 1;
    EXPECT_EQ(changed, rgb565);
    changed.flags &= ~kBlitterFromMasks;
    EXPECT_NE(changed, rgb565);
    EXPECT_EQ(GetBlitterKnownLayouts().Find(Format(TextureFormat::RGB24)), kBlitterNotKnown);
    EXPECT_EQ(GetBlitterKnownLayouts().Find(Format(TextureFormat::BGR24)), kBlitterBGR24);
}

TEST(BlitterConverter, ConvertsSinglePixelsByTheChannelRules)
{
    struct Case
    {
        const char* what;
        BlitterPixelLayout to, from;
        UInt32 pixel, expected;
    };
    const Case cases[] = {
        {"565 white widens with zero-filled low bits", Known(kBlitterBGRA32), Known(kBlitterRGB565), 0xFFFF,
         0xFFF8FCF8},
        {"BGRA32 narrows to 565 keeping the top bits", Known(kBlitterRGB565), Known(kBlitterBGRA32), 0xFF123456,
         2u << 11 | 13u << 5 | 10u},
        {"ARGB4444 alpha replicated, colours zero-filled", Known(kBlitterBGRA32), Known(kBlitterARGB4444), 0x8123,
         0x88102030},
        {"RGBA4444 to RGBA32 replicates nothing", Format(TextureFormat::RGBA32), Format(TextureFormat::RGBA4444),
         0x1234, 0x40302010},
        {"ARGB1555 alpha bit fills the nibble", Known(kBlitterARGB4444), Known(kBlitterARGB1555), 0x8000, 0xF000},
        {"ARGB1555 without alpha", Known(kBlitterARGB4444), Known(kBlitterARGB1555), 0x7FFF, 0x0FFF},
        {"ARGB1555 alpha bit fills the byte", Known(kBlitterBGRA32), Known(kBlitterARGB1555), 0x8000, 0xFF000000},
        {"RGB24 gains opaque alpha", Format(TextureFormat::RGBA32), Format(TextureFormat::RGB24), 0x332211,
         0xFF332211},
        {"RGB24 to Alpha8 is opaque", Format(TextureFormat::Alpha8), Format(TextureFormat::RGB24), 0x332211, 0xFF},
        {"Alpha8 to RGBA32 keeps only alpha", Format(TextureFormat::RGBA32), Format(TextureFormat::Alpha8), 0x9A,
         0x9A000000},
        {"white to luminance", Luminance8(), Format(TextureFormat::RGBA32), 0xFFFFFFFF, 254},
        {"grey 128 to luminance", Luminance8(), Format(TextureFormat::RGBA32), 0xFF808080, 127},
        {"luminance source spreads to R, G and B", Format(TextureFormat::RGB24), Luminance8(), 0x5A, 0x5A5A5A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertOne(c.to, c.from, c.pixel), c.expected) << c.what;
    EXPECT_EQ(GetLuminanceTable().Luminance(255, 255, 255), 254u);
}

TEST(BlitterConverter, PointSampledConversionKeepsTheAlphaThreshold)
{
    // Kind 3: 1 x 1 scaled to 2 x 1, BGRA32 to ARGB1555.
    for (UInt32 alpha : {0x7Fu, 0x80u})
    {
        UInt32 src = alpha << 24 | 0x102030;
        UInt16 dst[2] = {};
        BlitterImage srcImage(1, 1, 4, Known(kBlitterBGRA32), &src);
        BlitterImage dstImage(2, 1, 4, Known(kBlitterARGB1555), dst);
        BlitterBlit(dstImage, srcImage, kBlitScalePoint);
        EXPECT_EQ(dst[0] & 0x8000, alpha >= 0x80 ? 0x8000 : 0) << alpha;
        EXPECT_EQ(dst[0], ConvertOne(Known(kBlitterARGB1555), Known(kBlitterBGRA32), src));
    }
}

TEST(BlitterConverter, NeighbouringPixelsKeepTheirOwnAlpha)
{
    // Odd counts and both alignments of the 16-bit pairs.
    for (int offset : {0, 1})
    {
        std::vector<UInt16> src(8), dst(8, 0);
        for (int i = 0; i < 7; ++i)
            src[offset + i] = static_cast<UInt16>((i & 1 ? 0x8000 : 0) | (i * 0x0421));
        BlitterImage srcImage(7, 1, 16, Known(kBlitterARGB1555), &src[offset]);
        BlitterImage dstImage(7, 1, 16, Known(kBlitterARGB4444), &dst[offset]);
        BlitterBlit(dstImage, srcImage, kBlitNoScale);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(dst[offset + i] & 0xF000, i & 1 ? 0xF000 : 0) << "pixel " << i << " offset " << offset;
    }
}

TEST(BlitterConverter, PointSamplingReadsThePixelUnderEachCentre)
{
    struct Case
    {
        int from, to;
        std::vector<UInt8> read;
    };
    const Case cases[] = {{2, 4, {0, 0, 1, 1}}, {4, 2, {1, 3}}, {3, 2, {0, 2}}};
    for (const Case& c : cases)
    {
        std::vector<UInt8> src = {0, 1, 2, 3};
        std::vector<UInt8> dst(c.to, 0xFF);
        const BlitterPixelLayout layout = Known(kBlitterRGB332);
        BlitterImage srcImage(c.from, 1, 4, layout, src.data());
        BlitterImage dstImage(c.to, 1, 4, layout, dst.data());
        BlitterBlit(dstImage, srcImage, kBlitScalePoint);
        EXPECT_EQ(dst, c.read) << c.from << " to " << c.to;
    }
}

TEST(BlitterConverter, BilinearStepsAndItsLastPixel)
{
    // BGRA32 rows: upscaling 2 to 4 ends 65535/65536 of the way to pixel 1;
    // downscaling 4 to 2 blends pairs equally.
    UInt32 src[4] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    UInt32 up[4] = {}, down[2] = {};
    const BlitterPixelLayout layout = Known(kBlitterBGRA32);
    BlitterImage upImage(4, 1, 16, layout, up), downImage(2, 1, 8, layout, down);
    BlitterBlit(upImage, BlitterImage(2, 1, 16, layout, src), kBlitScaleBilinear);
    BlitterBlit(downImage, BlitterImage(4, 1, 16, layout, src), kBlitScaleBilinear);
    // 8-bit weights: 0x5555 >> 8 = 0x55, 0xAAAA >> 8 = 0xAA, 0xFFFF >> 8 = 0xFF.
    EXPECT_EQ(up[0], 0xFF000000u);
    EXPECT_EQ(up[1], 0xFF545454u);
    EXPECT_EQ(up[2], 0xFFA9A9A9u);
    EXPECT_EQ(up[3], 0xFFFEFEFEu);
    EXPECT_EQ(down[0], 0xFF7F7F7Fu);
    EXPECT_EQ(down[1], 0xFF404040u);
}

TEST(BlitterConverter, LayoutsBeyond32BitsGetNoRowFunction)
{
    BlitterConverter converter;
    converter.Setup(Format(TextureFormat::ARGBFloat), Known(kBlitterBGRA32), kBlitterConvert);
    EXPECT_EQ(converter.rowFunc, nullptr);
    converter.Setup(Known(kBlitterBGRA32), Known(kBlitterRGB565), kBlitterConvert | kBlitterFilter);
    EXPECT_EQ(converter.rowFunc, nullptr);
}

// The byte orders of the 32-bit layouts swap whole bytes: a row long enough
// for the blocks the row function works in, plus a remainder, and an odd
// start, each byte checked where the channel's name puts it.
TEST(BlitterRows, ThirtyTwoBitLayoutsSwapWholeBytesOverLongRows)
{
    struct Order
    {
        TextureFormat format;
        const char* channels; // byte 0 first
    };
    const Order orders[] = {
        {TextureFormat::RGBA32, "RGBA"}, {TextureFormat::ARGB32, "ARGB"}, {TextureFormat::BGRA32, "BGRA"}};
    constexpr int kWidth = 37;
    for (const Order& from : orders)
        for (const Order& to : orders)
        {
            SCOPED_TRACE(std::string(from.channels) + " -> " + to.channels);
            // Channel c of pixel i is 4 * i + the channel's index in "RGBA".
            std::vector<UInt8> src(4 * (kWidth + 1));
            for (int i = 0; i < kWidth + 1; ++i)
                for (int byte = 0; byte < 4; ++byte)
                    src[4 * i + byte] =
                        static_cast<UInt8>(4 * i + (std::strchr("RGBA", from.channels[byte]) - "RGBA"));
            std::vector<UInt8> dst(4 * kWidth, 0xCD);
            // From pixel 1: the source rows need not be aligned.
            BlitterImage srcImage(kWidth, 1, 4 * kWidth, Format(from.format), src.data() + 4);
            BlitterImage dstImage(kWidth, 1, 4 * kWidth, Format(to.format), dst.data());
            BlitterBlit(dstImage, srcImage, kBlitNoScale);
            for (int i = 0; i < kWidth; ++i)
                for (int byte = 0; byte < 4; ++byte)
                    ASSERT_EQ(dst[4 * i + byte],
                              4 * (i + 1) + (std::strchr("RGBA", to.channels[byte]) - "RGBA"))
                        << "pixel " << i << " byte " << byte;
        }
}

// The vector rows from 32-bit layouts to 32-, 24- and 8-bit ones: rows of
// every length around the blocks of 16 pixels, sources and destinations off
// any alignment, each byte checked where its channel's name puts it and no
// byte written outside the row. "X" is a source byte no channel owns; a
// destination alpha the source lacks is opaque.
TEST(BlitterRows, WholeByteLayoutsMoveEveryByteOverOddRowsAndOffsets)
{
    struct Order
    {
        BlitterPixelLayout layout;
        const char* channels; // byte 0 first
    };
    const Order sources[] = {
        {Format(TextureFormat::RGBA32), "RGBA"},
        {Format(TextureFormat::ARGB32), "ARGB"},
        {Format(TextureFormat::BGRA32), "BGRA"},
        {BlitterPixelLayout(32, 0x0000FF00, 0x00FF0000, 0xFF000000u, 0, kBlitterInteger), "XRGB"},
    };
    const Order destinations[] = {
        {Format(TextureFormat::RGBA32), "RGBA"}, {Format(TextureFormat::ARGB32), "ARGB"},
        {Format(TextureFormat::BGRA32), "BGRA"}, {Format(TextureFormat::RGB24), "RGB"},
        {Format(TextureFormat::BGR24), "BGR"},   {Format(TextureFormat::Alpha8), "A"},
    };
    constexpr int kGuard = 19;
    for (const Order& from : sources)
        for (const Order& to : destinations)
            for (int width : {1, 5, 15, 16, 17, 31, 37, 48, 100})
                for (int offset : {0, 1, 7})
                {
                    if (from.layout == to.layout)
                        continue;
                    SCOPED_TRACE(std::string(from.channels) + " -> " + to.channels + ", " + std::to_string(width) +
                                 " pixels at byte " + std::to_string(offset));
                    const int dstBytes = static_cast<int>(std::strlen(to.channels));
                    // Byte b of source pixel i is 4 * i + b, offset by the channel, so that every byte differs.
                    std::vector<UInt8> src(offset + 4 * width);
                    for (int i = 0; i < width; ++i)
                        for (int byte = 0; byte < 4; ++byte)
                            src[offset + 4 * i + byte] = static_cast<UInt8>(7 * i + byte);
                    std::vector<UInt8> dst(offset + dstBytes * width + kGuard, 0xCD);
                    BlitterImage srcImage(width, 1, 4 * width, from.layout, src.data() + offset);
                    BlitterImage dstImage(width, 1, dstBytes * width, to.layout, dst.data() + offset);
                    BlitterBlit(dstImage, srcImage, kBlitNoScale);
                    for (int i = 0; i < width; ++i)
                        for (int byte = 0; byte < dstBytes; ++byte)
                        {
                            const char* found = std::strchr(from.channels, to.channels[byte]);
                            const int expected = found != nullptr ? 7 * i + static_cast<int>(found - from.channels)
                                                                  : 0xFF;
                            ASSERT_EQ(dst[offset + dstBytes * i + byte], static_cast<UInt8>(expected))
                                << "pixel " << i << " byte " << byte;
                        }
                    for (int byte = 0; byte < offset; ++byte)
                        ASSERT_EQ(dst[byte], 0xCD) << "before the row";
                    for (int byte = offset + dstBytes * width; byte < static_cast<int>(dst.size()); ++byte)
                        ASSERT_EQ(dst[byte], 0xCD) << "after the row, byte " << byte;
                }
}
