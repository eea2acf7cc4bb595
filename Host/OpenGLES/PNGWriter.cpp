/*
 * Encodes RGBA8 pixels as a PNG in memory and then writes the bytes to a file, so nothing touches
 * the disk until encoding has succeeded. Failures return false with the reason in error, which is
 * emptied on success.
 */
#include "Host/OpenGLES/PNGWriter.h"

#include "Host/Foundation/AtomicFile.h"

#include <png.h>
#include <sys/stat.h>

namespace HostOpenGLES
{
bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                  std::string& error)
{
    // The row stride is a signed 32-bit byte count: the widest image allowed, 536870911 pixels,
    // gives 2147483644, just within range.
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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = static_cast<png_int_32>(width * 4);
    png_alloc_size_t size = 0;
    std::string bytes;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride, nullptr))
    {
        bytes.resize(size);
        if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), stride, nullptr))
            bytes.clear();
    }
    if (bytes.empty())
    {
        error = std::string("libpng: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The second call sets size to the bytes really written, so any excess is cut.
    bytes.resize(size);
    // The screenshot goes where it is asked for, into a folder that is there.
    const size_t slash = path.rfind('/');
    struct stat folder;
    // A bare file name or one directly under the root has no folder to check.
    if (slash != std::string::npos && slash > 0 && (stat(path.substr(0, slash).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)))
    {
        error = "cannot write \"" + path + "\": its folder does not exist";
        return false;
    }
    // Replaced in one step, so a failure leaves any earlier file whole.
    if (!HostFoundation::WriteFileAtomically(path, bytes, error))
    {
        error = "cannot write \"" + path + "\": " + error;
        return false;
    }
    error.clear();
    return true;
}
} // namespace HostOpenGLES
