#pragma once
// PNG and JPEG bytes into a Texture2D: PNG as ARGB32, JPEG as RGB24, rows
// flipped to bottom-first. The texture is re-initialised only when its size
// or format differ, so one that matches keeps its settings and mip flag.

#include <cstddef>

class Texture2D;

/// Decoded images above this many pixels are refused before any memory is
/// taken: a tiny file can declare a huge image.
constexpr long long kMaxDecodedImagePixels = 4096LL * 4096LL;

/// Fills the texture from JPEG or PNG bytes, rebuilds its mips and uploads it
/// (off the main thread it is queued for the main thread's upload instead).
/// Bytes of neither format leave the 8x8 question-mark image in the texture
/// and return false, reported; no bytes leave it silently. markNonReadable drops the CPU copy after the upload.
/// Compression is not available on these devices and is ignored.
bool LoadImageIntoTexture(Texture2D& texture, const void* data, size_t size, int compression = 0,
                          bool markNonReadable = false);
/// The decoders alone; false (the texture untouched unless it was already
/// re-initialised) for bytes they do not take. They write the first mip
/// only; a texture they re-initialised holds undefined pixels after a
/// failure, and undefined further mips until they are rebuilt.
bool LoadJPGIntoTexture(Texture2D& texture, const void* data, size_t size);
bool LoadPNGIntoTexture(Texture2D& texture, const void* data, size_t size);
/// The 8x8 RGB24 question mark (red on white), bottom row first.
const unsigned char* GetErrorImageRGB24();
