/*
 * Converts the float luminance weights into 256 packed integers once, then shares that one table
 * by reference.
 */
#include "Runtime/image/blitter/LuminanceTable.h"

namespace
{
LuminanceTable BuildLuminanceTable()
{
    LuminanceTable table;
    for (int i = 0; i < 256; ++i)
    {
        const float value = static_cast<float>(i);
        const UInt32 r = static_cast<UInt32>(value * 0.299f);
        const UInt32 g = static_cast<UInt32>(value * 0.587f);
        const UInt32 b = static_cast<UInt32>(value * 0.114f);
        // The largest product is 149 (255 x 0.587, truncated), so no part spills into its
        // neighbour's byte.
        table.entries[i] = r << 16 | g << 8 | b;
    }
    return table;
}
} // namespace

const LuminanceTable& GetLuminanceTable()
{
    static const LuminanceTable table = BuildLuminanceTable();
    return table;
}
