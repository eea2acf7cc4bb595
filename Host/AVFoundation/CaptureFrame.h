#pragma once
// The frames the stand-in cameras deliver: BGRA pixel buffers, rows from the
// top. The picture is eight vertical colour bars (bar = x * 8 / width; red
// for bar bit 2, green for bit 1, blue for bit 0; alpha 255) over a stripe
// of the bottom 16 rows that writes the frame's number in binary: sixteen
// cells across (cell = x * 16 / width), the leftmost the highest bit, white
// for a one and black for a zero. So what reaches a texture can be worked
// out from outside.

#include "Host/CoreVideo/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace HostAVFoundation
{
/// What the output hands its delegate: one frame.
struct CaptureSampleBuffer
{
    std::shared_ptr<const HostCoreVideo::PixelBuffer> imageBuffer;
};

constexpr int kCaptureStripeRows = 16;

/// The pattern's pixel (x, y), y from the top, written as B, G, R, A.
void CapturePatternPixel(int x, int y, int width, int height, std::uint64_t frameNumber, std::uint8_t bgra[4]);
/// A frame of the pattern; rowPadding bytes follow each row's pixels.
std::shared_ptr<HostCoreVideo::PixelBuffer> MakeCaptureFrame(int width, int height, std::uint64_t frameNumber, int rowPadding = 0);
} // namespace HostAVFoundation
