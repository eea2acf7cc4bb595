// PNG bytes into an ARGB32 texture through libpng. Every image arrives as
// 8-bit A, R, G, B: 16-bit channels stripped, palettes, low-bit grey and
// tRNS expanded, grey widened to RGB, alpha from the file or 255.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/ImageSizeBound.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace
{
struct PngReadSource
{
    const png_byte* position;
    size_t bytesLeft;
};

void PngReadFromMemory(png_structp png, png_bytep destination, png_size_t length)
{
    PngReadSource* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    const size_t count = std::min(length, source->bytesLeft);
    std::memcpy(destination, source->position, count);
    source->position += count;
    source->bytesLeft -= count;
    // libpng asks for exact lengths: a short read is a truncated file.
    if (count < length)
        png_error(png, "PNG data ends early");
}

void PngIgnoreWarning(png_structp, png_const_charp)
{
}

void PngReportError(png_structp png, png_const_charp message)
{
    ErrorString(FormatString("PNG decoding failed: %s", message));
    png_longjmp(png, 1);
}
} // namespace

bool LoadPNGIntoTexture(Texture2D& texture, const void* data, size_t size)
{
    if (data == nullptr || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngReportError, PngIgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Everything the jump may skip lives outside this frame's locals.
    dynamic_array<png_bytep> rows(kMemTempAlloc);
    PngReadSource source{static_cast<const png_byte*>(data), size};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, PngReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (static_cast<long long>(width) * height > kMaxDecodedImagePixels)
    {
        ErrorString(FormatString("PNG image of %ux%u pixels is larger than images loaded at run time may be",
                                 width, height));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The texture is sized before the rows are decoded: a size the bytes
    // cannot hold is refused while the texture is still untouched.
    const uint32_t bitsPerPixel = static_cast<uint32_t>(bitDepth) * png_get_channels(png, info);
    if (!PNGSizeFitsFileBytes(width, height, bitsPerPixel, size))
    {
        ErrorString(FormatString("PNG size %ux%u cannot come from a file of %zu bytes", width, height, size));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (texture.GetDataWidth() != w || texture.GetDataHeight() != h ||
        texture.GetTextureFormat() != TextureFormat::ARGB32 || texture.GetRawImageData() == nullptr)
    {
        // Every row is decoded into it before it is read: filling it first
        // only touched the pages twice.
        const int flags = (texture.HasMipMap() ? kTextureCreateMipmaps : 0) | kTextureCreateUnfilled;
        if (!texture.InitTexture(w, h, TextureFormat::ARGB32, flags, 1))
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
    }
    ImageReference image;
    if (!texture.GetWriteImageReference(image, 0, 0) || image.GetWidth() != w || image.GetHeight() != h ||
        png_get_rowbytes(png, info) != static_cast<size_t>(image.GetRowBytes()))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rows.resize_uninitialized(static_cast<size_t>(h));
    for (int i = 0; i < h; ++i)
        rows[static_cast<size_t>(i)] = image.GetRowPtr(h - 1 - i);
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows.data(), nullptr, height);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
