/*
 * Builds the shared test clip on first use and gives tests its path, a file URL and a tolerant
 * pixel comparison.
 */
#include "Host/AVFoundation/tests/VideoTestSupport.h"

#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace HostAVFoundationTests
{
const TestVideo& TenFrameClipDescription()
{
    static const TestVideo video = [] {
        TestVideo description;
        description.frameColours = CyclingColours(10);
        return description;
    }();
    return video;
}

const std::string& TenFrameClip()
{
    // Runs once per process, so a failed write is reported once and later calls still return the
    // path.
    static const std::string path = [] {
        const std::string clip = HostUIKitTests::TestFolder() + "/ten-frames.mp4";
        std::string error;
        EXPECT_TRUE(WriteTestVideo(clip, TenFrameClipDescription(), error)) << error;
        return clip;
    }();
    return path;
}

std::string FileURL(const std::string& path)
{
    return "file://" + path;
}

bool LooksLike(const uint8_t* bgra, RGB colour)
{
    constexpr int kTolerance = 40;
    // BGRA keeps red at index 2; against red 255, 215 passes and 214 fails.
    return std::abs(bgra[2] - colour.r) <= kTolerance && std::abs(bgra[1] - colour.g) <= kTolerance &&
           std::abs(bgra[0] - colour.b) <= kTolerance;
}
} // namespace HostAVFoundationTests
