#pragma once
// The image libraries' own decoders and a JPEG writer, as the oracle of the
// texture loaders: libpng's simplified reader and a plain libjpeg decode,
// each its own path through the library.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace texturetest
{
struct Decoded
{
    int width = 0;
    int height = 0;
    int channels = 0;
    /// Rows from the top, as the file stores them.
    std::vector<uint8_t> pixels;
};

/// RGBA rows from the top; an empty result when libpng refuses the bytes.
Decoded OraclePNG(const uint8_t* data, size_t size);
/// RGB rows from the top.
Decoded OracleJPEG(const std::vector<uint8_t>& bytes);
/// A JPEG of an asymmetric gradient with 1 (grey), 3 (RGB) or 4 (CMYK)
/// components; uniform makes every sample 128 instead, as small a file as
/// the library writes for the size.
std::vector<uint8_t> MakeJPEG(int width, int height, int components, int quality = 90, bool uniform = false,
                              bool fourComponentsAsYCCK = false);
} // namespace texturetest
