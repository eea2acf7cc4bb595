/*
 * Scales a picture file in place. ResizeImageFile reads the whole file, picks a decoder by its
 * leading bytes, scales the pixels and hands them to the encoder of the same format. Both decoders
 * fill an Image with rows bottom to top, RGBA32 for a PNG and RGB24 for a JPEG, and the scaled
 * copy keeps that format. The target path is changed only by the final rename, and a failure at
 * any step comes back as false with a text in error.
 */
#include "Libraries/SundryImageResize.h"

#include "Runtime/image/blitter/BlitterImage.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/imaging/ImageEncoding.h"
#include "Runtime/textures/imaging/JPEGSupport.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace
{
// Larger sides than this are refused rather than allocated.
constexpr int kLargestSide = 8192;
constexpr int kJpegQuality = 90;

// The pixels of a PNG as RGBA, rows bottom to top (as the encoders take
// them); false when libpng cannot read it.
bool DecodePng(const std::string& data, Image& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
    {
        error = png.message;
        return false;
    }
    // Must be set between the two read calls: libpng converts to it while finishing, so palette,
    // grey and 16-bit files arrive as four 8-bit channels, opaque where the file has no
    // transparency.
    png.format = PNG_FORMAT_RGBA;
    if (png.width == 0 || png.height == 0 || png.width > kLargestSide || png.height > kLargestSide)
    {
        // The successful begin call holds libpng's read state, which has to be released here
        // because the finish call is never reached.
        png_image_free(&png);
        error = "its size is out of range";
        return false;
    }
    image.SetImage(static_cast<int>(png.width), static_cast<int>(png.height), TextureFormat::RGBA32, true);
    // A negative stride stores the file's first row last.
    const png_int_32 stride = -static_cast<png_int_32>(image.GetRowBytes());
    // Takes the buffer's lowest address even with a negative stride; libpng finds the last row
    // itself. With 3 rows of 8 bytes, the file's first row lands at byte 16.
    if (!png_image_finish_read(&png, nullptr, image.GetImageData(), stride, nullptr))
    {
        error = png.message;
        return false;
    }
    return true;
}

// Runs the library inside the recovery point; no object with a destructor
// is made in this frame after it.
bool DecodeJpegRows(const std::string& data, std::vector<unsigned char>& rgb, int& width, int& height)
{
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    info.err = InitJpegErrorManager(errors);
    // Yields 0 when first passed; a libjpeg error that jumps to errors.recovery comes back here
    // with another value. Since info starts zeroed, destroying it is valid even if its creation
    // never finished.
    if (setjmp(errors.recovery))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header, whose reading fills in the defaults, and before the start, which fixes
    // the output size and component count.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide || info.output_components != 3)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    rgb.resize(static_cast<size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height)
    {
        // Rows bottom to top, as the encoders take them.
        JSAMPROW row = rgb.data() + static_cast<size_t>(height - 1 - info.output_scanline) * width * 3;
        // Advances output_scanline, which drives both the loop and the row address: with height 4,
        // scanlines 0 to 3 fill rows 3, 2, 1 and 0.
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeJpeg(const std::string& data, Image& image, std::string& error)
{
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    if (!DecodeJpegRows(data, rgb, width, height))
    {
        error = "the JPEG could not be read";
        return false;
    }
    image.SetImage(width, height, TextureFormat::RGB24, true);
    // Row by row, because rgb is packed at width * 3 bytes while the image's rows are
    // GetRowBytes() apart. The order is already bottom to top and stays so.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgb.data() + static_cast<size_t>(y) * width * 3, width * 3,
                    static_cast<unsigned char*>(image.GetImageData()) + static_cast<size_t>(y) * image.GetRowBytes());
    return true;
}
} // namespace

bool ResizeImageFile(const std::string& path, int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
    {
        error = "the size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "no image exists at " + path;
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    // The content decides, not the file's extension. The length 8 leaves out the literal's closing
    // null.
    const bool png = data.size() >= 8 && data.compare(0, 8, kPngSignature, 8) == 0;
    const bool jpeg = data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
                      static_cast<unsigned char>(data[1]) == 0xD8;
    Image source;
    if (!png && !jpeg)
    {
        error = path + " is neither a PNG nor a JPEG";
        return false;
    }
    if (!(png ? DecodePng(data, source, error) : DecodeJpeg(data, source, error)))
        return false;
    Image scaled;
    scaled.ReformatFrom(source, width, height, source.GetFormat(), kBlitScaleBilinear);
    dynamic_array<UInt8> bytes;
    if (!(png ? EncodeImageToPNG(scaled, bytes) : EncodeImageToJPG(scaled, bytes, kJpegQuality)))
    {
        error = "the scaled image could not be encoded";
        return false;
    }
    const std::string temporary = path + ".resizing";
    {
        // The enclosing block ends before the rename, so the stream is closed by then.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            error = "the scaled image could not be written beside " + path;
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renamed;
    // Both names lie in one folder, so the new file takes the old one's place without a copy
    // across file systems.
    std::filesystem::rename(temporary, path, renamed);
    if (renamed)
    {
        error = "the scaled image could not replace " + path + ": " + renamed.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}
