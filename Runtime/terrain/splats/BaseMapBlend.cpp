/*
 * Blends tiled layer textures into one base map on the CPU. For each layer, ChooseBaseMapMip picks
 * the mip to read and SetUpBaseMapSampler turns tiling and offset into fixed-point start, step and
 * wrap mask. BlendBaseMap then walks all layers and the alpha map in step with the output texels.
 * The samplers only point at their texels, so those must outlive the blend.
 */
#include "Runtime/terrain/splats/BaseMapBlend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/// float to int truncating toward zero; NaN and values past the range
/// (huge tilings) take 0 and the range's end instead of undefined results.
std::int32_t ToFixed(float value)
{
    if (!(value == value))
        return 0;
    // 2147483520 is the largest float below 2 to the 31st, so anything from there up takes the
    // integer maximum and the cast below stays defined.
    if (value >= 2147483520.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

// Callers add in 64 bits so that position plus step cannot overflow. With a mask of 262143 (4
// texels), 294912 (4.5 texels) wraps to 32768 (0.5), and -1 wraps to 262143.
std::int32_t Wrap(std::int64_t value, std::int32_t mask)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(mask));
}
} // namespace

void SetUpBaseMapSampler(BaseMapLayerSampler& sampler, const ColorRGBA32* texels, int mipWidth, int mipHeight,
                         const Vector2f& terrainSize, const Vector2f& tileSize, const Vector2f& tileOffset,
                         int resolution)
{
    const float tilesX = terrainSize.x / tileSize.x;
    const float tilesZ = terrainSize.y / tileSize.y;
    sampler.texels = texels;
    sampler.stride = mipWidth;
    // A power-of-two width gives an unbroken run of one bits, which is what lets Wrap replace a
    // modulo.
    sampler.maskX = static_cast<std::int32_t>((static_cast<std::uint32_t>(mipWidth) << 16) - 1);
    sampler.maskY = static_cast<std::int32_t>((static_cast<std::uint32_t>(mipHeight) << 16) - 1);
    // Source texels per base map texel: 10 tiles of a 64 texel mip over 256 output texels step
    // 2.5, stored as 163840.
    sampler.stepX = ToFixed(tilesX * float(mipWidth) / float(resolution) * 65536.0f);
    sampler.stepY = ToFixed(tilesZ * float(mipHeight) / float(resolution) * 65536.0f);
    sampler.offsetX = ToFixed(tilesX * (tileOffset.x / terrainSize.x) * float(mipWidth) * 65536.0f);
    const std::int32_t startY = ToFixed(tilesZ * (tileOffset.y / terrainSize.y) * float(mipHeight) * 65536.0f);
    // Half a step is added so that samples fall at the middle of each output texel. For y this is
    // done once here; BlendBaseMap does it for x at each row start.
    sampler.posY = Wrap(std::int64_t(startY) + sampler.stepY / 2, sampler.maskY);
}

int ChooseBaseMapMip(int width, int height, int mipCount, const Vector2f& terrainSize, const Vector2f& tileSize,
                     int resolution)
{
    const float tilesX = terrainSize.x / tileSize.x;
    const float tilesZ = terrainSize.y / tileSize.y;
    // Base map texels covered by one tile, at least 1 so the division below is defined. With 256
    // texels and 10 tiles this is 25 a side; a 256 x 256 texture gives ratio 104, and half its
    // log2, 3.35, selects mip 3.
    const long long bx = std::max(1, ToFixed(float(resolution) / tilesX));
    const long long bz = std::max(1, ToFixed(float(resolution) / tilesZ));
    const long long ratio = (static_cast<long long>(width) * height) / (bx * bz);
    // A texture smaller than its tile's area in the base map gives 0, whose logarithm is not
    // finite.
    if (ratio <= 0)
        return 0;
    const int mip = static_cast<int>(0.5f * std::log2(float(ratio)));
    return std::clamp(mip, 0, std::max(mipCount - 1, 0));
}

void BlendBaseMap(const BaseMapLayerSampler* layers, int layerCount, const std::uint8_t* weights,
                  int alphamapResolution, int resolution, ColorRGBA32* out)
{
    if (layerCount <= 0)
    {
        std::fill(out, out + static_cast<size_t>(resolution) * static_cast<size_t>(resolution),
                  ColorRGBA32(255, 255, 255, 255));
        return;
    }
    struct Walk
    {
        std::int32_t posX;
        std::int32_t posY;
        size_t rowStart;
    };
    std::vector<Walk> walks(static_cast<size_t>(layerCount));
    for (int l = 0; l < layerCount; ++l)
        walks[size_t(l)].posY = layers[l].posY;
    // Alpha map texels per output texel in 16.16: 512 over 1024 gives 32768, so each weight serves
    // two output texels. The division rounds down, which keeps the last index inside the alpha
    // map.
    const std::int32_t d = static_cast<std::int32_t>((static_cast<std::int64_t>(alphamapResolution) << 16) / resolution);
    std::int64_t ay = 0;
    for (int y = 0; y < resolution; ++y)
    {
        for (int l = 0; l < layerCount; ++l)
        {
            Walk& walk = walks[size_t(l)];
            walk.posX = Wrap(std::int64_t(layers[l].offsetX) + layers[l].stepX / 2, layers[l].maskX);
            walk.rowStart = size_t(walk.posY >> 16) * size_t(layers[l].stride);
        }
        const size_t weightRow = size_t(ay >> 16) * size_t(alphamapResolution);
        std::int64_t ax = 0;
        ColorRGBA32* row = out + size_t(y) * size_t(resolution);
        for (int x = 0; x < resolution; ++x)
        {
            const std::uint8_t* w = weights + (weightRow + size_t(ax >> 16)) * size_t(layerCount);
            unsigned r = 0, g = 0, b = 0;
            for (int l = 0; l < layerCount; ++l)
            {
                Walk& walk = walks[size_t(l)];
                const ColorRGBA32 t = layers[l].texels[walk.rowStart + size_t(walk.posX >> 16)];
                walk.posX = Wrap(std::int64_t(walk.posX) + layers[l].stepX, layers[l].maskX);
                // The shift divides by 256, so a full texel at full weight adds 254. Sums stay in
                // unsigned ints and are capped only after the last layer.
                r += (unsigned(t.r) * w[l]) >> 8;
                g += (unsigned(t.g) * w[l]) >> 8;
                b += (unsigned(t.b) * w[l]) >> 8;
            }
            row[x] = ColorRGBA32(static_cast<std::uint8_t>(std::min(r, 255u)), static_cast<std::uint8_t>(std::min(g, 255u)),
                                 static_cast<std::uint8_t>(std::min(b, 255u)), 0);
            ax += d;
        }
        for (int l = 0; l < layerCount; ++l)
            walks[size_t(l)].posY = Wrap(std::int64_t(walks[size_t(l)].posY) + layers[l].stepY, layers[l].maskY);
        ay += d;
    }
}
