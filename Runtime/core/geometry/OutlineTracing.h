#pragma once
// The first half of sprite outline generation: the raster of pixel corners of
// the opaque pixels and the tracing of its borders (outer borders and the
// borders of holes) as closed contours.

#include "Runtime/core/geometry/SpriteOutline.h"
#include "Runtime/core/utilities/BaseTypes.h"

/// The corner raster ((width + 1) x (height + 1)) of the pixels whose alpha
/// byte is above alphaThreshold, after growing them by extrude pixels
/// (city-block distance). pixels: RGBA32, width * height * 4 bytes, row after row.
void BuildOutlineGrid(OutlineGrid& grid, const UInt8* pixels, int width, int height, int alphaThreshold, int extrude);

/// Direction code 0..7 of a - b, -1 when they are the same point. Code d is
/// one past the neighbour step that points the same way.
int StepDirection(const Vector2f& a, const Vector2f& b);

/// The neighbour steps (dx, dy) by code: (-1, 0), (-1, -1), (0, -1), (1, -1),
/// (1, 0), (1, 1), (0, 1), (-1, 1).
extern const int kOutlineSteps[8][2];

/// The border vertex after cur when the contour came from prev: the first set
/// neighbour in `remaining` scanning from the one after the step back to
/// prev. False (next = (-1, -1)) when there is none.
bool FindNextContourVertex(const OutlineSet& set, const Vector2f& prev, const Vector2f& cur, Vector2f& next);

/// Traces the next contour of `remaining`, removes it and its interior from
/// there, and answers it oriented (outer outlines positive, holes negative)
/// with its absolute area. Contours enclosing less than 4 pixels are dropped.
/// False once `remaining` is empty.
bool TraceNextContour(OutlineSet& set, OutlinePoints& points, int& type, float& area);

/// Inverts the contour's interior in `remaining` and clears its vertices, so
/// that the next scan starts on an unvisited border.
void ToggleContourInterior(OutlineSet& set, const OutlinePoints& points);
