#pragma once
// The checks image readers make before they allocate an image's pixels: a
// header may state any size, so a size the file's bytes cannot hold is
// refused from the header alone. One per file format.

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

/// The most pixels one byte of a JPEG file is taken to describe: every 8x8
/// block of the full-resolution component costs at least one bit of
/// Huffman-coded data (a DC code), so a whole image needs a byte per 512
/// pixels, headers not counted.
constexpr uint64_t kMaxJPEGPixelsPerFileByte = 8 * 64;

/// Whether a JPEG file of `fileBytes` bytes may claim a width x height
/// image. A file that ends early still decodes (its rest is filled), so a
/// header cannot be held to what its bytes decode to; it is held to what
/// the whole file could at the densest coding. A truncated picture keeps
/// well within that (photographs take a byte per 5 to 50 pixels), while a
/// claim of millions of pixels from a few hundred bytes is refused.
/// Arithmetic-coded files of near-uniform content can beat the bound and are
/// refused too: such files are rare, and without a bound any few bytes get
/// the largest texture.
constexpr bool JPEGSizeFitsFileBytes(uint32_t width, uint32_t height, uint64_t fileBytes)
{
    const uint64_t pixels = uint64_t(width) * height;
    return fileBytes >= std::numeric_limits<uint64_t>::max() / kMaxJPEGPixelsPerFileByte ||
           pixels <= fileBytes * kMaxJPEGPixelsPerFileByte;
}
