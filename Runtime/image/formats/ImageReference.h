#pragma once
// A view of pixel rows that it does not own; copies share the pixels. A view
// whose data is null is empty, and every operation on an empty view does
// nothing. Rows run bottom to top, as in all texture memory.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/image/blitter/BlitterImage.h"
#include "Runtime/image/formats/TextureFormat.h"

#include <cstddef>

class ImageReference
{
public:
    ImageReference() = default;
    /// Over memory the engine sized itself. Empty unless data is set, width and
    /// height are positive and the format has a view.
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data);
    /// Over memory of `dataSize` bytes whose sizes came from outside (a file, a
    /// script): also empty, with an error, when the rows do not fit in it.
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data, size_t dataSize);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    UInt8* GetImageData() const { return m_Data; }
    UInt8* GetRowPtr(int y) const { return m_Data + static_cast<std::ptrdiff_t>(y) * m_RowBytes; }
    bool IsEmpty() const { return m_Data == nullptr; }

    /// Writes source into this view, converting and scaling by `mode` (a BlitMode).
    void BlitImage(const ImageReference& source, int mode);
    /// Copies source with its top-left corner at (x, y) of this view, converted, not scaled.
    void BlitImageAt(int x, int y, const ImageReference& source);
    void FlipImageY();
    /// mask bit 0: the colour channels; bit 1: alpha.
    void ClearImage(const ColorRGBA32& color, int mask);
    /// A view of the part of source inside (x, y, width, height); negative x or y count as 0.
    static ImageReference ClipImage(const ImageReference& source, int x, int y, int width, int height);

protected:
    TextureFormat m_Format = TextureFormat(0);
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    UInt8* m_Data = nullptr;
};
