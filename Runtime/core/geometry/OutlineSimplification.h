#pragma once
// Reduction of a sprite outline to a target vertex count. Vertices go one at
// a time, cheapest first, and only in ways that never cut into the opaque
// side: a reflex vertex by joining its neighbours, a convex one by sliding
// both neighbours outward along their normals until their new edge passes
// through it (a push collapse). A collapse whose new edges would cross the
// outline is refused.

#include "Runtime/core/geometry/SpriteOutline.h"

/// Rebuilds outline.points from builtPoints and removes the fraction
/// reduction (clamped to [0, 1]) of the vertices, keeping at least 4; outer
/// outlines are then clipped to their bounds. Outlines of fewer than 5
/// points are not reduced.
void SimplifyOutline(Outline& outline, float reduction);

/// +1 when vertex index lies on the grown side of the chord of its
/// neighbours (removable by joining them), -1 otherwise; indices wrap.
int OutlineVertexSign(const OutlinePoints& points, size_t index);

/// True when the segment a-b crosses an edge of the polygon other than the
/// edges that start or end at a or b.
bool SegmentCrossesOutline(const OutlinePoints& points, const Vector2f& a, const Vector2f& b);

/// Clips the outline's points to its own bounds (minX..maxX, minY..maxY).
void ClipOutlineToBounds(Outline& outline);
