#pragma once
// Screenshot files as the shell's tests read them (libpng, rows from the
// top), and the check that a capture at twice the screen's size averages to
// the capture at the screen's size.

#include "Host/OpenGLES/tests/GLTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace ShellTests
{
struct CaptureImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;

    /// Channel of the pixel at column x, row y counted from the top.
    int At(uint32_t x, uint32_t y, int channel) const
    {
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel];
    }
};

inline bool ReadCaptureImage(const std::string& path, CaptureImage& image)
{
    return HostOpenGLESTests::ReadPNG(path, image.width, image.height, image.rgba);
}

/// The channels (of 3) whose 2 x 2 box in twice, under pixel (x, y) of
/// single, averages to more than tolerance away from that pixel.
inline int OffBoxChannels(const CaptureImage& single, const CaptureImage& twice, uint32_t x, uint32_t y,
                          int tolerance)
{
    int off = 0;
    for (int channel = 0; channel < 3; ++channel)
    {
        const int sum = twice.At(2 * x, 2 * y, channel) + twice.At(2 * x + 1, 2 * y, channel) +
                        twice.At(2 * x, 2 * y + 1, channel) + twice.At(2 * x + 1, 2 * y + 1, channel);
        if (std::abs(sum - 4 * single.At(x, y, channel)) > 4 * tolerance)
            ++off;
    }
    return off;
}
} // namespace ShellTests
