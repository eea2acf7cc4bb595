#pragma once
// RGBA8 pixels to a PNG file through libpng.

#include <cstdint>
#include <string>
#include <vector>

namespace HostOpenGLES
{
/// Rows from the top. False with the reason in `error` on any failure.
bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                  std::string& error);
} // namespace HostOpenGLES
