/*
 * Slides a three-index window along a strip and appends triangles to a list.
 */
#include "Runtime/renderers/mesh/TriangleStrip.h"

void AppendStripTriangles(const UInt16* strip, UInt32 count, std::vector<int>& out)
{
    for (UInt32 i = 0; i + 2 < count; ++i)
    {
        const int a = strip[i];
        const int b = strip[i + 1];
        const int c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        // Parity follows i, skipped triangles included: strip 0 1 2 3 gives (0,1,2) and (2,1,3).
        if (i & 1)
            out.insert(out.end(), {b, a, c});
        else
            out.insert(out.end(), {a, b, c});
    }
}
