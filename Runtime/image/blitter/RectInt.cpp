/*
 * Intersects two rectangles by taking the later start and the earlier end on each axis, with
 * inclusive edges.
 */
#include "Runtime/image/blitter/RectInt.h"

#include <algorithm>

bool IntersectRectInt(RectInt& out, const RectInt& a, const RectInt& b)
{
    // In 64 bits: edges of rectangles from data may lie beyond the int range.
    const long long aRight = static_cast<long long>(a.x) + a.width - 1;
    const long long aBottom = static_cast<long long>(a.y) + a.height - 1;
    const long long bRight = static_cast<long long>(b.x) + b.width - 1;
    const long long bBottom = static_cast<long long>(b.y) + b.height - 1;
    if (aRight < b.x || aBottom < b.y || bRight < a.x || bBottom < a.y)
        return false;
    out.x = std::max(a.x, b.x);
    out.y = std::max(a.y, b.y);
    const long long right = std::min(aRight, bRight);
    const long long bottom = std::min(aBottom, bBottom);
    // Catches an empty rectangle inside the other: x 5, width 0 ends at 4, before its start.
    if (right < out.x || bottom < out.y)
        return false;
    // The 1 restores the count from inclusive edges: 5 to 9 is 5 wide.
    out.width = static_cast<int>(right - out.x + 1);
    out.height = static_cast<int>(bottom - out.y + 1);
    return true;
}
