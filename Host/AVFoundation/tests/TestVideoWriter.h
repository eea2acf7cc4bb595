#pragma once
// Writes short test videos from generated frames with FFmpeg's encoder:
// MPEG-4 part 2 in an MP4 container, one solid colour per frame, so a test
// can tell the frames apart by their pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace HostAVFoundationTests
{
struct RGB
{
    uint8_t r, g, b;
};

struct TestVideo
{
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    /// One frame per colour, in order.
    std::vector<RGB> frameColours;
};

/// The colours red, green, blue, white, black repeated to `count` frames.
std::vector<RGB> CyclingColours(int count);

/// False with the reason in `error` when the encoder or the file fails.
bool WriteTestVideo(const std::string& path, const TestVideo& video, std::string& error);
} // namespace HostAVFoundationTests
