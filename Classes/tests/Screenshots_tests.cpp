// Screenshots a script asks for, end to end: the player headless over a Data
// folder whose one script requests them at fixed frames. Each file is read
// back with libpng and held against the frame the shell read back from GL at
// exit (the -screenshot file): the same size and pixels at factor 1, the
// pixels interleaved at larger factors, and an image that would not fit in
// memory made smaller with a warning.

#include "Classes/tests/CaptureImages.h"
#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

struct DecodedPNG : ShellTests::CaptureImage
{
    /// The colour type in the file's header (2 is RGB without alpha).
    int colorType = -1;
};

bool DecodeScreenshot(const std::string& path, DecodedPNG& decoded)
{
    if (!ShellTests::ReadCaptureImage(path, decoded))
        return false;
    std::ifstream file(path, std::ios::binary);
    char header[26] = {};
    file.read(header, sizeof header);
    decoded.colorType = static_cast<unsigned char>(header[25]);
    return true;
}

class ScriptScreenshots : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const RunResult built =
            RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_SCREENSHOTS_FIXTURE) + " " + Quoted(DataFolder()));
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }

    static std::string DataFolder() { return HostUIKitTests::TestFolder() + "/screenshots/Data"; }
    static std::string Sandbox() { return HostUIKitTests::TestFolder() + "/screenshots-sandbox"; }
};

TEST_F(ScriptScreenshots, CapturesMatchTheFrameReadBackAtEveryFactorWithinTheMemoryBound)
{
    const std::string documents = Sandbox() + "/Documents";
    std::filesystem::remove_all(documents);
    const std::string lastFrame = HostUIKitTests::TestFolder() + "/screenshots-last.png";
    const RunResult run = RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(Sandbox()) + " " + Quoted(VELTO_PLAYER) +
                                     " -datafolder " + Quoted(DataFolder()) + " -headless -frames 14 -screenshot " +
                                     Quoted(lastFrame));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Failed to"), std::string::npos) << run.output;

    DecodedPNG frame;
    ASSERT_TRUE(ShellTests::ReadCaptureImage(lastFrame, frame));
    ASSERT_GT(frame.width, 0u);

    DecodedPNG single;
    ASSERT_TRUE(DecodeScreenshot(documents + "/single.png", single)) << run.output;
    EXPECT_EQ(single.colorType, 2) << "RGB, without alpha";
    ASSERT_EQ(single.width, frame.width);
    ASSERT_EQ(single.height, frame.height);
    int differing = 0;
    for (size_t i = 0; i < single.rgba.size(); i += 4)
        for (int channel = 0; channel < 3; ++channel)
            if (std::abs(single.rgba[i + channel] - frame.rgba[i + channel]) > 2)
                ++differing;
    EXPECT_EQ(differing, 0) << "the factor-1 capture is the frame read back";

    // Each 2 x 2 box of the factor-2 capture averages to the pixel of the single one.
    DecodedPNG twice;
    ASSERT_TRUE(DecodeScreenshot(documents + "/double.png", twice)) << run.output;
    ASSERT_EQ(twice.width, 2 * frame.width);
    ASSERT_EQ(twice.height, 2 * frame.height);
    int offBoxes = 0;
    for (uint32_t y = 0; y < single.height; ++y)
        for (uint32_t x = 0; x < single.width; ++x)
            offBoxes += ShellTests::OffBoxChannels(single, twice, x, y, 2);
    EXPECT_EQ(offBoxes, 0);

    // Two requests in one frame: one file, at the second path.
    DecodedPNG triple;
    ASSERT_TRUE(DecodeScreenshot(documents + "/triple.png", triple)) << run.output;
    EXPECT_EQ(triple.width, 3 * frame.width);
    EXPECT_EQ(triple.height, 3 * frame.height);
    EXPECT_FALSE(std::filesystem::exists(documents + "/dropped.png"));

    // Factor 16 would be 256 times the screen: the largest factor whose RGBA
    // image stays within 128 MB is taken instead, and the run says so.
    const unsigned long long bound = 128ull * 1024 * 1024;
    unsigned expectedFactor = 1;
    while (expectedFactor < 16 &&
           4ull * frame.width * frame.height * (expectedFactor + 1) * (expectedFactor + 1) <= bound)
        ++expectedFactor;
    ASSERT_LT(expectedFactor, 16u) << "the phone's screen makes factor 16 too large";
    DecodedPNG largest;
    ASSERT_TRUE(DecodeScreenshot(documents + "/largest.png", largest)) << run.output;
    EXPECT_EQ(largest.width, expectedFactor * frame.width);
    EXPECT_EQ(largest.height, expectedFactor * frame.height);
    EXPECT_NE(run.output.find("the factor is lowered to " + std::to_string(expectedFactor)), std::string::npos)
        << run.output;
    std::filesystem::remove_all(documents);
    std::filesystem::remove(lastFrame);
}

// -skipunread discards the draws of frames nothing reads: a script's capture
// still finds its frame drawn, byte for byte as in a run that draws every frame.
TEST_F(ScriptScreenshots, CapturesAreTheSameWhenUnreadFramesAreNotDrawn)
{
    const std::string documents = Sandbox() + "/Documents";
    std::vector<std::vector<uint8_t>> captures[2];
    const char* options[2] = {"", " -skipunread"};
    for (int run = 0; run < 2; ++run)
    {
        std::filesystem::remove_all(documents);
        const RunResult result = RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(Sandbox()) + " " + Quoted(VELTO_PLAYER) +
                                            " -datafolder " + Quoted(DataFolder()) + " -headless -frames 14" +
                                            options[run]);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("-skipunread:"), std::string::npos) << result.output;
        for (const char* name : {"single.png", "double.png", "triple.png"})
        {
            std::ifstream file(documents + "/" + name, std::ios::binary);
            ASSERT_TRUE(file) << name << "\n" << result.output;
            captures[run].emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    for (size_t i = 0; i < captures[0].size(); ++i)
        EXPECT_TRUE(captures[0][i] == captures[1][i]) << "capture " << i << " differs";
    std::filesystem::remove_all(documents);
}

} // namespace
