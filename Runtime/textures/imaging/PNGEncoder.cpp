// Image views to PNG files in memory through libpng: RGB for the formats
// without alpha, RGBA for every other, compression level 1 and the Sub
// filter on every row. libpng's default tries every filter on each row and
// keeps the best: for screenshots that search was three fifths of the
// encoding's time, for files a twentieth smaller.

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/imaging/ImageEncoding.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace
{
void PngWriteToArray(png_structp png, png_bytep source, png_size_t length)
{
    dynamic_array<UInt8>* bytes = static_cast<dynamic_array<UInt8>*>(png_get_io_ptr(png));
    const size_t before = bytes->size();
    // Doubled, not grown by each chunk: libpng writes a few KiB at a time.
    if (before + length > bytes->capacity() && !bytes->reserve(std::max(before + length, 2 * bytes->capacity())))
        png_error(png, "no memory for the encoded bytes");
    bytes->resize_uninitialized(before + length);
    std::memcpy(bytes->data() + before, source, length);
}

void PngFlushNothing(png_structp)
{
}

void PngReportEncodeError(png_structp png, png_const_charp message)
{
    ErrorString(FormatString("PNG encoding failed: %s", message));
    png_longjmp(png, 1);
}

void PngReportEncodeWarning(png_structp, png_const_charp message)
{
    WarningString(FormatString("PNG encoding: %s", message));
}

bool WriteRows(const ImageReference& image, bool hasAlpha, dynamic_array<UInt8>& bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngReportEncodeError, PngReportEncodeWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, PngWriteToArray, PngFlushNothing);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = image.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, image.GetRowPtr(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool EncodeImageToPNG(const ImageReference& source, dynamic_array<UInt8>& bytes)
{
    if (source.IsEmpty())
        return false;
    const TextureFormat format = source.GetFormat();
    const bool hasAlpha = !(format == TextureFormat::RGB24 || format == TextureFormat::RGB565 ||
                            format == TextureFormat::BGR24);
    const TextureFormat written = hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    const size_t before = bytes.size();
    bytes.reserve(before + 4096);
    // Rows already in libpng's byte order go to it as they are.
    if (format == written)
        return WriteRows(source, hasAlpha, bytes) && bytes.size() > before;
    Image image(source.GetWidth(), source.GetHeight(), written);
    image.BlitImage(source, kBlitNoScale);
    if (!WriteRows(image, hasAlpha, bytes))
        return false;
    return bytes.size() > before;
}

bool WriteImageToPNGFile(const ImageReference& image, const std::string& path)
{
    dynamic_array<UInt8> bytes(kMemDynamicArray);
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
