/*
 * Describes pixel rows in memory and passes them to the blitter, which does the actual pixel work.
 * The constructors decide once whether a view is usable and leave its data null if not. Each
 * operation tests for that first, then builds a short-lived blitter image from the view's sizes,
 * format layout and data.
 */
#include "Runtime/image/formats/ImageReference.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/blitter/Blitter.h"
#include "Runtime/image/formats/BlitterFormatLayout.h"

#include <algorithm>

namespace
{
BlitterImage ToBlitterImage(const ImageReference& image)
{
    return BlitterImage(image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                        GetBlitterPixelLayout(image.GetFormat()), image.GetImageData());
}
} // namespace

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    // Sizes and format are stored even when the data is refused, so test IsEmpty and not the width
    // to learn whether there are pixels.
    if (data != nullptr && width > 0 && height > 0 && TextureFormatHasImageView(format))
        m_Data = static_cast<UInt8*>(data);
}

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data,
                               size_t dataSize)
    : ImageReference(width, height, rowBytes, format, data)
{
    if (m_Data == nullptr)
        return;
    const SInt64 rowSize = static_cast<SInt64>(width) * TextureFormatBytesPerPixel(format);
    // The last row needs only its pixels, not its padding: 10x4 RGBA32 pixels in rows of 64 bytes
    // need 64 * 3 + 40 = 232 bytes.
    const SInt64 needed = static_cast<SInt64>(rowBytes) * (height - 1) + rowSize;
    // Rows shorter than their pixels, negative lengths included, are refused first, so needed is
    // positive when it is cast to unsigned.
    if (rowBytes < rowSize || static_cast<UInt64>(needed) > dataSize)
    {
        ErrorString(FormatString("Image of %dx%d pixels in format %d with rows of %d bytes does not fit in %zu bytes",
                                 width, height, static_cast<int>(format), rowBytes, dataSize));
        m_Data = nullptr;
    }
}

void ImageReference::BlitImage(const ImageReference& source, int mode)
{
    if (IsEmpty() || source.IsEmpty())
        return;
    BlitterImage dst = ToBlitterImage(*this);
    BlitterBlit(dst, ToBlitterImage(source), mode);
}

void ImageReference::BlitImageAt(int x, int y, const ImageReference& source)
{
    if (IsEmpty() || source.IsEmpty())
        return;
    BlitterImage dst = ToBlitterImage(*this);
    BlitterBlitAt(dst, x, y, ToBlitterImage(source));
}

void ImageReference::FlipImageY()
{
    if (IsEmpty())
        return;
    BlitterImage image = ToBlitterImage(*this);
    BlitterFlipY(image);
}

void ImageReference::ClearImage(const ColorRGBA32& color, int mask)
{
    if (IsEmpty())
        return;
    // The packing is the same for every image format: r 1, g 2, b 3, a 4 gives 0x04010203.
    const UInt32 argb = static_cast<UInt32>(color.a) << 24 | static_cast<UInt32>(color.r) << 16 |
                        static_cast<UInt32>(color.g) << 8 | color.b;
    BlitterImage image = ToBlitterImage(*this);
    BlitterClear(image, argb, mask);
}

ImageReference ImageReference::ClipImage(const ImageReference& source, int x, int y, int width, int height)
{
    if (source.IsEmpty())
        return ImageReference(0, 0, 0, source.m_Format, nullptr);
    const int x0 = x >= 0 ? std::min(x, source.m_Width) : 0;
    const int y0 = y >= 0 ? std::min(y, source.m_Height) : 0;
    // The sum is formed in 64 bits, so a huge width meaning "to the edge" cannot wrap. With a
    // source 100 wide, x = 90 and width = 20 leave min(110, 100) - 90 = 10 pixels.
    const SInt64 clippedWidth = std::min<SInt64>(static_cast<SInt64>(width) + x0, source.m_Width) - x0;
    const SInt64 clippedHeight = std::min<SInt64>(static_cast<SInt64>(height) + y0, source.m_Height) - y0;
    // The part keeps the source's row length, as its rows lie inside the source's rows. A clipped
    // size of 0 makes the constructor return an empty view, so the address is then not kept.
    return ImageReference(static_cast<int>(std::max<SInt64>(clippedWidth, 0)),
                          static_cast<int>(std::max<SInt64>(clippedHeight, 0)), source.m_RowBytes, source.m_Format,
                          source.GetRowPtr(y0) + static_cast<std::ptrdiff_t>(x0) * TextureFormatBytesPerPixel(source.m_Format));
}
