#pragma once
// Closed polygons around the opaque pixels of a sprite, in pixel units of the
// sprite rectangle: pixel (x, y) covers x <= u < x + 1, y <= v < y + 1, rows in
// the order of the pixel buffer, and outline vertices lie on pixel corners.
// Outer outlines run with positive shoelace area, holes with negative area.

#include "Runtime/core/geometry/OutlineGrid.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"

struct OutlinePoint
{
    float x, y;
    /// Vertex normal, (0, 0) when degenerate.
    float nx, ny;
    /// +1: removable by joining the neighbours; -1: needs a push collapse.
    int sign;
    /// Sum of the costs of the collapses that moved or bypassed this vertex.
    float removedCost;
    /// Cost of removing this vertex; -1 while it cannot be removed.
    float cost;
    /// How far a push collapse of this vertex moves its neighbours along their normals.
    float move;
};

using OutlinePoints = dynamic_array<OutlinePoint>;

inline Vector2f PositionOf(const OutlinePoint& point)
{
    return Vector2f(point.x, point.y);
}
inline OutlinePoint MakeOutlinePoint(float x, float y)
{
    return OutlinePoint{x, y, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f};
}

enum OutlineType
{
    kOutlineOuter = '+',
    kOutlineHole = '-',
};

class Outline
{
public:
    Outline() = default;
    /// Thins the traced contour to the corners where its direction changes,
    /// pushes every vertex outward by offset and keeps a copy of the result
    /// that every simplification starts again from.
    Outline(const OutlinePoints& contour, int imageWidth, int imageHeight, int outlineType, float tracedArea,
            float offset);

    /// The current polygon, closed implicitly.
    OutlinePoints points = OutlinePoints(kMemNewDelete);
    int width = 0;
    int height = 0;
    int type = kOutlineOuter;
    /// Absolute area enclosed by the traced contour.
    float area = 0.0f;
    /// Bounds of the polygon as built, clamped to the image.
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    OutlinePoints builtPoints = OutlinePoints(kMemNewDelete);
    /// Vertices whose normal, sign and cost must be recomputed.
    dynamic_array<int> queue = dynamic_array<int>(kMemNewDelete);
};

/// The working state of one generation.
struct OutlineSet
{
    dynamic_array<Outline> outlines = dynamic_array<Outline>(kMemNewDelete);
    /// Pixel corners of the opaque area; never changed after building.
    OutlineGrid traced;
    /// A second copy that contour tracing consumes.
    OutlineGrid remaining;
};

/// Normal of vertex index (indices wrap; needs 3 points): the sum of the unit
/// normals of the two edges, each to the right of the direction of travel.
void ComputeVertexNormal(OutlinePoints& points, size_t index);
/// Keeps the vertices where the contour changes direction and moves every kept
/// vertex by offset along its normal. Fewer than 3 points stay as they are.
void ReduceGridContour(OutlinePoints& points, float offset);
