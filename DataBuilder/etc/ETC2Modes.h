#pragma once
// The colour-block modes ETC2 adds to ETC1's, each fitted to one block:
// planar (three corner colours, a smooth gradient between them) and T and
// H (two colours and a distance: four paint colours a texel picks from,
// for blocks of two hues). Each returns its block as the 64-bit word,
// most significant byte first when stored, with the mode's selector bits
// set so that an ETC2 decoder reads it in that mode.

#include <cstdint>

namespace ETCEncoder
{
/// The block's texels as EncodeColorBlock takes them (RGBA8, row by row; alpha ignored).
uint64_t FitPlanar(const uint8_t texels[64]);
uint64_t FitT(const uint8_t texels[64]);
uint64_t FitH(const uint8_t texels[64]);
} // namespace ETCEncoder
