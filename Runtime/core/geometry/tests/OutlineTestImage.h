/*
 * Supplies inputs and yardsticks for the outline tests: painted images, point lists made from
 * plain coordinates, and measures of area and containment worked out apart from the outline code.
 * The fills paint through SetAlpha, so a later shape overwrites an earlier one and a fill with
 * alpha 0 cuts a hole. Cross and ShoelaceArea share one orientation, in which counter-clockwise
 * with y up is positive.
 */
#pragma once
// RGBA32 test images for the sprite outline tests: transparent black with
// opaque shapes painted in, rows from 0 up as the outline code reads them.

#include "Runtime/core/geometry/SpriteOutline.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace outlinetest
{
struct TestImage
{
    int width;
    int height;
    std::vector<std::uint8_t> rgba;

    TestImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    void SetAlpha(int x, int y, std::uint8_t alpha)
    {
        // Four bytes per pixel, row after row: in an image 5 wide, pixel (2, 2) starts at byte (2
        // * 5 + 2) * 4 = 48. Coordinates must lie inside the image, as no range check is made.
        std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        // The colour turns white even when alpha is 0, so a cut hole differs from untouched
        // background in colour but not in alpha.
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
    }
    std::uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    /// Pixels x0 <= x < x1, y0 <= y < y1.
    void FillRect(int x0, int y0, int x1, int y1, std::uint8_t alpha = 255)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                SetAlpha(x, y, alpha);
    }
    /// Pixels whose centre lies within radius of (cx, cy).
    void FillDisc(float cx, float cy, float radius, std::uint8_t alpha)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius)
                    SetAlpha(x, y, alpha);
    }
    size_t OpaqueCount() const
    {
        size_t count = 0;
        // Starts at byte 3, the first alpha, and steps a whole pixel; an alpha of 1 counts just as
        // 255 does.
        for (size_t i = 3; i < rgba.size(); i += 4)
            count += rgba[i] != 0;
        return count;
    }
    const std::uint8_t* Pixels() const { return rgba.data(); }
};

// Signed area, with the modulo closing the polygon from the last point to the first. The square
// (0, 0), (4, 0), (4, 4), (0, 4) gives 0 + 8 + 8 + 0 = 16, the reverse order gives -16, and an
// empty list gives 0.
inline double ShoelaceArea(const OutlinePoints& points)
{
    double area = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        area += (static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x) * 0.5;
    }
    return area;
}

inline OutlinePoints MakePoints(std::initializer_list<Vector2f> positions)
{
    OutlinePoints points(kMemNewDelete);
    for (const Vector2f& p : positions)
        points.push_back(MakeOutlinePoint(p.x, p.y));
    return points;
}

/// Twice the signed area of the triangle a, b, c.
inline double Cross(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

/// Area of an indexed triangle list.
inline double MeshArea(const dynamic_array<Vector2f>& vertices, const dynamic_array<int>& indices)
{
    double area = 0.0;
    // Testing i + 2 against the size skips an incomplete last triple and avoids the unsigned wrap
    // that size - 2 would have on an empty list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        area += std::fabs(Cross(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]])) * 0.5;
    return area;
}

inline bool MeshContains(const dynamic_array<Vector2f>& vertices, const dynamic_array<int>& indices, const Vector2f& p)
{
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Vector2f& a = vertices[indices[i]];
        const Vector2f& b = vertices[indices[i + 1]];
        const Vector2f& c = vertices[indices[i + 2]];
        const double d0 = Cross(a, b, p), d1 = Cross(b, c, p), d2 = Cross(c, a, p);
        // p is outside a triangle when it lies left of one edge and right of another. Zeros belong
        // to neither side, so border points count as inside, and the test works for both vertex
        // orders.
        const bool hasNegative = d0 < 0 || d1 < 0 || d2 < 0;
        const bool hasPositive = d0 > 0 || d1 > 0 || d2 > 0;
        if (!(hasNegative && hasPositive))
            return true;
    }
    return false;
}
} // namespace outlinetest
