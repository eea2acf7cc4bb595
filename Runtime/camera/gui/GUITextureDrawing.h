#pragma once
// A texture drawn over a screen rect with the current matrices: one quad, or
// a nine-slice grid when borders are given, from the device's dynamic vertex
// buffer, with a material of the caller's or the built-in GUI texture
// material. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"

#include <cstdint>

class Material;
class Texture;
struct ColoredTexturedVertex;

struct GUITextureDraw
{
    /// GUI pixels, y down.
    Rectf screenRect;
    /// Texture coordinates, 0..1.
    Rectf sourceRect{0, 0, 1, 1};
    /// Pixels of the texture and of the screen; used as given.
    int leftBorder = 0;
    int rightBorder = 0;
    int topBorder = 0;
    int bottomBorder = 0;
    ColorRGBA32 color{128, 128, 128, 128};
};

/// material null: the GUI texture material. The material's main texture is
/// the texture while it draws and what it was before afterwards, so a
/// caller's material is left as it was given.
void DrawGUITexture(const GUITextureDraw& draw, Texture* texture, Material* material);

/// The built-in GUI texture material, made once; null without its shader.
Material* GetGUITextureMaterial();
/// Drops it (shutdown); made again on the next use.
void CleanupGUITextureMaterial();

/// The main texture's scale for a texture stored padded to a power of two
/// on this device (its data size over the stored size, times its UV
/// scale, the mip limit shifted out); false when no correction applies.
bool GetGUITexturePaddingScale(const Texture& texture, Vector2f& scale);

/// The nine-slice grid: 16 vertices, vertex 4 * row + column at (xs[column],
/// ys[row]) with (us[column], vs[row]), and 54 indices, two triangles per
/// cell in row-major order.
void WriteNineSliceGrid(ColoredTexturedVertex* vertices, uint16_t* indices, const float xs[4], const float ys[4],
                        const float us[4], const float vs[4], ColorRGBA32 color);
