// The video-sharing SDK through its entry points: a recording is a real MP4
// that ffprobe and ffmpeg read back (length, frame count, size, tags and
// pixels), the answers to "Reelcast" come in order, and the scenario lines
// drive its screens, uploads and face-cam permission.
#include "Host/Foundation/HostFoundation.h"
#include "Host/Reelcast/ReelcastSDK.h"
#include "Host/Reelcast/ThumbnailImage.h"
#include "Host/Reelcast/VideoEncoderLibrary.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Libraries/ReelcastEntryPoints.h"
#include "Libraries/tests/PluginTestSupport.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using HostReelcast::ReelcastSDK;

// Both lists live at file level because a plain function pointer, as RecordReelcast is passed, can
// carry no state. SetUp empties them for each test.
std::vector<std::string> g_ReelcastSent;
std::vector<bool> g_ReelcastPauses;

// Flattens one message to "object.method(message)", so that a test can compare names, payloads and
// order with a single list of strings.
void RecordReelcast(const char* objectName, const char* methodName, const char* message)
{
    g_ReelcastSent.push_back(std::string(objectName) + "." + methodName + "(" + message + ")");
}

constexpr int kWidth = 64;
constexpr int kHeight = 48;

/// The colour of refresh n's frame: each recorded frame differs from the next.
void RefreshColour(int refresh, uint8_t rgb[3])
{
    // Red climbs by 5 and green falls by 3 per refresh, both wrapping at 256, while blue stays
    // put. Refresh 10 gives (50, 225, 96); refresh 118 gives (78, 157, 96), since 590 % 256 is 78
    // and 354 % 256 is 98.
    rgb[0] = static_cast<uint8_t>((refresh * 5) % 256);
    rgb[1] = static_cast<uint8_t>(255 - (refresh * 3) % 256);
    rgb[2] = 96;
}

class ReelcastPluginTest : public ::testing::Test
{
protected:
    // Points the process-wide sandbox at this test's own folder, resets the SDK and then attaches
    // the recorders. The lists are emptied last, so that anything sent during setup is not counted
    // against the test.
    void SetUp() override
    {
        m_OldRoot = HostFoundation::GetSandboxRoot();
        HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
        ReelcastSDK::ResetForTests();
        ReelcastSDK::SetMessageSink(&RecordReelcast);
        ReelcastSDK::SetFrameLoopPauser([](bool paused) { g_ReelcastPauses.push_back(paused); });
        HostReelcast::RegisterReelcastScenarioService();
        g_ReelcastSent.clear();
        g_ReelcastPauses.clear();
    }
    // Undoes what SetUp changed outside the fixture. This has to happen here, because the pauser
    // and the sandbox path would otherwise outlive m_Temp and the test that set them.
    void TearDown() override
    {
        ReelcastSDK::ResetForTests();
        ReelcastSDK::SetMessageSink(nullptr);
        ReelcastSDK::SetFrameLoopPauser(nullptr);
        // One test points the encoder at a library that does not exist; setting the path again
        // keeps that from reaching the next test.
        HostReelcast::SetVideoEncoderLibraryPath(std::string());
        HostFoundation::SetSandboxRoot(m_OldRoot);
    }
    // Fires one scenario line as the words that follow the service name. False means the line was
    // refused, and error then holds the reason.
    static bool Line(std::vector<std::string> words, std::string& error)
    {
        return HostScenario::FireScenarioService("reelcast", words, error);
    }
    /// One presented refresh of a flat frame in refresh n's colour; stills
    /// go into m_Texture.
    void Present(int refresh)
    {
        ReelcastSDK::PresentedFrame frame;
        frame.width = kWidth;
        frame.height = kHeight;
        // The refresh number is captured by value, so the callback does not depend on Present's
        // parameter still being there when it is called.
        frame.read = [refresh](uint8_t* rgba) {
            uint8_t rgb[3];
            RefreshColour(refresh, rgb);
            for (int i = 0; i < kWidth * kHeight; ++i)
            {
                rgba[i * 4 + 0] = rgb[0];
                rgba[i * 4 + 1] = rgb[1];
                rgba[i * 4 + 2] = rgb[2];
                rgba[i * 4 + 3] = 255;
            }
            return true;
        };
        // Stands in for the texture upload: it notes the id and copies the pixels, so tests can
        // look at them after the call without holding on to the SDK's pointer. The cast widens the
        // product before it is multiplied out.
        frame.writeTexture = [this](int textureId, int width, int height, const uint8_t* rgba) {
            m_TextureId = textureId;
            m_Texture.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
            return true;
        };
        ReelcastSDK::Shared().FramePresented(frame);
    }
    std::string RecordingPath(int n) const
    {
        // Recordings are numbered from 1, so the first one in a fresh sandbox is recording-1.mp4.
        return (m_Temp / "sandbox/Library/Reelcast/Recordings") + "/recording-" + std::to_string(n) + ".mp4";
    }

    testsupport::TempFolder m_Temp;
    std::string m_OldRoot;
    int m_TextureId = 0;
    std::vector<uint8_t> m_Texture;
};

// Records through a pause and checks the result from three sides: the messages sent, ffprobe's
// view of the container, and ffmpeg's decoded pixels.
TEST_F(ReelcastPluginTest, RecordingWritesAnMP4OfTheUnpausedFramesWithItsTags)
{
    InitReelcast("client", "not-a-secret", "app://back");
    ReelcastStartRecording();
    ReelcastSetMetadata("{\"mountain\":\"Grey Peak\",\"time\":\"01:02.50\",\"attempt\":3}");
    // 120 refreshes, refreshes 40-69 paused: 90 recorded refreshes at every
    // second one give 45 frames.
    std::vector<int> recordedRefreshes;
    int recorded = 0;
    for (int refresh = 0; refresh < 120; ++refresh)
    {
        if (refresh == 40)
            ReelcastPauseRecording();
        if (refresh == 70)
            ReelcastResumeRecording();
        // Asked before the frame is presented, so the state is seen to change with the pause or
        // resume call itself and not with the next frame.
        EXPECT_EQ(ReelcastIsPaused(), refresh >= 40 && refresh < 70) << refresh;
        // Works out which refreshes the recorder should keep. The && skips the increment while
        // paused, so the even-odd count runs over unpaused refreshes alone. Refreshes 0 to 39 use
        // counts 0 to 39 and keep 20 frames; refresh 70 resumes at count 40, which is even, and 70
        // to 118 keep another 25.
        if (!ReelcastIsPaused() && recorded++ % 2 == 0)
            recordedRefreshes.push_back(refresh);
        Present(refresh);
    }
    EXPECT_TRUE(ReelcastIsRecording());
    // The file checks below need the recording to be stopped first; the still is announced after
    // the stop message.
    ReelcastStopRecording();
    EXPECT_FALSE(ReelcastIsRecording());
    ASSERT_EQ(recordedRefreshes.size(), 45u);
    const std::string path = RecordingPath(1);
    // Drops the four characters of ".mp4" and adds the new ending: recording-1.mp4 becomes
    // recording-1.png.
    const std::string still = path.substr(0, path.size() - 4) + ".png";
    // The whole list is compared, so a missing, repeated or misplaced message fails. Pausing,
    // resuming and setting metadata send nothing to the game.
    EXPECT_EQ(g_ReelcastSent, (std::vector<std::string>{
                                  "Reelcast.ReelcastReadyForRecording({ \"enabled\":1 })",
                                  "Reelcast.ReelcastRecordingStarted()", "Reelcast.ReelcastRecordingStopped()",
                                  "Reelcast.ReelcastThumbnailReadyAtFilePath({ \"thumbnailFilePath\":\"" + still +
                                      "\" })"}));
    // The still beside the video is the last recorded frame, as ffmpeg reads the PNG.
    const std::string stillPixels = CommandOutput(std::string(VELTO_FFMPEG_TOOL) + " -v error -i '" + still +
                                                  "' -f rawvideo -pix_fmt rgb24 -");
    // Raw rgb24 has no header, so the byte count proves the picture size: 64 x 48 x 3 is 9216. The
    // assertion also guards the indexing below.
    ASSERT_EQ(stillPixels.size(), static_cast<size_t>(kWidth * kHeight * 3));
    uint8_t last[3];
    // The last kept refresh is 118, not 119, because 119 falls on an odd count. PNG loses nothing,
    // so the colour is compared exactly.
    RefreshColour(recordedRefreshes.back(), last);
    EXPECT_EQ(static_cast<uint8_t>(stillPixels[0]), last[0]);
    EXPECT_EQ(static_cast<uint8_t>(stillPixels[1]), last[1]);
    EXPECT_EQ(static_cast<uint8_t>(stillPixels[2]), last[2]);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReelcastSDK::Shared().LastRecordingPath(), path);

    // The false argument makes the parser return a discarded value instead of throwing, so missing
    // or broken ffprobe output stops at the is_object assertion. With -count_frames ffprobe
    // decodes the stream and counts what it finds, rather than quoting the container's own figure.
    const nlohmann::json probe = nlohmann::json::parse(
        CommandOutput(std::string(VELTO_FFPROBE) +
                      " -v error -count_frames -select_streams v:0 -show_entries"
                      " stream=codec_name,width,height,nb_read_frames,avg_frame_rate:format=format_name,duration"
                      ":format_tags -of json '" + path + "'"),
        nullptr, false);
    ASSERT_TRUE(probe.is_object());
    const nlohmann::json& stream = probe["streams"][0];
    EXPECT_EQ(stream["codec_name"], "mpeg4");
    EXPECT_EQ(stream["width"], kWidth);
    EXPECT_EQ(stream["height"], kHeight);
    // ffprobe prints this count as text, hence the string "45" where width and height are numbers.
    EXPECT_EQ(stream["nb_read_frames"], "45");
    EXPECT_EQ(stream["avg_frame_rate"], "30/1");
    EXPECT_NE(probe["format"]["format_name"].get<std::string>().find("mp4"), std::string::npos);
    // 45 frames at 30 a second last 1.5 seconds; the margin is one frame's length.
    EXPECT_NEAR(std::stod(probe["format"]["duration"].get<std::string>()), 1.5, 1.0 / 30);
    const nlohmann::json& tags = probe["format"]["tags"];
    EXPECT_EQ(tags["mountain"], "Grey Peak");
    EXPECT_EQ(tags["time"], "01:02.50");
    // The metadata gave attempt as the number 3, but container tags are text, so it comes back as
    // "3".
    EXPECT_EQ(tags["attempt"], "3");

    // Every frame, decoded by ffmpeg, shows its refresh's colour.
    const std::string pixels = CommandOutput(std::string(VELTO_FFMPEG_TOOL) + " -v error -i '" + path +
                                             "' -f rawvideo -pix_fmt rgb24 -");
    // 45 frames of 9216 bytes make 414720. It is asserted because the loop below reads at offsets
    // that rely on it.
    ASSERT_EQ(pixels.size(), 45u * kWidth * kHeight * 3);
    for (size_t frame = 0; frame < recordedRefreshes.size(); ++frame)
    {
        uint8_t rgb[3];
        RefreshColour(recordedRefreshes[frame], rgb);
        double difference = 0.0;
        // Frames follow one another without padding, so frame 1 starts at byte 9216 and frame 2 at
        // 18432.
        const size_t start = frame * kWidth * kHeight * 3;
        // Sums the distance from the expected colour over all bytes, with i % 3 picking the
        // channel. The inner cast matters because char may be signed: a byte of 200 would
        // otherwise count as -56.
        for (size_t i = 0; i < static_cast<size_t>(kWidth * kHeight * 3); ++i)
            difference += std::abs(static_cast<int>(static_cast<uint8_t>(pixels[start + i])) - rgb[i % 3]);
        // The video codec is lossy, so the mean error per byte is bounded instead of asking for
        // equal pixels.
        EXPECT_LE(difference / (kWidth * kHeight * 3), 6.0) << "frame " << frame;
    }
}

TEST_F(ReelcastPluginTest, TheVideoAndItsStillKeepTheFramesTopUp)
{
    // Read-back rows run from the bottom: the first half of the buffer is
    // the picture's lower half.
    InitReelcast("client", "secret", "");
    // At 60 each refresh becomes a frame, while the default rate keeps every second one.
    ReelcastSetTargetFPS(60);
    ReelcastStartRecording();
    for (int refresh = 0; refresh < 3; ++refresh)
    {
        ReelcastSDK::PresentedFrame frame;
        frame.width = kWidth;
        frame.height = kHeight;
        frame.read = [](uint8_t* rgba) {
            for (int i = 0; i < kWidth * kHeight; ++i)
            {
                // The buffer holds 3072 pixels, so indices below 1536 are its first 24 rows. Those
                // are painted blue, and the rest red.
                const bool lower = i < kWidth * kHeight / 2;
                const uint8_t texel[4] = {static_cast<uint8_t>(lower ? 0 : 230), 20, static_cast<uint8_t>(lower ? 230 : 0),
                                          255};
                std::copy(texel, texel + 4, rgba + i * 4);
            }
            return true;
        };
        ReelcastSDK::Shared().FramePresented(frame);
    }
    ReelcastStopRecording();
    const std::string video = RecordingPath(1);
    const std::string still = video.substr(0, video.size() - 4) + ".png";
    for (const std::string& path : {video, still})
    {
        // Taking a single frame lets the same check serve the video and the still, as both then
        // come out as one 9216-byte picture.
        const std::string pixels =
            CommandOutput(std::string(VELTO_FFMPEG_TOOL) + " -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight * 3)) << path;
        // Reads the red channel in the middle column of a row. For row 2 that is byte (2 * 64 +
        // 32) * 3 = 480.
        const auto at = [&](int row) { return static_cast<uint8_t>(pixels[(row * kWidth + kWidth / 2) * 3]); };
        // Red is 230 in the upper half and 0 in the lower. The bounds of 200 and 30 allow for
        // coding loss, and the rows lie far from the colour edge in the middle. A flipped picture
        // fails both checks.
        EXPECT_GT(at(2), 200) << path << ": the top row is the upper half's red";
        EXPECT_LT(at(kHeight - 3), 30) << path << ": the bottom row is the lower half's blue";
    }
}

// Repeated start and stop calls must not open a second recording, and an empty recording must not
// replace the last good one.
TEST_F(ReelcastPluginTest, RecordingsAreNumberedAndARecordingWithoutFramesWritesNothing)
{
    testsupport::LogCapture log;
    InitReelcast("client", "secret", "");
    ReelcastSetTargetFPS(60);
    ReelcastStartRecording();
    // A start during a recording changes nothing: the twelve refreshes below still end up in one
    // file with twelve frames.
    ReelcastStartRecording();
    for (int refresh = 0; refresh < 12; ++refresh)
        Present(refresh);
    ReelcastStopRecording();
    ReelcastStopRecording();
    EXPECT_EQ(ReelcastSDK::Shared().LastRecordingFrames(), 12);
    EXPECT_TRUE(std::filesystem::exists(RecordingPath(1)));

    // No refresh is presented between these two calls, so the recording has no frame. No second
    // file appears, the log says why, and the last path still names the first recording.
    ReelcastStartRecording();
    ReelcastStopRecording();
    EXPECT_FALSE(std::filesystem::exists(RecordingPath(2)));
    EXPECT_TRUE(log.Contains("before any frame was recorded"));
    EXPECT_EQ(ReelcastSDK::Shared().LastRecordingPath(), RecordingPath(1));
    // The secret is kept, never written out.
    EXPECT_FALSE(log.Contains("secret"));
}

// Covers two ways recording can be unavailable. An unsupported device answers enabled 0 and never
// starts; a missing encoder library is reported in the log and leaves no file.
TEST_F(ReelcastPluginTest, WithoutSupportOrEncoderNothingIsRecorded)
{
    {
        std::string error;
        // The line has to come before InitReelcast, because the ready message sent to the game
        // already carries the answer.
        ASSERT_TRUE(Line({"unsupported"}, error)) << error;
        InitReelcast("client", "secret", "");
        ReelcastStartRecording();
        EXPECT_FALSE(ReelcastIsRecording());
        EXPECT_FALSE(ReelcastIsSupported());
        EXPECT_EQ(g_ReelcastSent, (std::vector<std::string>{"Reelcast.ReelcastReadyForRecording({ \"enabled\":0 })"}));
    }
    // Clears the unsupported state left by the first half, so that the second half gets as far as
    // loading the encoder.
    ReelcastSDK::ResetForTests();
    // Nothing creates this folder inside the temporary one, so loading fails on any machine.
    HostReelcast::SetVideoEncoderLibraryPath((m_Temp / "nowhere/libvelto_video_encoder.so"));
    testsupport::LogCapture log;
    InitReelcast("client", "secret", "");
    ReelcastStartRecording();
    for (int refresh = 0; refresh < 10; ++refresh)
        Present(refresh);
    ReelcastStopRecording();
    // Counts the matching entries, each true adding 1, because a plain search could not tell one
    // report from ten. The failure must be logged once, not again with each of the ten refreshes.
    size_t reports = 0;
    for (const testsupport::LoggedEntry& entry : log.Entries())
        reports += entry.message.find("cannot start") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    EXPECT_TRUE(log.Contains(" cannot be loaded: "));
    EXPECT_FALSE(std::filesystem::exists(RecordingPath(1)));
    EXPECT_TRUE(ReelcastSDK::Shared().LastRecordingPath().empty());
}

TEST_F(ReelcastPluginTest, AThumbnailDrawsTheNextFrameIntoTheTargetTexture)
{
    testsupport::LogCapture log;
    InitReelcast("client", "secret", "");
    // Drops the ready message sent by InitReelcast, so the emptiness check below is about the
    // thumbnail alone.
    g_ReelcastSent.clear();
    ReelcastTakeThumbnail();
    Present(1);
    EXPECT_TRUE(log.Contains("a thumbnail needs a target texture"));
    EXPECT_TRUE(g_ReelcastSent.empty());

    ReelcastSetThumbnailTargetTextureId(5);
    ReelcastSetThumbnailTargetTextureWidth(8);
    ReelcastSetThumbnailTargetTextureHeight(6);
    // One request is answered by one frame. Of the two refreshes that follow, 7 is drawn and 8 is
    // not, which both the single message and the colour show.
    ReelcastTakeThumbnail();
    Present(7);
    Present(8);
    EXPECT_EQ(g_ReelcastSent, (std::vector<std::string>{
                                  "Reelcast.ReelcastThumbnailReadyAtTextureId({ \"textureId\":5,\"portrait\":0 })"}));
    EXPECT_EQ(m_TextureId, 5);
    ASSERT_EQ(m_Texture.size(), 8u * 6 * 4);
    uint8_t rgb[3];
    RefreshColour(7, rgb);
    // Shrinking a flat 64 x 48 frame to 8 x 6 averages equal pixels, so the colour survives
    // exactly: refresh 7 gives (35, 234, 96) with full alpha.
    EXPECT_EQ(std::vector<uint8_t>(m_Texture.begin(), m_Texture.begin() + 4),
              (std::vector<uint8_t>{rgb[0], rgb[1], rgb[2], 255}));
}

TEST_F(ReelcastPluginTest, TheFaceCamDrawsTheFrontCamerasBarsIntoItsTexture)
{
    InitReelcast("client", "secret", "");
    ReelcastFaceCamSetTargetTextureId(9);
    ReelcastFaceCamSetTargetTextureWidth(32);
    ReelcastFaceCamSetTargetTextureHeight(24);
    Present(0);
    // The fixture starts m_TextureId at 0 and writeTexture overwrites it, so 0 here means that
    // nothing was drawn.
    EXPECT_EQ(m_TextureId, 0) << "no session, no drawing";
    ReelcastFaceCamStartSession();
    Present(1);
    Present(2);
    ASSERT_EQ(m_TextureId, 9);
    ASSERT_EQ(m_Texture.size(), 32u * 24 * 4);
    // Eight vertical bars above the 16-row number stripe at the bottom: bar
    // b is red for bit 2, green for bit 1, blue for bit 0. Texture rows
    // count from the bottom, so the bars are in the top 8 rows.
    for (int row = 16; row < 24; ++row)
        for (int x = 0; x < 32; ++x)
        {
            // Each bar is 32 / 8 = 4 texels wide. Column 13 lies in bar 13 * 8 / 32 = 3, binary
            // 011, so it must be green and blue without red.
            const int bar = x * 8 / 32;
            const uint8_t* texel = &m_Texture[(static_cast<size_t>(row) * 32 + x) * 4];
            ASSERT_EQ(texel[0], (bar & 4) ? 255 : 0) << row << "," << x;
            ASSERT_EQ(texel[1], (bar & 2) ? 255 : 0) << row << "," << x;
            ASSERT_EQ(texel[2], (bar & 1) ? 255 : 0) << row << "," << x;
            ASSERT_EQ(texel[3], 255);
        }
    // The stripe writes the second camera frame's number, 1: only the last
    // of sixteen cells is white.
    EXPECT_EQ(m_Texture[(0 * 32 + 31) * 4], 255);
    // Sixteen cells across 32 texels are two texels wide. Column 31 is in the last cell and column
    // 29 in the one before it, so this pair shows the lowest bit set and its neighbour clear.
    EXPECT_EQ(m_Texture[(0 * 32 + 29) * 4], 0);
    ReelcastFaceCamSetAudioOnly(true);
    // Put back to 0 because the earlier drawing left 9 there, and a picture drawn now would
    // otherwise go unnoticed.
    m_TextureId = 0;
    Present(3);
    EXPECT_EQ(m_TextureId, 0) << "audio only draws no picture";
}

TEST_F(ReelcastPluginTest, BoxScalingAveragesEachCoveredBox)
{
    // 4x2 to 2x1: each result pixel is the mean of a 2x2 box.
    const std::vector<uint8_t> frame = {
        0, 0, 0, 0,   10, 20, 30, 40,   100, 100, 100, 100,   200, 200, 200, 200,
        2, 4, 6, 8,   12, 24, 36, 48,   101, 101, 101, 101,   203, 203, 203, 203,
    };
    // The left result's first channel is (0 + 10 + 2 + 12) / 4 = 6, and the right result is (100 +
    // 200 + 101 + 203) / 4 = 151 in all channels. Alpha is averaged like the colours.
    EXPECT_EQ(HostReelcast::BoxScale(frame.data(), 4, 2, 2, 1),
              (std::vector<uint8_t>{6, 12, 18, 24, 151, 151, 151, 151}));
    // Upscaling repeats pixels.
    EXPECT_EQ(HostReelcast::BoxScale(frame.data(), 4, 2, 8, 2)[4], 0);
}

// Walks the scenario lines from refusal to success. The order matters: a line is first refused
// while there is nothing for it to answer, and accepted once the game has made the matching call.
TEST_F(ReelcastPluginTest, ScreensPauseTheLoopUntilDismissedAndUploadsAnswerOverRefreshes)
{
    std::string error;
    InitReelcast("client", "secret", "");
    g_ReelcastSent.clear();
    EXPECT_FALSE(Line({"dismiss"}, error));
    EXPECT_EQ(error, "no Reelcast screen is shown");
    EXPECT_FALSE(Line({"upload"}, error));
    EXPECT_EQ(error, "there is no recording to upload");
    // The wording is valid, but no permission has been asked for yet. The next line fails for
    // another reason, a word that is neither granted nor denied, and gets the usage text.
    EXPECT_FALSE(Line({"facecam-permission", "granted"}, error));
    EXPECT_FALSE(Line({"facecam-permission", "maybe"}, error));
    EXPECT_EQ(error, "usage: service reelcast facecam-permission granted|denied");
    EXPECT_FALSE(Line({"fly"}, error));

    ReelcastStartRecording();
    for (int refresh = 0; refresh < 4; ++refresh)
        Present(refresh);
    // Four refreshes at the default rate have kept two frames, 0 and 2. The six refreshes behind
    // the screen add none, so the count checked after the stop is still 2.
    ReelcastShowSharingModal();
    // Frames behind the SDK's screen are not recorded.
    for (int refresh = 4; refresh < 10; ++refresh)
        Present(refresh);
    ASSERT_TRUE(Line({"dismiss"}, error)) << error;
    ReelcastStopRecording();
    EXPECT_EQ(ReelcastSDK::Shared().LastRecordingFrames(), 2);
    // True came from showing the screen and false from dismissing it. Starting and stopping the
    // recording leave the frame loop alone.
    EXPECT_EQ(g_ReelcastPauses, (std::vector<bool>{true, false}));

    g_ReelcastSent.clear();
    // The line that was refused at the top now succeeds, as there is a finished recording. A
    // second one is refused until the first upload has run its course.
    ASSERT_TRUE(Line({"upload"}, error)) << error;
    EXPECT_FALSE(Line({"upload"}, error));
    EXPECT_EQ(error, "an upload is already under way");
    // Uploads move on as refreshes are presented, not by the clock. Eight are enough for the
    // start, the four quarter steps and the completion.
    for (int refresh = 0; refresh < 8; ++refresh)
        Present(refresh);
    EXPECT_EQ(g_ReelcastSent, (std::vector<std::string>{
                                  "Reelcast.ReelcastUploadDidStart({ \"videoId\":1 })",
                                  "Reelcast.ReelcastUploadDidProgress({ \"videoId\":1,\"progress\":0.250000 })",
                                  "Reelcast.ReelcastUploadDidProgress({ \"videoId\":1,\"progress\":0.500000 })",
                                  "Reelcast.ReelcastUploadDidProgress({ \"videoId\":1,\"progress\":0.750000 })",
                                  "Reelcast.ReelcastUploadDidProgress({ \"videoId\":1,\"progress\":1.000000 })",
                                  "Reelcast.ReelcastUploadDidComplete({ \"videoId\":1 })",
                              }));
    // Reads in binary mode, so the comparison covers the exact bytes of the files.
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    // The uploaded file is a byte-for-byte copy, named after the videoId in the messages.
    EXPECT_EQ(bytes(m_Temp / "sandbox/Library/Reelcast/Uploads/video-1.mp4"), bytes(RecordingPath(1)));

    g_ReelcastSent.clear();
    // The request has to be open before the granted line; without it the same line was refused
    // above.
    ReelcastFaceCamRequestRecordingPermission();
    ASSERT_TRUE(Line({"facecam-permission", "granted"}, error)) << error;
    EXPECT_TRUE(ReelcastFaceCamIsRecordingPermissionGranted());
    ReelcastFaceCamStartSession();
    EXPECT_TRUE(ReelcastFaceCamIsSessionRunning());
    ReelcastFaceCamStopSession();
    EXPECT_EQ(g_ReelcastSent, (std::vector<std::string>{"Reelcast.ReelcastFaceCamRecordingPermission({ \"granted\":1 })",
                                                          "Reelcast.ReelcastFaceCamSessionStarted()",
                                                          "Reelcast.ReelcastFaceCamSessionStopped()"}));
}
} // namespace
