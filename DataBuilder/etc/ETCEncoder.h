#pragma once
// The data builder's ETC encoder: RGBA8 images into the 4x4 blocks of the
// engine's ETC RGB 4-bit format (ETC_RGB4), of the ETC2 RGB format
// (ETC2_RGB) and of the ETC2 RGBA 8-bit format (ETC2_RGBA8: an alpha block
// before each colour block). ETC_RGB4 blocks use the individual and
// differential modes only, with the second colour always inside its range,
// so each is the same picture read as ETC1 or ETC2; ETC2 colour blocks take
// whichever of those and the planar, T and H modes decodes nearest the
// texels. The search is exhaustive over what it tries and breaks ties in a
// fixed order, so the same texels always give the same bytes.

#include <cstdint>
#include <vector>

namespace ETCEncoder
{
/// One 4x4 block of RGBA8 texels, row by row (texel (x, y) at 4 * (4 * y + x)),
/// into the 8 bytes of its ETC1 colour block; alpha is ignored.
void EncodeColorBlock(const uint8_t texels[64], uint8_t out[8]);
/// The same into an ETC2 colour block, in the mode of least squared error
/// (the T and H modes tried only where the others miss by more than 2 a channel).
void EncodeETC2ColorBlock(const uint8_t texels[64], uint8_t out[8]);
/// The alpha of one block (as EncodeColorBlock takes it) into the 8 bytes of its alpha block.
void EncodeAlphaBlock(const uint8_t texels[64], uint8_t out[8]);

/// A width x height RGBA8 image (rows in the order stored, 4 bytes a texel)
/// into ETC_RGB4 blocks, block rows in the same order; a side that is not a multiple
/// of 4 fills its last blocks with the image's edge texels.
std::vector<uint8_t> EncodeETC1(const uint8_t* rgba, int width, int height);
/// The same into ETC2_RGB blocks.
std::vector<uint8_t> EncodeETC2RGB(const uint8_t* rgba, int width, int height);
/// The same into ETC2_RGBA8 blocks (16 bytes each: alpha, then colour).
std::vector<uint8_t> EncodeETC2RGBA8(const uint8_t* rgba, int width, int height);
} // namespace ETCEncoder
