/*
 * Manages the memory behind an image view, so that sizes, format, row length and pixels change
 * together. Resizing may keep the old memory, whereas converting fills a new block before the old
 * one goes.
 */
#include "Runtime/image/formats/Image.h"

#include "Runtime/core/memory/MemoryManager.h"

UInt8* Image::Allocate(int width, int height, TextureFormat format)
{
    if (width <= 0 || height <= 0 || !TextureFormatHasImageView(format))
        return nullptr;
    // Widened to size_t before the height is multiplied in. A 3x2 RGB24 image takes 9 * 2 + 16 =
    // 34 bytes.
    const size_t size = static_cast<size_t>(GetRowSize(width, format)) * height + kImageAllocationPadding;
    return static_cast<UInt8*>(VELTO_MALLOC_ALIGNED(kMemNewDelete, size, 16));
}

void Image::Free()
{
    VELTO_FREE(kMemNewDelete, m_Data);
    m_Data = nullptr;
}

Image::Image(int width, int height, TextureFormat format)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowSize(width, format);
    m_Data = Allocate(width, height, format);
}

Image::~Image()
{
    Free();
}

void Image::SetImage(int width, int height, TextureFormat format, bool exactFit)
{
    // Must be taken before the fields below change. Both sizes include one extra pixel, so with
    // exactFit 4x4 and 8x2 RGBA32 match (68 bytes), but 64x1 Alpha8 (65) does not.
    const SInt64 oldSize = static_cast<SInt64>(m_Height) * m_RowBytes + TextureFormatBytesPerPixel(m_Format);
    const int rowBytes = GetRowSize(width, format);
    const SInt64 newSize = static_cast<SInt64>(height) * rowBytes + TextureFormatBytesPerPixel(format);
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
    // Only the current size is remembered: after shrinking in place, growing back allocates again.
    const bool keep = m_Data != nullptr && (exactFit ? oldSize == newSize : oldSize >= newSize) &&
                      width > 0 && height > 0 && TextureFormatHasImageView(format);
    if (keep)
        return;
    Free();
    m_Data = Allocate(width, height, format);
}

void Image::ReformatFrom(const ImageReference& source, int width, int height, TextureFormat format, int mode)
{
    // The old pixels must live until the blit is done, since source may view them. If either side
    // is empty nothing is blitted, and new memory keeps whatever it held.
    UInt8* memory = Allocate(width, height, format);
    ImageReference target(width, height, GetRowSize(width, format), format, memory);
    target.BlitImage(source, mode);
    Free();
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowSize(width, format);
    m_Data = memory;
}

void Image::ReformatImage(int width, int height, TextureFormat format, int mode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        ReformatFrom(*this, width, height, format, mode);
}
