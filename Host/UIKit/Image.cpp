/*
 * Turns a PNG file into an RGBA8 picture through libpng's simplified reader. The header is read
 * first, its size is checked twice, and only then is the pixel buffer allocated and filled. Each
 * failure after the file is found frees the reader's state and leaves a reason in the error text.
 */
#include "Host/UIKit/Image.h"

#include "Runtime/core/utilities/ImageSizeBound.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <utility>

namespace HostUIKit
{
namespace
{
void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
        *error = std::move(text);
}
} // namespace

Image::Image(uint32_t pixelWidth, uint32_t pixelHeight, float scale, std::vector<uint8_t> pixels)
    : m_PixelWidth(pixelWidth), m_PixelHeight(pixelHeight), m_Scale(scale > 0.0f ? scale : 1.0f),
      m_Pixels(std::move(pixels))
{
}

// The constructor turns a scale of 0 or less into 1, so this never divides by zero. 200x100 pixels
// at scale 2 give 100x50 points.
Size Image::GetSize() const
{
    return {static_cast<float>(m_PixelWidth) / m_Scale, static_cast<float>(m_PixelHeight) / m_Scale};
}

float Image::ScaleFromFileName(const std::string& path)
{
    // Only the last path component counts, so a folder named "icons@2x" does not affect the scale.
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.find("@3x") != std::string::npos)
        return 3.0f;
    if (name.find("@2x") != std::string::npos)
        return 2.0f;
    return 1.0f;
}

std::shared_ptr<Image> Image::FromPNGFile(const std::string& path, std::string* error)
{
    std::error_code code;
    // A missing file or a directory leaves `error` untouched; the error_code overload keeps the
    // check from throwing.
    if (!std::filesystem::is_regular_file(path, code))
        return nullptr;

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    {
        SetError(error, "not a readable PNG file: " + std::string(image.message));
        png_image_free(&image);
        return nullptr;
    }
    // At the limit the buffer is 16384 * 16384 * 4 = 1,073,741,824 bytes, which still fits 32-bit
    // size arithmetic.
    if (image.width == 0 || image.height == 0 || image.width > kMaxDimension || image.height > kMaxDimension)
    {
        SetError(error, "PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                            " is outside 1.." + std::to_string(kMaxDimension));
        png_image_free(&image);
        return nullptr;
    }
    // The pixels are allocated before they are decoded: a size the file's
    // bytes cannot hold is refused first. The simplified reader does not say
    // the file's bit depth, so every pixel counts as one bit.
    const uint64_t fileSize = std::filesystem::file_size(path, code);
    if (code || !PNGSizeFitsFileBytes(image.width, image.height, 1, fileSize))
    {
        SetError(error, "PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                            " cannot come from a file of " + std::to_string(fileSize) + " bytes");
        png_image_free(&image);
        return nullptr;
    }
    // Must precede PNG_IMAGE_SIZE, which takes the channel count from the format; libpng converts
    // other colour types to it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, matching the buffer size above.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        SetError(error, "damaged PNG data: " + std::string(image.message));
        png_image_free(&image);
        return nullptr;
    }
    return std::make_shared<Image>(image.width, image.height, ScaleFromFileName(path), std::move(pixels));
}
} // namespace HostUIKit
