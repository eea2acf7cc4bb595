#pragma once
// The blitter's view of pixel memory (not owned), and how a blit scales.

#include "Runtime/image/blitter/BlitterPixelLayout.h"

#include <cstddef>

/// The scaling request of a blit; any other value acts like kBlitNoScale.
enum BlitMode
{
    /// Only the top-left region both images share is written.
    kBlitNoScale = 0,
    /// The source is scaled to the destination's size by point sampling.
    kBlitScalePoint = 1,
    /// Bilinear when both layouts are equal, else point sampling.
    kBlitScaleBilinear = 2,
};

struct BlitterImage
{
    int width = 0;
    int height = 0;
    /// Bytes from the start of one row to the start of the next.
    int rowBytes = 0;
    BlitterPixelLayout layout;
    void* data = nullptr;

    BlitterImage() = default;
    BlitterImage(int inWidth, int inHeight, int inRowBytes, const BlitterPixelLayout& inLayout, void* inData)
        : width(inWidth), height(inHeight), rowBytes(inRowBytes), layout(inLayout), data(inData) {}

    UInt8* Row(int y) const { return static_cast<UInt8*>(data) + static_cast<std::ptrdiff_t>(y) * rowBytes; }
};

/// The layout of a clear colour 0xAARRGGBB (bytes B, G, R, A in memory).
const BlitterPixelLayout& GetBlitterColorLayout();
