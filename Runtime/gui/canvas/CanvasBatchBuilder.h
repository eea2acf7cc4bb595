#pragma once
// How a canvas turns its entries into batches: each entry gets a depth (one
// more than the deepest earlier entry its rect overlaps), the entries are
// sorted by depth, material and texture, and runs of equal material and
// texture merge into one batch; a nested canvas is a batch of its own. The
// vertices are then written in that order into canvas space, their colours
// modulated by the entry's colour and the canvas's alpha in integers, and
// the indices make two triangles of every whole quad. Only whole quads are
// drawn: an entry's trailing vertices past its last group of four are left
// out. Main thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gui/canvas/CanvasEntry.h"

/// One batch: a range of the sorted entries.
struct CanvasBatch
{
    /// Into the sorted order.
    SInt32 firstSorted = 0;
    SInt32 entryCount = 0;
    /// Whole-quad vertices of all its entries; 0 for a nested canvas.
    SInt32 vertexCount = 0;
    SInt32 material = 0;
    SInt32 texture = 0;
    bool isNested = false;
};

struct CanvasBatchPlan
{
    /// Entry indices in drawing order.
    dynamic_array<SInt32> sorted{kMemRenderer};
    dynamic_array<CanvasBatch> batches{kMemRenderer};
    SInt32 totalVertexCount = 0;
};

/// Touching edges count as overlapping.
bool CanvasRectsOverlap(const Rectf& a, const Rectf& b);
/// The vertices of an entry that are drawn: its whole quads.
inline SInt32 CanvasDrawnVertexCount(const CanvasEntry& entry)
{
    return entry.isNestedCanvas || entry.vertexCount < 0 ? 0 : entry.vertexCount / 4 * 4;
}
/// Depth, sort and split into batches.
void PlanCanvasBatches(const CanvasEntry* entries, int count, CanvasBatchPlan& plan);

/// The canvas alpha as a byte, rounded.
UInt8 CanvasAlphaByte(float alpha);
/// A vertex colour times the entry colour, with the entry's alpha scaled by
/// the canvas alpha byte first.
ColorRGBA32 ModulateCanvasColor(ColorRGBA32 vertex, ColorRGBA32 entry, UInt8 alphaByte);

/// Writes the plan's geometry: out must hold plan.totalVertexCount vertices.
/// Positions go through each entry's toCanvas; secondUVs, when not null,
/// receive each vertex's own x and y.
void WriteCanvasBatchVertices(const CanvasEntry* entries, const CanvasBatchPlan& plan, float alpha, UIVertex* out,
                              Vector2f* secondUVs);
/// Six indices per quad over all the vertices, in one list the batches take
/// consecutive ranges of.
void WriteCanvasQuadIndices(SInt32 vertexCount, dynamic_array<UInt32>& indices);
