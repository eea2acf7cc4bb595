#pragma once
// Points, sizes and rectangles of the view system, in points (floats).

namespace HostUIKit
{
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Size
{
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    bool operator!=(const Size& other) const { return !(*this == other); }
};

struct Rect
{
    Point origin;
    Size size;
    bool Contains(Point p) const
    {
        return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + size.width && p.y < origin.y + size.height;
    }
};

/// Interface orientations: 1 portrait, 2 portrait upside down, 3 landscape
/// left, 4 landscape right; masks use bit (1 << orientation).
enum InterfaceOrientation
{
    kOrientationUnknown = 0,
    kOrientationPortrait = 1,
    kOrientationPortraitUpsideDown = 2,
    kOrientationLandscapeLeft = 3,
    kOrientationLandscapeRight = 4,
};
inline bool IsLandscape(int orientation)
{
    return orientation == kOrientationLandscapeLeft || orientation == kOrientationLandscapeRight;
}
} // namespace HostUIKit
