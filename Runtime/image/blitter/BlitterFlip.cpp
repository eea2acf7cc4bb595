/*
 * Mirrors an image top to bottom in place, with no spare row buffer. BlitterFlipY chooses a swap
 * function and an element count from the layout's kind, then exchanges rows in pairs from the
 * outside in. An image with no pixels or an unsupported layout is left as it is.
 */
#include "Runtime/image/blitter/Blitter.h"

#include <algorithm>

namespace
{
template <int Bytes>
void SwapRun(void* rowA, void* rowB, int count)
{
    std::swap_ranges(static_cast<UInt8*>(rowA), static_cast<UInt8*>(rowA) + static_cast<size_t>(count) * Bytes,
                     static_cast<UInt8*>(rowB));
}
} // namespace

void SwapPixelRun8(void* rowA, void* rowB, int count)
{
    SwapRun<1>(rowA, rowB, count);
}
void SwapPixelRun16(void* rowA, void* rowB, int count)
{
    SwapRun<2>(rowA, rowB, count);
}
void SwapPixelRun24(void* rowA, void* rowB, int count)
{
    SwapRun<3>(rowA, rowB, count);
}
void SwapPixelRun32(void* rowA, void* rowB, int count)
{
    SwapRun<4>(rowA, rowB, count);
}

void BlitterFlipY(BlitterImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.data == nullptr)
        return;
    const BlitterPixelLayout& layout = image.layout;
    const int bytes = layout.BytesPerPixel();
    void (*swap)(void*, void*, int) = nullptr;
    int count = 0;
    if (layout.Has(kBlitterHalfFloat))
    {
        swap = SwapPixelRun16;
        // Counts channel values, not pixels: 4 pixels of 8 bytes are 16 half floats.
        count = image.width * bytes / 2;
    }
    else if (layout.Has(kBlitterFloat))
    {
        swap = SwapPixelRun32;
        count = image.width * bytes / 4;
    }
    else if (layout.Has(kBlitterInteger) && bytes >= 1 && bytes <= 4)
    {
        static void (*const kSwaps[4])(void*, void*, int) = {SwapPixelRun8, SwapPixelRun16, SwapPixelRun24,
                                                             SwapPixelRun32};
        swap = kSwaps[bytes - 1];
        count = image.width;
    }
    if (swap == nullptr)
        return;
    UInt8* top = image.Row(0);
    UInt8* bottom = image.Row(image.height - 1);
    // With 5 rows this swaps 0 with 4 and 1 with 3; the middle row stays. Padding after the pixels
    // is not moved.
    while (top < bottom)
    {
        swap(top, bottom, count);
        top += image.rowBytes;
        bottom -= image.rowBytes;
    }
}
