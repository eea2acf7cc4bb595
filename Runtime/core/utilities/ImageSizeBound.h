#pragma once
// The one check every PNG reader makes before it allocates an image's
// pixels: a header may state any size, so a size the file's bytes cannot
// hold is refused from the header alone.

#include <cstdint>
#include <limits>

/// The most bytes one byte of deflate data decodes to.
constexpr uint64_t kMaxDeflateExpansion = 1032;

/// Whether a PNG file of `fileBytes` bytes can hold a width x height image
/// of at least `bitsPerPixel` bits a pixel. Its image data inflates to a
/// filter byte and the packed pixels of every row (interlacing only adds
/// filter bytes), and the whole file is an upper bound on its deflate data.
/// Exact in 64 bits for any width and height a header can state.
constexpr bool PNGSizeFitsFileBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint64_t fileBytes)
{
    const uint64_t rowBytes = 1 + (uint64_t(width) * bitsPerPixel + 7) / 8;
    const uint64_t mostInflated = fileBytes > std::numeric_limits<uint64_t>::max() / kMaxDeflateExpansion
                                      ? std::numeric_limits<uint64_t>::max()
                                      : fileBytes * kMaxDeflateExpansion;
    return height <= mostInflated / rowBytes;
}
