/*
 * Draws the numbered test picture, either one pixel at a time or as a whole frame built from two
 * prepared rows.
 */
#include "Host/AVFoundation/CaptureFrame.h"

#include <algorithm>
#include <cstring>

namespace HostAVFoundation
{
void CapturePatternPixel(int x, int y, int width, int height, std::uint64_t frameNumber, std::uint8_t bgra[4])
{
    bgra[3] = 255;
    if (y >= height - kCaptureStripeRows)
    {
        const int cell = width > 0 ? std::clamp(x * 16 / width, 0, 15) : 0;
        // Cell 0 shows bit 15 and cell 15 shows bit 0, so frame 5 (binary 101) lights cells 13 and
        // 15. Only the low 16 bits appear, and the stripe repeats after 65536 frames.
        const std::uint8_t value = ((frameNumber >> (15 - cell)) & 1u) != 0 ? 255 : 0;
        bgra[0] = bgra[1] = bgra[2] = value;
        return;
    }
    const int bar = width > 0 ? std::clamp(x * 8 / width, 0, 7) : 0;
    bgra[0] = (bar & 1) != 0 ? 255 : 0;
    bgra[1] = (bar & 2) != 0 ? 255 : 0;
    bgra[2] = (bar & 4) != 0 ? 255 : 0;
}

std::shared_ptr<HostCoreVideo::PixelBuffer> MakeCaptureFrame(int width, int height, std::uint64_t frameNumber, int rowPadding)
{
    auto frame = std::make_shared<HostCoreVideo::PixelBuffer>();
    frame->width = width;
    frame->height = height;
    frame->bytesPerRow = width * 4 + rowPadding;
    frame->frameNumber = frameNumber;
    // Zero filling also sets the row padding, which the row copies below never touch.
    frame->bytes.assign(static_cast<size_t>(frame->bytesPerRow) * static_cast<size_t>(height), 0);
    // Two rows differ only in or out of the stripe: each kind is made once and copied.
    std::vector<std::uint8_t> bars(static_cast<size_t>(width) * 4), stripe(bars.size());
    for (int x = 0; x < width; ++x)
    {
        // The enlarged height keeps row 0 above the stripe even for a frame of 16 rows or fewer,
        // where it would otherwise come out as stripe.
        CapturePatternPixel(x, 0, width, height + kCaptureStripeRows + 1, frameNumber, &bars[static_cast<size_t>(x) * 4]);
        CapturePatternPixel(x, height - 1, width, height, frameNumber, &stripe[static_cast<size_t>(x) * 4]);
    }
    for (int y = 0; y < height; ++y)
    {
        const std::vector<std::uint8_t>& row = y >= height - kCaptureStripeRows ? stripe : bars;
        std::memcpy(frame->bytes.data() + static_cast<size_t>(y) * frame->bytesPerRow, row.data(), row.size());
    }
    return frame;
}
} // namespace HostAVFoundation
