#pragma once
// The GUI's geometry of a repaint merged into as few draws as its order
// allows. While a batch is open, geometry of a mergeable material waits in
// runs, drawn in their order when the batch flushes: it goes after the last
// run it overlaps, into the first run there of its material, texture and
// texture scale, else into a run of its own right after that last one (so
// what overlaps nothing before it draws as early as it may).
// Each vertex carries its clip texture coordinates (the clip matrix applied
// to its position) and waits projected, so neither a change of the clip
// rectangle nor the clip stack's projection of a group splits a run; a
// change of viewport draws what waits first.
// Geometry of any other material, and everything while no batch is open,
// is drawn at once, after what waits. Main thread.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"

#include <cstdint>

class Material;
class Matrix4x4f;
class Texture;

/// The device's built-in matrix "_GUIClipTextureMatrix": GUI positions to
/// clip texture coordinates.
constexpr int kGUIClipTextureMatrixParam = 13;

/// The vertex the GUI's shaders read: a textured vertex, then its clip
/// texture coordinates.
struct GUIBatchVertex
{
    ColoredTexturedVertex textured;
    float clipU;
    float clipV;
};
static_assert(sizeof(GUIBatchVertex) == 32, "the chunk stride of position, colour and two uvs");

/// Channel mask of GUIBatchVertex: position, colour, first and second texture coordinate.
constexpr unsigned kGUIBatchVertexChannels = 0x1d;

/// Lets geometry of the material wait in an open batch (the GUI's own
/// materials, whose properties but the main texture and its scale do not
/// change between draws).
void AllowGUIDrawBatchMerging(Material* material);
/// Draws what waits and lets the material's geometry wait no more (before it is destroyed).
void DisallowGUIDrawBatchMerging(Material* material);

/// Opens the batch (a GUI repaint); nested opens count.
void BeginGUIDrawBatch();
/// Draws what waits and closes the batch when the last open ends.
void EndGUIDrawBatch();
/// Draws what waits, in order: before anything else draws in a repaint.
void FlushGUIDrawBatch();

/// Adds triangles: vertices in the space modelView maps to the GUI's,
/// indices relative to the first vertex, drawn with the material's passes
/// and `texture` at `textureScale` as its main texture (the material's own
/// main texture and scale are as they were afterwards).
void AddGUIDrawBatchGeometry(Material& material, Texture* texture, Vector2f textureScale,
                             const Matrix4x4f& modelView, const ColoredTexturedVertex* vertices,
                             uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount);
