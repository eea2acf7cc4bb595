/*
 * Sets the chosen channels of every pixel to one colour and leaves the remaining bits as they
 * were. The colour is converted once, as a blit of a single pixel, and then merged into each row
 * by the fill routine for the pixel size.
 */
#include "Runtime/image/blitter/Blitter.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/blitter/BlitterConverter.h"
#include "Runtime/image/blitter/BlitterPixelAccess.h"
#include "Runtime/image/blitter/LuminanceTable.h"

using namespace BlitterPixels;

namespace
{
// The value is ORed in, so it must have no bits inside keepMask.
template <int Bytes>
void FillRun(void* row, int count, UInt32 value, UInt32 keepMask)
{
    UInt8* p = static_cast<UInt8*>(row);
    for (int i = 0; i < count; ++i, p += Bytes)
        Store<Bytes>(p, value | (Load<Bytes>(p) & keepMask));
}

using FillRunFunc = void (*)(void*, int, UInt32, UInt32);
const FillRunFunc kFillRuns[4] = {FillPixelRun8, FillPixelRun16, FillPixelRun24, FillPixelRun32};
} // namespace

void FillPixelRun8(void* row, int count, UInt32 value, UInt32 keepMask)
{
    FillRun<1>(row, count, value, keepMask);
}
void FillPixelRun16(void* row, int count, UInt32 value, UInt32 keepMask)
{
    FillRun<2>(row, count, value, keepMask);
}
void FillPixelRun24(void* row, int count, UInt32 value, UInt32 keepMask)
{
    FillRun<3>(row, count, value, keepMask);
}
void FillPixelRun32(void* row, int count, UInt32 value, UInt32 keepMask)
{
    FillRun<4>(row, count, value, keepMask);
}

void BlitterClear(BlitterImage& image, UInt32 color, int channelMask)
{
    if (!image.layout.Has(kBlitterInteger))
    {
        ReportLogEntry("Clearing float images not supported in player", 0, "", 0, kLogModeError);
        return;
    }
    GetLuminanceTable();
    if (image.width < 1 || image.height < 1 || image.data == nullptr)
        return;
    const int bytes = image.layout.BytesPerPixel();
    // The size indexes the four fill routines and must fit the 4-byte buffer below.
    if (bytes < 1 || bytes > 4)
        return;

    const BlitterPixelLayout& layout = image.layout;
    // Luminance layouts hold their intensity in bMask alone. For a 0xAARRGGBB image, channel mask
    // 1 gives 0x00FFFFFF here, and the alpha byte is kept.
    UInt32 written = (channelMask & 2) != 0 ? layout.aMask : 0;
    if ((channelMask & 1) != 0)
        written |= layout.Has(kBlitterLuminance) ? layout.bMask : layout.rMask | layout.gMask | layout.bMask;

    // The colour in the image's layout, by the same conversion a blit makes.
    BlitterConverter converter;
    converter.Setup(layout, GetBlitterColorLayout(), kBlitterConvert);
    if (converter.rowFunc == nullptr)
        return;
    UInt8 converted[4] = {};
    UInt8 source[4];
    Store<4>(source, color);
    BlitterRowJob job;
    job.dst = converted;
    job.src = source;
    job.count = 1;
    converter.rowFunc(converter, job);
    UInt32 value = 0;
    // Joined low byte first: the bytes 0x34, 0x12 become 0x1234.
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<UInt32>(converted[i]) << (8 * i);

    for (int y = 0; y < image.height; ++y)
        kFillRuns[bytes - 1](image.Row(y), image.width, value & written, ~written);
}
