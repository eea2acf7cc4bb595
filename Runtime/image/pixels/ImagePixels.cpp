/*
 * Reads and writes single pixels, filtered samples and rectangles of raw image memory as colours.
 * The public functions first check format, rectangle and memory size, because the helpers that
 * compute addresses rely on those checks. Uncompressed pixels are then converted directly, while
 * DXT pixels are decoded by blocks into temporary memory and copied out. Rows in raw memory are
 * taken as unpadded; only the view-based setter follows a view's own row length. Nothing is kept
 * between calls.
 */
#include "Runtime/image/pixels/ImagePixels.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/decode/DecompressTextureImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const char* const kReadFormatsMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char* const kWriteFormatsMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
// Decoded DXT block rows up to this size stay on the stack.
constexpr size_t kStackDecodeBytes = 124 * 16;

bool IsDXT(TextureFormat format)
{
    return format == TextureFormat::DXT1 || format == TextureFormat::DXT3 || format == TextureFormat::DXT5;
}

int DXTBlockBytes(TextureFormat format)
{
    return format == TextureFormat::DXT1 ? 8 : 16;
}

int PixelBytes(TextureFormat format)
{
    return format == TextureFormat::RGB565 ? 2 : TextureFormatBytesPerPixel(format);
}

// The memory must hold the whole image before any pixel of it is touched.
bool CheckImageMemory(const UInt8* data, size_t dataSize, int width, int height, TextureFormat format)
{
    if (data == nullptr || width < 1 || height < 1)
    {
        ErrorString(FormatString("No image memory to access (%dx%d pixels)", width, height));
        return false;
    }
    // Counted in 64 bits, since 40000x40000 RGBA32 pixels need 6.4 billion bytes, more than an int
    // holds. Block formats count whole blocks, which is what the decoder reads.
    const UInt64 needed = GetImageSize64(width, height, format);
    if (needed > dataSize)
    {
        ErrorString(FormatString("Image memory of %zu bytes is too small for %dx%d pixels in format %d (%llu bytes)",
                                 dataSize, width, height, static_cast<int>(format),
                                 static_cast<unsigned long long>(needed)));
        return false;
    }
    return true;
}

bool CanRead(TextureFormat format)
{
    // Every format accepted here needs its own case in ReadPixel, which returns white for the
    // rest.
    switch (format)
    {
    case TextureFormat::Alpha8:
    case TextureFormat::ARGB4444:
    case TextureFormat::RGB24:
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::RGB565:
    case TextureFormat::RGBA4444:
    case TextureFormat::BGRA32:
        return true;
    default:
        return false;
    }
}

bool CanWrite(TextureFormat format)
{
    // Narrower than the readable set: BGRA32 and both 4444 formats can be read but not written.
    // WritePixel leaves memory untouched for a format it has no case for, so the two lists must
    // stay alike.
    switch (format)
    {
    case TextureFormat::Alpha8:
    case TextureFormat::RGB24:
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::RGB565:
        return true;
    default:
        return false;
    }
}

// One pixel of a readable uncompressed format.
ColorRGBA32 ReadPixel(const UInt8* p, TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::Alpha8:
        return ColorRGBA32(255, 255, 255, p[0]);
    case TextureFormat::RGB24:
        return ColorRGBA32(p[0], p[1], p[2], 255);
    case TextureFormat::RGBA32:
        return ColorRGBA32(p[0], p[1], p[2], p[3]);
    case TextureFormat::ARGB32:
        return ColorRGBA32(p[1], p[2], p[3], p[0]);
    case TextureFormat::BGRA32:
        return ColorRGBA32(p[2], p[1], p[0], p[3]);
    case TextureFormat::RGB565:
    {
        // The low byte comes first. Each channel is widened by repeating its top bits below it, so
        // that 0 stays 0 and 31 becomes 255; a red of 16 gives 16 << 3 | 4 = 132.
        const UInt32 v = static_cast<UInt32>(p[0]) | static_cast<UInt32>(p[1]) << 8;
        return ColorRGBA32(static_cast<UInt8>((v >> 11) << 3 | v >> 13),
                           static_cast<UInt8>(((v >> 5) & 63) << 2 | ((v >> 9) & 3)),
                           static_cast<UInt8>((v & 31) << 3 | ((v >> 2) & 7)), 255);
    }
    case TextureFormat::ARGB4444:
        return ColorRGBA32(static_cast<UInt8>((p[1] & 15) * 17), p[0] & 0xF0, static_cast<UInt8>((p[0] & 15) * 17),
                           p[1] & 0xF0);
    case TextureFormat::RGBA4444:
        return ColorRGBA32(p[1] & 0xF0, static_cast<UInt8>((p[1] & 15) * 17), p[0] & 0xF0,
                           static_cast<UInt8>((p[0] & 15) * 17));
    default:
        return ColorRGBA32(255, 255, 255, 255);
    }
}

int ToInteger(float value, int scale)
{
    // NaN falls to 0 with the negatives.
    if (!(value >= 0.0f))
        return 0;
    // The limit comes before the scaling, so the result cannot exceed scale. Adding 0.5 rounds to
    // nearest: 0.5 at scale 255 gives 128, at scale 31 gives 16.
    return static_cast<int>(std::min(value, 1.0f) * static_cast<float>(scale) + 0.5f);
}

void WritePixel(UInt8* p, TextureFormat format, const ColorRGBAf& c)
{
    const UInt8 r = static_cast<UInt8>(ToInteger(c.r, 255)), g = static_cast<UInt8>(ToInteger(c.g, 255));
    const UInt8 b = static_cast<UInt8>(ToInteger(c.b, 255)), a = static_cast<UInt8>(ToInteger(c.a, 255));
    switch (format)
    {
    case TextureFormat::Alpha8:
        p[0] = a;
        break;
    case TextureFormat::RGB24:
        p[0] = r, p[1] = g, p[2] = b;
        break;
    case TextureFormat::RGBA32:
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        break;
    case TextureFormat::ARGB32:
        p[0] = a, p[1] = r, p[2] = g, p[3] = b;
        break;
    case TextureFormat::RGB565:
    {
        // Scaled from the floats, not from the 8-bit values above, so each channel is rounded only
        // once. The colour (1, 0.5, 0) gives 31 << 11 | 32 << 5 = 0xFC00, stored as 0x00, 0xFC.
        const UInt32 v = ToInteger(c.r, 31) << 11 | ToInteger(c.g, 63) << 5 | ToInteger(c.b, 31);
        p[0] = static_cast<UInt8>(v);
        p[1] = static_cast<UInt8>(v >> 8);
        break;
    }
    default:
        break;
    }
}

const UInt8* PixelAddress(const UInt8* data, int width, TextureFormat format, int x, int y)
{
    // Assumes unpadded rows and coordinates already inside the image, as a negative one would turn
    // into a huge size_t.
    const size_t rowSize = static_cast<size_t>(width) * PixelBytes(format);
    return data + static_cast<size_t>(y) * rowSize + static_cast<size_t>(x) * PixelBytes(format);
}

ColorRGBA32 ReadDXTPixel(const UInt8* data, size_t dataSize, int width, TextureFormat format, int x, int y)
{
    const int blocksPerRow = std::max(1, (width + 3) / 4);
    // In a DXT1 image 10 wide, rows have 3 blocks, so pixel (9, 5) lies in block (2, 1) at byte (1
    // * 3 + 2) * 8 = 40, and in the decoded block at byte (1 * 4 + 1) * 4 = 20.
    const size_t offset = (static_cast<size_t>(y / 4) * blocksPerRow + x / 4) * DXTBlockBytes(format);
    UInt8 pixels[16 * 4];
    // Only this one block is decoded. On failure the pixel is white, the same colour
    // GetImagePixel32 gives for its other errors.
    if (!DecompressTextureImage(format, 4, 4, data + offset, dataSize - offset, 4, 4, pixels))
        return ColorRGBA32(255, 255, 255, 255);
    const UInt8* p = pixels + ((y % 4) * 4 + (x % 4)) * 4;
    return ColorRGBA32(p[0], p[1], p[2], p[3]);
}

ColorRGBAf ToFloat(const ColorRGBA32& c)
{
    return ColorRGBAf(c);
}

// The out-of-bounds message names the last of the checks x, y, right edge, bottom edge that fails.
bool CheckRectangle(int width, int height, int x, int y, int blockWidth, int blockHeight, bool detailed)
{
    // Summed in 64 bits, so a large x plus a large width cannot wrap around and pass as inside.
    const SInt64 right = static_cast<SInt64>(x) + blockWidth, bottom = static_cast<SInt64>(y) + blockHeight;
    std::string message;
    if (x < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
    if (right < 0 || right > width)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (bottom < 0 || bottom > height)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    if (message.empty())
        return true;
    // GetImagePixels asks for the detailed text, SetImagePixels for the short one.
    ErrorString(detailed ? message : std::string("Texture rectangle is out of bounds"));
    return false;
}

bool GetDXTPixels(const UInt8* data, size_t dataSize, int width, TextureFormat format, int x, int y, int blockWidth,
                  int blockHeight, ColorRGBAf* colors)
{
    // Widens the rectangle to block borders: x = 5 with width 6 covers columns 4 to 11, so
    // areaWidth is 8. The caller must have checked the rectangle and the memory.
    const int x0 = x & ~3, y0 = y & ~3;
    const int x1 = (x + blockWidth + 3) & ~3, y1 = (y + blockHeight + 3) & ~3;
    const int areaWidth = x1 - x0;
    // Holds one row of blocks, 4 pixel rows of 4 bytes per pixel, and is reused for each. The
    // stack buffer of 1984 bytes serves areas up to 124 pixels wide.
    const size_t areaBytes = static_cast<size_t>(areaWidth) * 4 * 4;
    alignas(16) UInt8 stackArea[kStackDecodeBytes];
    UInt8* area = areaBytes <= kStackDecodeBytes ? stackArea
                                                 : static_cast<UInt8*>(VELTO_MALLOC_ALIGNED(kMemTempAlloc, areaBytes, 16));
    const int blocksPerRow = std::max(1, (width + 3) / 4);
    // A failure ends the loops through this flag instead of a return, so the area is still freed
    // below. Colours from block rows decoded before the failure stay in the output.
    bool decoded = true;
    for (int blockRow = y0 / 4; blockRow < y1 / 4 && decoded; ++blockRow)
    {
        const size_t offset = (static_cast<size_t>(blockRow) * blocksPerRow + x0 / 4) * DXTBlockBytes(format);
        decoded = DecompressTextureImage(format, areaWidth, 4, data + offset, dataSize - offset, areaWidth, 4, area);
        for (int row = 0; row < 4 && decoded; ++row)
        {
            const int imageY = blockRow * 4 + row;
            // The first and last block rows may reach above or below the rectangle; those pixel
            // rows are decoded but not copied.
            if (imageY < y || imageY >= y + blockHeight)
                continue;
            for (int imageX = x; imageX < x + blockWidth; ++imageX)
            {
                const UInt8* p = area + (static_cast<size_t>(row) * areaWidth + (imageX - x0)) * 4;
                colors[static_cast<size_t>(imageY - y) * blockWidth + (imageX - x)] =
                    ToFloat(ColorRGBA32(p[0], p[1], p[2], p[3]));
            }
        }
    }
    // The stack buffer must not reach the free call; comparing pointers tells which of the two was
    // used.
    if (area != stackArea)
        VELTO_FREE(kMemTempAlloc, area);
    return decoded;
}
} // namespace

int WrapImageCoordinate(int coordinate, int size, int wrapMode)
{
    // Guards both the division by size and std::clamp, which needs its lower bound not to exceed
    // the upper one.
    if (size <= 0)
        return 0;
    if (wrapMode == kImageWrapRepeat)
    {
        // The remainder takes the sign of the coordinate, so negatives are shifted up: with size
        // 8, -1 becomes 7 and 9 becomes 1. Any other mode clamps them to 0 and 7.
        const int m = coordinate % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(coordinate, 0, size - 1);
}

void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color)
{
    const TextureFormat format = image.GetFormat();
    // The format is tested before emptiness, so an unsupported format is reported even for an
    // empty view, while an empty view of a writable format is ignored silently.
    if (!CanWrite(format))
    {
        ErrorString(kWriteFormatsMessage);
        return;
    }
    if (image.IsEmpty())
        return;
    x = WrapImageCoordinate(x, image.GetWidth(), wrapMode);
    y = WrapImageCoordinate(y, image.GetHeight(), wrapMode);
    // Uses the view's row pointer and not PixelAddress, because a view's rows may be longer than
    // their pixels.
    WritePixel(image.GetRowPtr(y) + static_cast<size_t>(x) * PixelBytes(format), format, color);
}

void GetImagePixel32(ColorRGBA32& result, const UInt8* data, size_t dataSize, int width, int height,
                     TextureFormat format, int wrapMode, int x, int y)
{
    // Set first, so that every early return below leaves opaque white.
    result = ColorRGBA32(255, 255, 255, 255);
    if (!IsDXT(format) && !CanRead(format))
    {
        ErrorString(kReadFormatsMessage);
        return;
    }
    if (!CheckImageMemory(data, dataSize, width, height, format))
        return;
    // Wrapping makes any coordinate valid, so unlike the rectangle functions this one has no
    // bounds error. It follows the memory check, which guarantees sides of at least 1.
    x = WrapImageCoordinate(x, width, wrapMode);
    y = WrapImageCoordinate(y, height, wrapMode);
    if (IsDXT(format))
        result = ReadDXTPixel(data, dataSize, width, format, x, y);
    else
        result = ReadPixel(PixelAddress(data, width, format, x, y), format);
}

void GetImagePixelBilinear(ColorRGBAf& result, const UInt8* data, size_t dataSize, int width, int height,
                           TextureFormat format, int wrapMode, float u, float v)
{
    result = ColorRGBAf(1, 1, 1, 1);
    const bool uncompressed = format == TextureFormat::Alpha8 || format == TextureFormat::RGB24 ||
                              format == TextureFormat::RGBA32 || format == TextureFormat::ARGB32 ||
                              format == TextureFormat::BGRA32;
    if (!IsDXT(format) && !uncompressed)
    {
        ErrorString(kReadFormatsMessage);
        return;
    }
    if (!CheckImageMemory(data, dataSize, width, height, format))
        return;
    // No half-pixel shift is applied: u = 0 falls exactly on pixel 0, and u = 0.375 of width 4
    // gives 1.5, midway between pixels 1 and 2.
    const float x = u * static_cast<float>(width), y = v * static_cast<float>(height);
    // Coordinates far outside the int range gain nothing from precision: wrap them as the nearest int.
    auto toFloor = [](float f) {
        // The cast truncates towards zero, so negatives are first lowered by almost 1: -0.25
        // becomes about -1.25 and then -1, which leaves a fraction of 0.75.
        const float floored = f >= 0.0f ? f : f - 0.99999994f;
        // Only NaN differs from itself. std::clamp would let it through, and casting it to int is
        // undefined.
        if (floored != floored)
            return 0;
        // The limit is the largest float below 2^31, so the cast stays in range and x0 + 1 below
        // cannot overflow.
        return static_cast<int>(std::clamp(floored, -2147483520.0f, 2147483520.0f));
    };
    const int x0 = toFloor(x), y0 = toFloor(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);

    ColorRGBAf c[4];
    // When all four pixels lie inside the image, no wrapping is needed and one 2x2 read decodes
    // each block row once, instead of one block per pixel. It fills c in the order the loop below
    // uses: left to right, then the next row.
    if (IsDXT(format) && x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height)
    {
        if (!GetImagePixels(data, dataSize, width, height, format, x0, y0, 2, 2, c))
            return;
    }
    else
    {
        for (int i = 0; i < 4; ++i)
        {
            int px = x0 + (i & 1), py = y0 + (i >> 1);
            if (IsDXT(format))
            {
                ColorRGBA32 pixel;
                // Wraps the coordinates itself, so they are passed on as they are.
                GetImagePixel32(pixel, data, dataSize, width, height, format, wrapMode, px, py);
                c[i] = ToFloat(pixel);
                continue;
            }
            // At the right edge of width 4, px = 4 becomes 0 when repeating and 3 when clamping,
            // so the edge blends with the opposite side or with itself.
            if (px < 0 || px >= width)
                px = WrapImageCoordinate(px, width, wrapMode);
            if (py < 0 || py >= height)
                py = WrapImageCoordinate(py, height, wrapMode);
            c[i] = ToFloat(ReadPixel(PixelAddress(data, width, format, px, py), format));
        }
    }
    // Blends along x in both rows, then between the rows. With fx = 0.25 and fy = 0.5 the weights
    // are 0.375, 0.125, 0.375 and 0.125.
    result = (c[0] * (1.0f - fx) + c[1] * fx) * (1.0f - fy) + (c[2] * (1.0f - fx) + c[3] * fx) * fy;
}

bool GetImagePixels(const UInt8* data, size_t dataSize, int width, int height, TextureFormat format, int x, int y,
                    int blockWidth, int blockHeight, ColorRGBAf* colors)
{
    if (blockWidth < 1 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (!CheckRectangle(width, height, x, y, blockWidth, blockHeight, true))
        return false;
    // The 4444 formats are refused here although GetImagePixel32 reads them.
    const bool uncompressed = format != TextureFormat::ARGB4444 && format != TextureFormat::RGBA4444 && CanRead(format);
    if (!IsDXT(format) && !uncompressed)
    {
        ErrorString(kReadFormatsMessage);
        return false;
    }
    if (!CheckImageMemory(data, dataSize, width, height, format))
        return false;
    if (IsDXT(format))
        return GetDXTPixels(data, dataSize, width, format, x, y, blockWidth, blockHeight, colors);
    for (int row = 0; row < blockHeight; ++row)
    {
        const UInt8* p = PixelAddress(data, width, format, x, y + row);
        // The output is packed by blockWidth, not by the image width, so colors needs room for
        // blockWidth * blockHeight entries.
        ColorRGBAf* out = colors + static_cast<size_t>(row) * blockWidth;
        for (int column = 0; column < blockWidth; ++column, p += PixelBytes(format))
            out[column] = ToFloat(ReadPixel(p, format));
    }
    return true;
}

bool SetImagePixels(UInt8* data, size_t dataSize, int width, int height, TextureFormat format, int x, int y,
                    int blockWidth, int blockHeight, int arraySize, const ColorRGBAf* colors)
{
    if (TextureFormatIsCompressed(format))
    {
        ErrorString(kWriteFormatsMessage);
        return false;
    }
    if (blockWidth < 1 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Multiplied in 64 bits: 65536 * 65536 would not fit in an int and could pass the test.
    if (static_cast<SInt64>(blockWidth) * blockHeight > arraySize)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (!CheckRectangle(width, height, x, y, blockWidth, blockHeight, false))
        return false;
    if (!CanWrite(format))
    {
        ErrorString(kWriteFormatsMessage);
        return false;
    }
    // The last check before writing, so a call that returns false has changed no pixel.
    if (!CheckImageMemory(data, dataSize, width, height, format))
        return false;
    for (int row = 0; row < blockHeight; ++row)
    {
        // The shared address helper returns a const pointer; the cast only restores the write
        // access with which data was passed in.
        UInt8* p = const_cast<UInt8*>(PixelAddress(data, width, format, x, y + row));
        const ColorRGBAf* in = colors + static_cast<size_t>(row) * blockWidth;
        for (int column = 0; column < blockWidth; ++column, p += PixelBytes(format))
            WritePixel(p, format, in[column]);
    }
    return true;
}
