#pragma once
// Stills of recorded frames: box scaling of RGBA frames and the PNG that a
// stopped recording leaves beside its video.

#include <cstdint>
#include <string>
#include <vector>

namespace HostReelcast
{
/// The frame (width x height RGBA) scaled to toWidth x toHeight: each
/// pixel is the mean of the source pixels its box covers (at least one).
/// Row order is kept.
std::vector<uint8_t> BoxScale(const uint8_t* rgba, int width, int height, int toWidth, int toHeight);

/// Writes width x height RGBA, rows from the bottom, as an RGB PNG (top row
/// first, as images are stored). False with the reason.
bool WriteThumbnailPng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
} // namespace HostReelcast
