/*
 * Writes one image into another by plain copies when the layouts match and nothing is scaled,
 * otherwise row by row through a BlitterConverter. The converter is set up once and picks the row
 * function; a BlitterRowJob then carries the pointers, count and sampling positions of each row to
 * it. Where sizes differ and no scaling mode is given, only the common part is written.
 * BlitterBlitAt clips first and hands BlitterBlit two views into the same pixel memory.
 */
#include "Runtime/image/blitter/Blitter.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/blitter/BlitterConverter.h"
#include "Runtime/image/blitter/LuminanceTable.h"
#include "Runtime/image/blitter/RectInt.h"

#include <algorithm>
#include <cstring>

namespace
{
// Larger sources would overflow the 16.16 positions.
constexpr int kLargestScaledSource = 32767;

// Positions along one axis in 16.16 fixed point: the upper half is the source pixel, the lower
// half the fraction towards the next one.
struct AxisStepping
{
    UInt32 start;
    UInt32 step;
};

// The destination must be at least 1 and the source at most 32767, as 32768 * 65536 no longer fits
// an int.
AxisStepping Stepping(int source, int destination, bool filter)
{
    const int scaled = source * 65536;
    AxisStepping axis;
    // Enlarging with a filter, the second case, runs from the first source pixel to the last: 2 to
    // 4 steps by 65536 / 3 = 21845. A single destination pixel divides by 1 instead of 0.
    if (filter && destination < source)
    {
        const int step = scaled / destination;
        // Samples the middle of each destination pixel's span, less half a source pixel: 4 to 2
        // starts at 0x8000 with step 0x20000, an even mix of pixels 0 and 1, then of 2 and 3. The
        // step exceeds 65536, so the start is never negative.
        axis = {static_cast<UInt32>((step >> 1) - 0x8000), static_cast<UInt32>(step)};
    }
    else if (filter)
        axis = {0, static_cast<UInt32>((scaled - 65536) / (destination > 1 ? destination - 1 : 1))};
    else
    {
        const int step = scaled / destination;
        // Half a step in: 2 to 4 gives 0x4000, 0xC000, 0x14000 and 0x1C000, so pixels 0, 0, 1, 1.
        axis = {static_cast<UInt32>(step >> 1), static_cast<UInt32>(step)};
    }
    return axis;
}

bool IsEmpty(const BlitterImage& image)
{
    return image.width < 1 || image.height < 1 || image.data == nullptr;
}
} // namespace

const BlitterPixelLayout& GetBlitterColorLayout()
{
    static const BlitterPixelLayout layout(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u, kBlitterInteger);
    return layout;
}

void BlitterBlit(BlitterImage& dst, const BlitterImage& src, int blitMode)
{
    GetLuminanceTable();
    if (IsEmpty(dst) || IsEmpty(src))
        return;

    int kind = dst.layout == src.layout ? 0 : kBlitterConvert;
    if (dst.width != src.width || dst.height != src.height)
    {
        if (blitMode == kBlitScalePoint)
            kind |= kBlitterScale;
        else if (blitMode == kBlitScaleBilinear)
            kind |= kBlitterScale | kBlitterFilter;
    }

    const int rows = std::min(dst.height, src.height);
    const int columns = std::min(dst.width, src.width);
    if (kind == 0)
    {
        const size_t rowSize = static_cast<size_t>(columns) * dst.layout.BytesPerPixel();
        // Rows without gaps on both sides are one copy: one call lets the
        // library pick its way for the whole size.
        if (static_cast<size_t>(dst.rowBytes) == rowSize && static_cast<size_t>(src.rowBytes) == rowSize)
        {
            std::memmove(dst.Row(0), src.Row(0), rowSize * rows);
            return;
        }
        for (int i = 0; i < rows; ++i)
            std::memmove(dst.Row(i), src.Row(i), rowSize);
        return;
    }
    // Comes after the plain copy, so float images of one layout can still be copied unscaled.
    if (!dst.layout.Has(kBlitterInteger) || !src.layout.Has(kBlitterInteger))
    {
        ReportLogEntry("Float blitting is not supported in the standalone player", 0, "", 0, kLogModeError);
        return;
    }
    if ((kind & kBlitterScale) != 0 && (src.width > kLargestScaledSource || src.height > kLargestScaledSource))
    {
        ErrorString(FormatString("Cannot scale a %dx%d image: scaled blits take at most %d pixels a side", src.width,
                                 src.height, kLargestScaledSource));
        return;
    }

    // Converter setup has no case for conversion with filtering, so a bilinear blit between
    // different layouts falls back to point sampling.
    if ((kind & kBlitterConvert) != 0)
        kind &= ~kBlitterFilter;
    BlitterConverter converter;
    converter.Setup(dst.layout, src.layout, kind);
    if (converter.rowFunc == nullptr)
        return;

    BlitterRowJob job;
    if ((kind & kBlitterScale) == 0)
    {
        job.count = columns;
        for (int i = 0; i < rows; ++i)
        {
            job.dst = dst.Row(i);
            job.src = src.Row(i);
            converter.rowFunc(converter, job);
        }
        return;
    }

    // Read after the filter bit may have been dropped, so the stepping fits the row function
    // chosen.
    const bool filter = (kind & kBlitterFilter) != 0;
    const AxisStepping x = Stepping(src.width, dst.width, filter);
    const AxisStepping y = Stepping(src.height, dst.height, filter);
    const UInt8* lastSourceRow = src.Row(src.height - 1);
    job.count = dst.width;
    job.xStart = x.start;
    job.xStep = x.step;
    for (int i = 0; i < dst.height; ++i)
    {
        const UInt32 position = y.start + static_cast<UInt32>(i) * y.step;
        const UInt8* row = src.Row(static_cast<int>(position >> 16));
        job.src = row;
        // The last source row is its own neighbour, which keeps the vertical blend from reading
        // past the image.
        job.srcNext = row < lastSourceRow ? row + src.rowBytes : row;
        job.yFraction = position & 0xFFFF;
        job.dst = dst.Row(i);
        converter.rowFunc(converter, job);
    }
}

void BlitterBlitAt(BlitterImage& dst, int x, int y, const BlitterImage& src)
{
    RectInt overlap;
    if (!IntersectRectInt(overlap, RectInt(0, 0, dst.width, dst.height), RectInt(x, y, src.width, src.height)))
        return;
    if (dst.data == nullptr || src.data == nullptr)
        return;
    // The view keeps the full image's row size, so that Row still steps over whole rows of it.
    BlitterImage dstPart(overlap.width, overlap.height, dst.rowBytes, dst.layout,
                         dst.Row(overlap.y) + static_cast<std::ptrdiff_t>(overlap.x) * dst.layout.BytesPerPixel());
    // For x = -3 the overlap starts at 0 in dst, so reading starts at source column 0 - (-3) = 3.
    const BlitterImage srcPart(overlap.width, overlap.height, src.rowBytes, src.layout,
                               src.Row(overlap.y - y) +
                                   static_cast<std::ptrdiff_t>(overlap.x - x) * src.layout.BytesPerPixel());
    BlitterBlit(dstPart, srcPart, kBlitNoScale);
}
