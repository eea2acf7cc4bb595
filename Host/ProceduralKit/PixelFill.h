#pragma once
// The kit's pixels: the fills of graph outputs, the channel shuffle of
// linked outputs, the lower levels and the block encodings. Every formula
// is in README.md; they are integer arithmetic so that a script can
// recompute any pixel exactly.

#include "Host/ProceduralKit/PackageFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ProceduralKit
{
/// 8-bit RGBA pixels, row 0 first, rows unpadded.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    void Resize(int w, int h)
    {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// What a fill reads of its graph instance.
struct FillParameters
{
    int width = 256;
    int height = 256;
    uint32_t seed = 0;
    float time = 0.0f;
    /// The tint, already in bytes.
    uint8_t color[4] = {255, 255, 255, 255};
};

/// Log2 sides of "$outputsize" are clamped to this.
constexpr int kMaxOutputSizeLog2 = 11;

/// The murmur3 finaliser over the four words mixed together.
uint32_t NoiseHash(uint32_t seed, uint32_t uid, uint32_t x, uint32_t y);

/// Level 0 of a graph output. `image` is the image input's pixels for an
/// Image fill (null or empty: opaque white).
void FillOutput(const PackageOutput& output, const FillParameters& parameters, const RgbaImage* image, RgbaImage& out);

/// Destination channel slot i of the result takes channel sourceChannel[i]
/// of source image sourceIndex[i] (an index into `sources`), through the levels.
void ShuffleChannels(const FormattedOutput& formatted, const RgbaImage* const sources[4], RgbaImage& out);

/// The next level: each pixel the rounded mean of its 2x2 (edges clamped).
void Downsample(const RgbaImage& from, RgbaImage& to);

/// 1 + the highest bit of the larger side.
int FullMipCount(int width, int height);
/// Bytes of one level of a side pair in the pixel format; 0 for an unknown one.
size_t EncodedLevelSize(int pixelFormat, int width, int height);
/// Writes EncodedLevelSize bytes: raw copies, the block formats store each
/// 4x4 block (clamped at the edges) as its mean colour.
void EncodeLevel(int pixelFormat, const RgbaImage& level, uint8_t* out);
} // namespace ProceduralKit
