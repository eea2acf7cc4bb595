#pragma once
// Sprite outline generation as the sprite code drives it: trace the opaque
// pixels, simplify every outline (to a given amount, or automatically from
// the opaque area per triangle), round to whole pixels; then copy outlines
// out (2D physics), ask for their bounds, or triangulate them into a mesh.

#include "Runtime/core/geometry/SpriteOutline.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/utilities/BaseTypes.h"

/// Fills set.outlines from the RGBA32 pixels (width * height * 4 bytes, row
/// after row). reduction: the fraction of the vertices to remove (0..1), or
/// below 0 for an automatic choice; holes are kept only with keepHoles (and,
/// in automatic mode, only when they cover a quarter of the image or more).
void GenerateOutlines(OutlineSet& set, const UInt8* pixels, int width, int height, float reduction,
                      int alphaThreshold, bool keepHoles, int extrude, float offset);

/// Removes points lying within 1e-4 of the segment of their neighbours,
/// including around the wrap; fewer than 3 points are left alone.
void RemoveRedundantOutlinePoints(OutlinePoints& points);

/// A copy of outline index without its redundant points. False (reported,
/// out untouched) when there is no such outline.
bool CopyOutline(const OutlineSet& set, size_t index, Outline& out);

/// The rectangle spanning the bounds of every outline; false with out
/// untouched when there are none.
bool OutlineSetBoundsRect(const OutlineSet& set, Rectf& out);

/// The triangles of all outlines (nonzero winding), vertices shared between
/// corners that agree within 1e-5 and rounded to whole pixels. Without
/// outlines both outputs stay as they were.
void TessellateOutlines(const OutlineSet& set, dynamic_array<Vector2f>& vertices, dynamic_array<int>& indices);
