#pragma once
// Rectangle helpers of the view system: the union of two rectangles and the
// conversion of a window rectangle into a view's coordinates.

#include "Host/UIKit/Geometry.h"

namespace HostUIKit
{
class View;

/// The smallest rectangle holding both; an empty rectangle (zero width and
/// height) adds nothing.
Rect RectUnion(const Rect& first, const Rect& second);
/// The window rectangle in `view`'s coordinates: the bounding box of its
/// converted corners, so a rotated view gets its turned rectangle.
Rect ConvertRectFromWindow(const View& view, const Rect& windowRect);
} // namespace HostUIKit
