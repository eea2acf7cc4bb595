#pragma once
// Polygon tessellation in the form of libtess2's interface, served by the
// system's GLU tessellator: contours are added, then tessellated into
// triangles, and the result is read as a vertex array and an element array.
// Only what the engine uses is offered: the odd and nonzero winding rules,
// 2-component vertices, and triangles merged into convex polygons of up to
// the asked vertex count.

#include "Runtime/core/memory/dynamic_array.h"

enum TessWindingRule
{
    TESS_WINDING_ODD = 0,
    TESS_WINDING_NONZERO = 1,
};

/// Pads an element with fewer corners than the polygon size.
constexpr int TESS_UNDEF = -1;

enum TessElementType
{
    TESS_POLYGONS = 0,
};

struct TessAlloc;
struct TessTesselator;

/// A tessellator using the engine's memory (the allocator argument is kept
/// for the form of the interface; null = the default allocator).
TessTesselator* tessNewTess(TessAlloc* alloc);
void tessDeleteTess(TessTesselator* tess);

/// Adds one closed contour of count vertices of size (2) floats, read stride
/// bytes apart.
void tessAddContour(TessTesselator* tess, int size, const void* pointer, int stride, int count);

/// Tessellates every added contour. Supports both winding rules,
/// elementType TESS_POLYGONS with polySize 3 to 32 and vertexSize 2; normal
/// is ignored (the contours lie in the xy plane). With polySize above 3 the
/// triangles are merged greedily into convex, counter-clockwise polygons of
/// at most polySize corners, each element padded with TESS_UNDEF. 0 on
/// failure (unsupported options, or the contours the tessellator refuses),
/// 1 on success.
int tessTesselate(TessTesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal);

/// The output vertices: vertexSize floats each.
const float* tessGetVertices(TessTesselator* tess);
int tessGetVertexCount(TessTesselator* tess);
/// The output polygons: polySize vertex indices each.
const int* tessGetElements(TessTesselator* tess);
int tessGetElementCount(TessTesselator* tess);
