#pragma once
// The base map's software blend: every layer sampled nearest-texel in 16.16
// fixed point (wrapping by bit masks), weighted by its alpha-map byte, the
// products summed per colour channel. No floating point inside the loops.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Vector2f.h"

#include <cstdint>

/// One layer's texels and where the blend starts and steps in them.
struct BaseMapLayerSampler
{
    /// Row-major texels, stride texels a row; never null (a missing layer is one white texel).
    const ColorRGBA32* texels = nullptr;
    int stride = 0;
    std::int32_t maskX = 0, maskY = 0;
    std::int32_t stepX = 0, stepY = 0;
    std::int32_t offsetX = 0;
    std::int32_t posY = 0;
};

/// The sampler of a layer whose chosen mip is mipWidth x mipHeight texels,
/// tiled tileSize (world units) with tileOffset over a terrain of
/// terrainSize (x, z), blended into a base map resolution texels a side.
void SetUpBaseMapSampler(BaseMapLayerSampler& sampler, const ColorRGBA32* texels, int mipWidth, int mipHeight,
                         const Vector2f& terrainSize, const Vector2f& tileSize, const Vector2f& tileOffset,
                         int resolution);

/// The mip of a width x height layer texture whose texel density matches
/// the base map's, clamped to 0 .. mipCount - 1.
int ChooseBaseMapMip(int width, int height, int mipCount, const Vector2f& terrainSize, const Vector2f& tileSize,
                     int resolution);

/// out gets resolution x resolution texels, row y at y * resolution. weights
/// holds layerCount bytes per alpha-map texel (alphamapResolution a side,
/// interleaved by layer). Each channel saturates at 255: weights that sum
/// above 255 must not carry into the next channel. No layers: every byte 255.
void BlendBaseMap(const BaseMapLayerSampler* layers, int layerCount, const std::uint8_t* weights,
                  int alphamapResolution, int resolution, ColorRGBA32* out);
