#pragma once
// A texture drawn over a screen rect with the current matrices: one quad, or
// a nine-slice grid when borders are given, from the device's dynamic vertex
// buffer, with a material of the caller's or the built-in GUI texture
// material. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Rectf.h"

class Material;
class Texture;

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
