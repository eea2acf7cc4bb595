#pragma once
// An image that owns its rows: unpadded (row bytes = width x bytes per pixel),
// 16-byte aligned, with 16 spare bytes after the last row, under the memory
// label NewDelete. Formats without a view and empty sizes own no memory.

#include "Runtime/image/formats/ImageReference.h"

/// Spare bytes after the last row of every owned image.
constexpr int kImageAllocationPadding = 16;

class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Takes the new sizes; keeps the memory when it is large enough (exactly
    /// the same size with exactFit). The pixels are not converted.
    void SetImage(int width, int height, TextureFormat format, bool exactFit);
    /// Converts source into new memory of the size and format, then takes it.
    /// The source may be this image.
    void ReformatFrom(const ImageReference& source, int width, int height, TextureFormat format, int mode);
    /// ReformatFrom itself, when the size or the format differ.
    void ReformatImage(int width, int height, TextureFormat format, int mode);

private:
    static UInt8* Allocate(int width, int height, TextureFormat format);
    void Free();
};
