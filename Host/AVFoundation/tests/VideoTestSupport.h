#pragma once
// The video stand-in's tests share one clip made at start: ten frames at
// ten frames a second (one second), 64 x 48, cycling red, green, blue,
// white and black; and a check of a BGRA pixel against a colour.

#include "Host/AVFoundation/tests/TestVideoWriter.h"

#include <cstdint>
#include <string>

namespace HostAVFoundationTests
{
/// The clip's path in the test folder, written on the first call (the test
/// fails when it cannot be written).
const std::string& TenFrameClip();
const TestVideo& TenFrameClipDescription();
std::string FileURL(const std::string& path);

/// Whether the BGRA pixel is within the encoder's loss of the colour.
bool LooksLike(const uint8_t* bgra, RGB colour);
} // namespace HostAVFoundationTests
