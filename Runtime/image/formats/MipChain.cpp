/*
 * Fills in pixels that an image does not have yet, either its smaller levels or the area beyond
 * its valid part. Each mip level is scaled from the one just before it, so the levels must be
 * built in order, within one buffer that already has room for the whole chain. Padding works in
 * place through a view and copies whole pixels without converting them.
 */
#include "Runtime/image/formats/MipChain.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/image/blitter/BlitterImage.h"

#include <algorithm>
#include <cstring>

void BuildMipChain(UInt8* data, int width, int height, int depth, TextureFormat format)
{
    const int bytes = TextureFormatBytesPerPixel(format);
    const int levels = MipLevelCountForSize(width, height, depth);
    int w = width, h = height, d = depth;
    UInt8* scratch = nullptr;
    UInt8* level = data;
    // The first level is given, so one step fewer than the level count is needed: 8x4 has 4
    // levels, and three steps write 4x2, 2x1 and 1x1.
    for (int i = 0; i < levels - 1; ++i)
    {
        UInt8* next = level + static_cast<size_t>(bytes) * w * h * d;
        const int w2 = std::max(1, w / 2), h2 = std::max(1, h / 2), d2 = std::max(1, d / 2);
        const size_t sliceSize = static_cast<size_t>(w) * h * bytes;
        const size_t nextSliceSize = static_cast<size_t>(w2) * h2 * bytes;
        // With a single slice, bilinear scaling does all the work. Otherwise two neighbouring
        // slices are scaled separately and then merged into one.
        if (d < 2)
        {
            ImageReference target(w2, h2, w2 * bytes, format, next);
            target.BlitImage(ImageReference(w, h, w * bytes, format, level), kBlitScaleBilinear);
        }
        else
        {
            // Allocated once and reused: the first halved slice is the largest, so later levels
            // fit in it too.
            if (scratch == nullptr)
                scratch = static_cast<UInt8*>(VELTO_MALLOC(kMemTempAlloc, bytes + nextSliceSize));
            // Slices 2s and 2s + 1 make slice s. With an odd depth the last slice is left out: 5
            // slices become 2, made from 0 to 3.
            for (int s = 0; s < d2; ++s)
            {
                UInt8* slice = next + s * nextSliceSize;
                ImageReference target(w2, h2, w2 * bytes, format, slice);
                ImageReference other(w2, h2, w2 * bytes, format, scratch);
                target.BlitImage(ImageReference(w, h, w * bytes, format, level + 2 * s * sliceSize), kBlitScaleBilinear);
                other.BlitImage(ImageReference(w, h, w * bytes, format, level + (2 * s + 1) * sliceSize),
                                kBlitScaleBilinear);
                for (size_t b = 0; b < nextSliceSize; ++b)
                    slice[b] = static_cast<UInt8>((slice[b] + scratch[b]) >> 1);
            }
        }
        level = next;
        w = w2;
        h = h2;
        d = d2;
    }
    if (scratch != nullptr)
        VELTO_FREE(kMemTempAlloc, scratch);
}

void PadImageEdges(ImageReference& image, int validWidth, int validHeight)
{
    if (image.IsEmpty() || validWidth < 1 || validHeight < 1)
        return;
    const int bytes = TextureFormatBytesPerPixel(image.GetFormat());
    const int width = image.GetWidth();
    // Clamping keeps the copies inside the view when the caller claims more valid pixels than it
    // has.
    validWidth = std::min(validWidth, width);
    validHeight = std::min(validHeight, image.GetHeight());
    for (int y = 0; y < validHeight; ++y)
    {
        UInt8* row = image.GetRowPtr(y);
        // For 5 valid columns of 8, columns 5 to 7 repeat column 4. This must precede the row
        // copies below, which take the padding along.
        for (int x = validWidth; x < width; ++x)
            std::memcpy(row + x * bytes, row + (validWidth - 1) * bytes, bytes);
    }
    // The last valid row is now padded to the end, so whole rows can be copied.
    const UInt8* last = image.GetRowPtr(validHeight - 1);
    for (int y = validHeight; y < image.GetHeight(); ++y)
        std::memcpy(image.GetRowPtr(y), last, static_cast<size_t>(width) * bytes);
}
