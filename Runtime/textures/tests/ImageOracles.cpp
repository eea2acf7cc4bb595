/*
 * Decodes PNG and JPEG bytes with direct calls to libpng and libjpeg to give the image tests their
 * expected pixels, and encodes the JPEGs they load. Both decoders return rows from the top without
 * padding, RGBA for PNG and RGB for JPEG. A PNG that cannot be read gives an empty result, while
 * the JPEG functions keep libjpeg's standard error handler, which ends the program on a fatal
 * error, so they must be given input that decodes.
 */
#include "Runtime/textures/tests/ImageOracles.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace texturetest
{
Decoded OraclePNG(const uint8_t* data, size_t size)
{
    png_image image;
    // libpng requires a cleared structure with its version set before reading begins.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return decoded;
    // Replaces the file's own format that the first call filled in. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.channels = 4;
    decoded.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means packed rows from the top. On failure a fresh result is returned, so
    // partly read pixels do not get out.
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr))
        return Decoded();
    return decoded;
}

Decoded OracleJPEG(const std::vector<uint8_t>& bytes)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the decompressor is created, as creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header chooses a default output space, so this comes after it and before the
    // start. Grey files then give three equal channels.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Decoded decoded;
    decoded.width = static_cast<int>(info.output_width);
    decoded.height = static_cast<int>(info.output_height);
    decoded.channels = 3;
    decoded.pixels.resize(static_cast<size_t>(decoded.width) * decoded.height * 3);
    while (info.output_scanline < info.output_height)
    {
        // output_scanline advances as rows are read, so it serves both as loop counter and as row
        // index.
        JSAMPROW row = decoded.pixels.data() + static_cast<size_t>(info.output_scanline) * decoded.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return decoded;
}

std::vector<uint8_t> MakeJPEG(int width, int height, int components, int quality, bool uniform, bool fourComponentsAsYCCK)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    // CMYK input is stored as CMYK by default; the change must follow jpeg_set_defaults, which
    // would reset it.
    if (components == 4 && fourComponentsAsYCCK)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * components);
    for (int y = 0; y < height; ++y)
    {
        // The pattern differs per channel and wraps at 256: x 31 in row 0, channel 0, is 279 and
        // becomes 23.
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[static_cast<size_t>(x * components + c)] =
                    uniform ? 128 : static_cast<uint8_t>(x * 9 + y * 3 * (c + 1) + c * 50);
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress. libjpeg allocated the buffer
    // with malloc and leaves it to the caller, so it is copied and then freed.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}
} // namespace texturetest
