#include "Host/OpenGLES/PNGWriter.h"

#include <png.h>

#include <cstdio>

namespace HostOpenGLES
{
bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                  std::string& error)
{
    if (width == 0 || height == 0 || width > 0x7fffffffu / 4u)
    {
        error = "an image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels cannot be written";
        return false;
    }
    if (pixels.size() != static_cast<size_t>(width) * height * 4)
    {
        error = "the pixels hold " + std::to_string(pixels.size()) + " bytes, not " +
                std::to_string(static_cast<size_t>(width) * height * 4);
        return false;
    }
    // Written beside the target and renamed, so a failure leaves any earlier file whole.
    const std::string partial = path + ".partial";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, partial.c_str(), 0, pixels.data(), static_cast<png_int_32>(width * 4),
                                 nullptr))
    {
        error = std::string("libpng: ") + image.message;
        png_image_free(&image);
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0)
    {
        error = "cannot rename \"" + partial + "\" to \"" + path + "\"";
        std::remove(partial.c_str());
        return false;
    }
    error.clear();
    return true;
}
} // namespace HostOpenGLES
