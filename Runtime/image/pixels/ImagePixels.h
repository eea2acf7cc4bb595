#pragma once
// Pixels of raw image memory (one mip of one image, rows bottom to top) read
// and written as colours. Each function supports its own set of formats;
// every failure is reported as an error and leaves the memory unchanged.
// The memory's byte count is checked against its sizes and format before
// anything is read or written.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/image/formats/ImageReference.h"

#include <cstddef>

/// Wrap modes of the coordinates: repeat (0) or clamp (any other value).
enum ImageWrapMode
{
    kImageWrapRepeat = 0,
    kImageWrapClamp = 1,
};

/// A coordinate mapped into 0..size - 1 by the wrap mode (0 when size is not positive).
int WrapImageCoordinate(int coordinate, int size, int wrapMode);

/// Alpha8, RGB24, RGBA32, ARGB32 and RGB565.
void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color);
/// Uncompressed formats with a view but ARGBFloat and BGR24, and DXT; any
/// other format reads as all bytes 255.
void GetImagePixel32(ColorRGBA32& result, const UInt8* data, size_t dataSize, int width, int height,
                     TextureFormat format, int wrapMode, int x, int y);
/// Alpha8, RGB24, RGBA32, ARGB32, BGRA32 and DXT at the texel corner (no half-texel
/// offset); any other format gives (1, 1, 1, 1).
void GetImagePixelBilinear(ColorRGBAf& result, const UInt8* data, size_t dataSize, int width, int height,
                           TextureFormat format, int wrapMode, float u, float v);
/// blockWidth x blockHeight colours, row by row from row y upwards. Alpha8,
/// RGB24, RGBA32, ARGB32, RGB565, BGRA32 and DXT.
bool GetImagePixels(const UInt8* data, size_t dataSize, int width, int height, TextureFormat format, int x, int y,
                    int blockWidth, int blockHeight, ColorRGBAf* colors);
/// The rectangle from colors in the same order. Alpha8, RGB24, RGBA32, ARGB32 and RGB565.
bool SetImagePixels(UInt8* data, size_t dataSize, int width, int height, TextureFormat format, int x, int y,
                    int blockWidth, int blockHeight, int arraySize, const ColorRGBAf* colors);
