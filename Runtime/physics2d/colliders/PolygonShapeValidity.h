#pragma once
// Whether b2PolygonShape::Set can take a point list without meeting a
// degenerate case, which would stop the game inside Box2D. The hull and the
// area are computed as Box2D computes them: the area relative to the first
// hull point, so that a small piece far from the origin is judged on its own
// size and not on the rounding of its distance.

#include "Runtime/core/math/Vector2f.h"

constexpr int kMaxPolygonShapeVertices = 8;

bool IsValidPolygonShape(const Vector2f* points, int count);
