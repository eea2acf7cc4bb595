/*
 * Builds axis-aligned rectangles from the smallest and largest coordinates of their inputs, either
 * two rectangles or four converted corners.
 */
#include "Host/UIKit/RectFunctions.h"

#include "Host/UIKit/View.h"

#include <algorithm>

namespace HostUIKit
{
namespace
{
// Both sides must be zero: a rectangle 0 wide and 10 high still takes part in a union.
bool IsNull(const Rect& rect)
{
    return rect.size.width == 0.0f && rect.size.height == 0.0f;
}
} // namespace

Rect RectUnion(const Rect& first, const Rect& second)
{
    // Without these two exits a default rectangle would stretch the union to the point (0, 0).
    if (IsNull(first))
        return second;
    if (IsNull(second))
        return first;
    // Two 10x10 rectangles at (0, 0) and (5, 5) have their far corner at (15, 15), so the union is
    // 15x15.
    const float minX = std::min(first.origin.x, second.origin.x);
    const float minY = std::min(first.origin.y, second.origin.y);
    const float maxX = std::max(first.origin.x + first.size.width, second.origin.x + second.size.width);
    const float maxY = std::max(first.origin.y + first.size.height, second.origin.y + second.size.height);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

Rect ConvertRectFromWindow(const View& view, const Rect& windowRect)
{
    const float left = windowRect.origin.x;
    const float top = windowRect.origin.y;
    const float right = left + windowRect.size.width;
    const float bottom = top + windowRect.size.height;
    // Two opposite corners would not do: at 45 degrees each of the four extremes comes from a
    // different corner.
    const Point corners[4] = {view.ConvertFromWindow({left, top}), view.ConvertFromWindow({right, top}),
                              view.ConvertFromWindow({left, bottom}), view.ConvertFromWindow({right, bottom})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& corner : corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}
} // namespace HostUIKit
