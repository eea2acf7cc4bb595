#pragma once
// The lightmap state of one lightmapped renderer on the device: the lightmap
// keywords, the three lightmap textures in the device's built-in lightmap
// slots and the renderer's tiling and offset in the lightmap. Main thread.

#include "Runtime/core/math/Vector4f.h"

class Texture;

/// One entry of the scene's lightmaps as the set-up reads it; any may be null.
struct RendererLightmapEntry
{
    Texture* lightmap = nullptr;
    Texture* second = nullptr;
    Texture* third = nullptr;
};

/// The scene's lightmaps mode that binds the second texture as directional.
constexpr int kDirectionalLightmapsMode = 2;

/// Binds entry lightmapIndex of entries (count of them) when it has a first
/// texture and returns 1; otherwise switches the lightmap keywords off and
/// returns 0. tilingOffset is (scale x, scale y, offset x, offset y);
/// setMatrix also writes the lightmap matrix.
int SetupRendererLightmap(const RendererLightmapEntry* entries, int count, int lightmapsMode, int lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix);
