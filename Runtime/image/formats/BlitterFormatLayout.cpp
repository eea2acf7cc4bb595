/*
 * Maps each texture format the blitter reads to the pixel size, channel masks and flags that tell
 * it where the channels of a pixel lie.
 */
#include "Runtime/image/formats/BlitterFormatLayout.h"

BlitterPixelLayout GetBlitterPixelLayout(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::Alpha8:
    {
        // Written field by field: a luminance layout without kBlitterFromMasks.
        BlitterPixelLayout layout;
        // The pixel size of 8 bits shares one word with the flag bits. The empty colour masks go
        // through the analysis too, so that the width and top bit of all four channels are
        // covered.
        layout.flags = 8 | kBlitterInteger | kBlitterLuminance;
        layout.aMask = 0xFF;
        AnalyzeChannelMask(0, layout.widths[0], layout.topBits[0]);
        AnalyzeChannelMask(0, layout.widths[1], layout.topBits[1]);
        AnalyzeChannelMask(0, layout.widths[2], layout.topBits[2]);
        AnalyzeChannelMask(0xFF, layout.widths[3], layout.topBits[3]);
        return layout;
    }
    case TextureFormat::ARGB4444:
        return BlitterPixelLayout(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kBlitterInteger);
    // Masks apply to the pixel read as a little-endian number, so 0x0000FF is the first byte in
    // memory: red for RGB24, blue for BGR24. They must agree with the byte order other pixel code
    // uses.
    case TextureFormat::RGB24:
        return BlitterPixelLayout(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, kBlitterInteger);
    case TextureFormat::RGBA32:
        return BlitterPixelLayout(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000u, kBlitterInteger);
    case TextureFormat::ARGB32:
        return BlitterPixelLayout(32, 0x0000FF00, 0x00FF0000, 0xFF000000u, 0x000000FF, kBlitterInteger);
    case TextureFormat::ARGBFloat:
        return BlitterPixelLayout(128, 2, 4, 8, 1, kBlitterFloat);
    case TextureFormat::RGB565:
        return BlitterPixelLayout(16, 0xF800, 0x07E0, 0x001F, 0, kBlitterInteger);
    case TextureFormat::BGR24:
        return BlitterPixelLayout(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kBlitterInteger);
    case TextureFormat::RGBA4444:
        return BlitterPixelLayout(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kBlitterInteger);
    case TextureFormat::BGRA32:
        return BlitterPixelLayout(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000u, kBlitterInteger);
    default:
        return BlitterPixelLayout();
    }
}
