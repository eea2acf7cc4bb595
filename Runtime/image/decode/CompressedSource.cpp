/*
 * Turns away negative sides and sources shorter than the caller's computed byte count, logging
 * which it was.
 */
#include "Runtime/image/decode/CompressedSource.h"

#include "Runtime/core/utilities/LogReport.h"

bool CheckCompressedSource(TextureFormat format, int width, int height, size_t sourceSize, UInt64 needed)
{
    // This must come first: Count4x4Blocks gives 0 for a negative side, and a need of 0 bytes
    // would pass the next test.
    if (width < 0 || height < 0)
    {
        ErrorString(FormatString("Cannot decode a %s image of %dx%d pixels", TextureFormatFamilyName(format), width,
                                 height));
        return false;
    }
    if (needed > sourceSize)
    {
        ErrorString(FormatString("A %s image of %dx%d pixels (format %d) needs %llu bytes, but only %zu are given",
                                 TextureFormatFamilyName(format), width, height, static_cast<int>(format),
                                 static_cast<unsigned long long>(needed), sourceSize));
        return false;
    }
    return true;
}
