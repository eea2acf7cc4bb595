#pragma once
// Decoding one level of a block-compressed texture in software for a GPU
// that lacks its format, shared by both OpenGL ES devices. The decoder
// writes whole blocks, so the rows it gives are wider than small levels;
// the caller uploads with that row length (ES 3) or repacks (ES 2).

#include "Runtime/image/formats/TextureFormat.h"

#include <cstdint>
#include <vector>

/// Decodes the level (its GetImageSize bytes at source) to RGBA8 in pixels,
/// rows of rowPixels pixels, bottom row first. False, reported, when the
/// format has no software decoder or the data is short; nothing is then to
/// be uploaded.
bool DecodeTextureLevel(TextureFormat format, int width, int height, const uint8_t* source,
                        std::vector<uint8_t>& pixels, int& rowPixels);
