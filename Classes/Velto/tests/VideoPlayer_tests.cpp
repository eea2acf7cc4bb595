// The video player over a clip encoded in the test: into a GL texture
// (through the texture cache and by upload) whose pixels follow the clip's
// frames, into a view, and the ready and end reports to the delegate.

#include "Classes/ShellVersionFlags.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/VideoPlayer.h"
#include "Classes/Velto/VideoPlayerView.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/AVFoundation/tests/VideoTestSupport.h"
#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/UIKit/RunLoop.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using HostAVFoundationTests::FileURL;
using HostAVFoundationTests::LooksLike;
using HostAVFoundationTests::RGB;
using HostAVFoundationTests::TenFrameClip;
using HostAVFoundationTests::TenFrameClipDescription;

namespace
{
struct RecordingDelegate : VideoPlayerDelegate
{
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

class VideoPlayerTest : public ShellTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}));
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        m_OldFlag = iOS50OrNewer;
        iOS50OrNewer = GetParam();
        DisplayConnection* main = DisplayManager::Initialize().mainDisplay();
        main->surface.context = HostOpenGLES::GLContext::Create(2);
        ASSERT_NE(main->surface.context, nullptr);
        HostOpenGLES::GLContext::SetCurrent(main->surface.context.get());
        ASSERT_FALSE(TenFrameClip().empty());
        player.delegate = &delegate;
    }
    void TearDown() override
    {
        player.unloadPlayer();
        glDeleteFramebuffers(1, &m_Framebuffer);
        iOS50OrNewer = m_OldFlag;
        ShellTest::TearDown();
    }

    static void Refresh(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }
    /// Refreshes until the delegate heard of readiness (the keys load on another thread).
    bool LoadAndWait(const std::string& url)
    {
        if (!player.loadVideo(url))
            return false;
        EXPECT_FALSE(player.playToTexture()) << "not before the player is ready";
        for (int i = 0; i < 500 && delegate.ready == 0; ++i)
        {
            Refresh();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return delegate.ready == 1;
    }
    /// The centre pixel of the texture as RGBA.
    std::vector<uint8_t> CentrePixel(GLuint texture)
    {
        if (m_Framebuffer == 0)
            glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        std::vector<uint8_t> rgba(4);
        glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return rgba;
    }
    /// The index of the clip's colour the pixel shows, or -1.
    static int ColourIndex(const std::vector<uint8_t>& rgba)
    {
        const uint8_t bgra[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
        const std::vector<RGB>& colours = TenFrameClipDescription().frameColours;
        for (int i = 0; i < 5; ++i)
            if (LooksLike(bgra, colours[i]))
                return i;
        return -1;
    }

    VideoPlayer player;
    RecordingDelegate delegate;
    bool m_OldFlag = false;
    GLuint m_Framebuffer = 0;
};

TEST_P(VideoPlayerTest, TheClipPlaysIntoATextureWhosePixelsFollowItsFrames)
{
    EXPECT_FALSE(player.playToTexture()) << "not before the player is ready";
    EXPECT_EQ(player.curFrameTexture(), 0u);
    ASSERT_TRUE(LoadAndWait(FileURL(TenFrameClip())));
    EXPECT_EQ(player.videoSize().width, 64.0f);
    EXPECT_EQ(player.videoSize().height, 48.0f);
    EXPECT_NEAR(player.durationSeconds(), 1.0f, 0.05f);

    ASSERT_TRUE(player.playToTexture());
    EXPECT_TRUE(player.isPlaying());
    std::vector<int> shown;
    int refreshes = 0;
    for (; refreshes < 90 && delegate.finished == 0; ++refreshes)
    {
        Refresh();
        const GLuint texture = player.curFrameTexture();
        if (texture == 0)
            continue;
        const int colour = ColourIndex(CentrePixel(texture));
        if (shown.empty() || shown.back() != colour)
            shown.push_back(colour);
    }
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_FALSE(player.isPlaying());
    // Each frame is shown once, in order (red, green, blue, white, black,
    // twice), but the first: the clock has passed it by the first draw, and
    // the frame shown is always the first one later than the clock.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4}));
    Refresh();
    EXPECT_EQ(player.curFrameTexture(), 0u) << "the end of the track clears the texture";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(VideoPlayerTest, TheSameClockTimeGivesTheSameTextureAndAJumpShowsOnlyTheFrameAfterIt)
{
    ASSERT_TRUE(LoadAndWait(FileURL(TenFrameClip())));
    ASSERT_TRUE(player.playToTexture());
    Refresh();
    const GLuint first = player.curFrameTexture();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(player.curFrameTexture(), first) << "no second decode at the same time";
    EXPECT_EQ(player.curFrameTexture(), first);

    // The clock runs on 0.55 s without anyone drawing: the frame after it (0.6 s) shows.
    Refresh(33);
    const GLuint jumped = player.curFrameTexture();
    ASSERT_NE(jumped, 0u);
    EXPECT_EQ(ColourIndex(CentrePixel(jumped)), 6 % 5);
}

TEST_P(VideoPlayerTest, PauseHoldsTheFrameAndResumeGoesOn)
{
    ASSERT_TRUE(LoadAndWait(FileURL(TenFrameClip())));
    ASSERT_TRUE(player.playToTexture());
    Refresh(4);
    player.pause();
    EXPECT_FALSE(player.isPlaying());
    const GLuint held = player.curFrameTexture();
    const int colour = ColourIndex(CentrePixel(held));
    Refresh(30);
    EXPECT_EQ(player.curFrameTexture(), held);
    EXPECT_EQ(ColourIndex(CentrePixel(held)), colour);
    player.resume();
    EXPECT_TRUE(player.isPlaying());
    Refresh(12);
    EXPECT_NE(ColourIndex(CentrePixel(player.curFrameTexture())), colour);
}

TEST_P(VideoPlayerTest, ALaterLoadReplacesTheItemAndNoTextureIsHandedOutBeforeItsFirstFrame)
{
    ASSERT_TRUE(player.loadVideo(FileURL(TenFrameClip())));
    ASSERT_TRUE(LoadAndWait(FileURL(TenFrameClip())));
    ASSERT_TRUE(player.playToTexture());
    EXPECT_EQ(player.curFrameTexture(), 0u) << "the clock has not moved: no frame yet";
    int frames = 0;
    for (int i = 0; i < 40; ++i)
    {
        Refresh();
        if (const GLuint texture = player.curFrameTexture())
        {
            EXPECT_NE(ColourIndex(CentrePixel(texture)), -1) << "refresh " << i;
            ++frames;
        }
    }
    EXPECT_GT(frames, 30);
    EXPECT_EQ(delegate.ready, 1);
}

INSTANTIATE_TEST_SUITE_P(TextureCacheAndUpload, VideoPlayerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TextureCache" : "Upload";
                         });

using VideoPlayerUploadTest = VideoPlayerTest;

TEST_P(VideoPlayerUploadTest, WithoutTheCacheTheTwoTexturesTakeTurns)
{
    ASSERT_TRUE(LoadAndWait(FileURL(TenFrameClip())));
    ASSERT_TRUE(player.playToTexture());
    std::vector<GLuint> names;
    for (int i = 0; i < 30; ++i)
    {
        Refresh();
        const GLuint texture = player.curFrameTexture();
        if (names.empty() || names.back() != texture)
            names.push_back(texture);
    }
    ASSERT_GE(names.size(), 4u);
    for (size_t i = 2; i < names.size(); ++i)
        EXPECT_EQ(names[i], names[i - 2]) << "frame " << i;
    EXPECT_NE(names[0], names[1]);
}

INSTANTIATE_TEST_SUITE_P(Upload, VideoPlayerUploadTest, ::testing::Values(false));

using VideoPlayerViewTest = VideoPlayerTest;

TEST_P(VideoPlayerViewTest, IntoAViewTheLayerShowsTheFramesAndNoTextureIsMade)
{
    ASSERT_TRUE(LoadAndWait(FileURL(TenFrameClip())));
    VideoPlayerView view(HostUIKit::Rect{{0, 0}, {64, 48}});
    ASSERT_TRUE(player.playToView(&view));
    EXPECT_EQ(view.player(), view.playerLayer().GetPlayer());
    EXPECT_EQ(player.curFrameTexture(), 0u);
    std::vector<int> colours;
    for (int i = 0; i < 40; ++i)
    {
        Refresh();
        HostAVFoundation::DecodedFrame frame;
        if (!view.playerLayer().CopyDisplayedFrame(frame))
            continue;
        const uint8_t* centre = &frame.bgra[(24 * 64 + 32) * 4];
        const int colour = ColourIndex({centre[2], centre[1], centre[0], centre[3]});
        if (colours.empty() || colours.back() != colour)
            colours.push_back(colour);
    }
    // 40 refreshes are 0.67 s: the frames of 0.0 to 0.6 s.
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
}

TEST_P(VideoPlayerViewTest, AFileThatCannotPlayIsReportedAndNeverBecomesReady)
{
    ConsoleCapture console;
    ASSERT_TRUE(player.loadVideo(FileURL(HostUIKitTests::TestFolder() + "/missing.mp4")));
    EXPECT_FALSE(player.loadVideo("no url"));
    for (int i = 0; i < 200 && console.text().empty(); ++i)
    {
        Refresh();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(console.text().rfind("[prepareAsset]Error: ", 0), 0u) << console.text();
    EXPECT_EQ(delegate.ready, 0);
    EXPECT_FALSE(player.playToTexture());
    EXPECT_FALSE(player.setAudioVolume(0.5f));
}

TEST_P(VideoPlayerViewTest, APlayerGoneBeforeItsKeysLoadedIsLeftAlone)
{
    {
        VideoPlayer shortLived;
        shortLived.delegate = &delegate;
        ASSERT_TRUE(shortLived.loadVideo(FileURL(TenFrameClip())));
    }
    for (int i = 0; i < 50; ++i)
    {
        Refresh();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(delegate.ready, 0);
}

INSTANTIATE_TEST_SUITE_P(View, VideoPlayerViewTest, ::testing::Values(false));
} // namespace
