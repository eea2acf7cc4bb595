// The camera texture and its capture under the running player: the preset
// and frame-rate choices, the device list's names, the buffer and device
// texture sizes with and without non-power-of-two textures, the first frame
// that only sizes the texture and the flipped pattern after it, the copy's
// bounds, the readability rules, the texture-cache path, and pausing and
// stopping through the audio module's calls.

#include "Host/AVFoundation/CaptureFrame.h"
#include "Host/AVFoundation/CaptureSession.h"
#include "Host/Foundation/DeviceProfile.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/platform/ios/capture/MyAVController.h"
#include "Runtime/platform/ios/capture/WebCamDevices.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"
#include "Runtime/platform/ios/capture/tests/CaptureTestPlayer.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
/// An environment variable set for the scope (unset when value is null).
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied before the change, because the pointer from getenv may not
        // survive setenv or unsetenv.
        if (const char* old = std::getenv(name))
            m_Old = old, m_HadOld = true;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_HadOld)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::string m_Old;
    // Tells a variable that was unset from one set to an empty string, so that the destructor
    // restores the right one of the two.
    bool m_HadOld = false;
};

/// The system version of the device profile for the scope.
class ScopedSystemVersion
{
public:
    explicit ScopedSystemVersion(const char* version)
    {
        // Works on a copy of the whole profile, so only the version differs from what was set
        // before.
        HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
        profile.systemVersion = version;
        HostFoundation::SetDeviceProfile(profile);
    }
    // The earlier profile is not saved; the scope ends with the host's reset, so these scopes
    // should not be nested.
    ~ScopedSystemVersion() { HostFoundation::ResetDeviceProfile(); }
};

// Overrides the npot capability for the scope. The member initialiser reads the old value before
// the constructor body writes the new one, so nested scopes unwind correctly.
class ScopedNPOT
{
public:
    explicit ScopedNPOT(int npot) : m_Old(GetGraphicsCaps().npot) { GetGraphicsCaps().npot = npot; }
    ~ScopedNPOT() { GetGraphicsCaps().npot = m_Old; }

private:
    int m_Old;
};

// Builds a camera the way code-created objects are built, then sets the requests, which must be in
// place before the caller's Play. The requested height is not set here. The caller must end with
// DestroyObjectAndFree: the last test expects a count of zero video textures.
WebCamTexture* MakeCamera(int width, float fps, const char* device = "")
{
    WebCamTexture* camera = ProduceObject<WebCamTexture>();
    camera->Reset();
    camera->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    camera->SetRequestedWidth(width);
    camera->SetRequestedFPS(fps);
    camera->SetDeviceName(device);
    return camera;
}

// Packs the expected pixel with its first byte lowest, as a little-endian CPU reads four bytes
// from memory: bytes 1, 2, 3, 4 give 0x04030201. Each byte is widened before its shift, so a high
// last byte cannot overflow a signed int.
std::uint32_t PatternWord(int x, int yFromTop, int width, int height, std::uint64_t frame)
{
    std::uint8_t bgra[4];
    HostAVFoundation::CapturePatternPixel(x, yFromTop, width, height, frame, bgra);
    return static_cast<std::uint32_t>(bgra[0]) | static_cast<std::uint32_t>(bgra[1]) << 8 |
           static_cast<std::uint32_t>(bgra[2]) << 16 | static_cast<std::uint32_t>(bgra[3]) << 24;
}

TEST(VideoTextures, ThePresetIsTheNearestWidthTheSessionTakes)
{
    struct Row
    {
        int width;
        const char* refused;
        int frameWidth;
        int frameHeight;
    };
    // Width 1000 is 280 from 1280 but 360 from 640, so it takes 1280x720; 960 is 320 from both and
    // the smaller wins. With 1280x720 refused, 1000 drops to 640. In the last row every listed
    // preset is refused and 640x480 is still expected.
    const Row rows[] = {
        {0, nullptr, 192, 144},       {1000, nullptr, 1280, 720},   {960, nullptr, 640, 480},
        {0, "Low", 480, 360},         {1000, "1280x720", 640, 480}, {5000, nullptr, 1920, 1080},
        {1000, "Low,Medium,640x480,1280x720,1920x1080", 640, 480},
    };
    for (const Row& row : rows)
    {
        // Must be set before InitCapture, where the preset is chosen. A failed ASSERT leaves the
        // test early, and the destructor still restores the variable.
        ScopedEnvironment refused("VELTO_STANDIN_REFUSED_PRESETS", row.refused);
        MyAVController controller;
        ASSERT_TRUE(controller.InitCapture(0, row.width, 0, 30, true));
        EXPECT_EQ(controller.GetCaptureSession()->GetFrameWidth(), row.frameWidth) << row.width << " " << row.refused;
        EXPECT_EQ(controller.GetCaptureSession()->GetFrameHeight(), row.frameHeight) << row.width;
        controller.Stop();
    }
}

TEST(VideoTextures, TheFrameRateRangeNearestTheRequestRunsAtItsOwnLimits)
{
    struct Row
    {
        const char* systemVersion;
        int device;
        int fps;
        double period;
    };
    // The expected period is a limit of the chosen range, not the request: 90 is 60 away from 2-30
    // and 30 away from 2-60, so it runs at 60, while device 1 answers 45 with 1/30.
    const Row rows[] = {
        {"8.1", 0, 45, 1.0 / 60}, // 2-30 is 15 away, 2-60 holds 45
        {"8.1", 0, 30, 1.0 / 30}, // both hold 30: the first
        {"8.1", 0, 0, 1.0 / 30},  // both minimums are 2: the first
        {"8.1", 0, 90, 1.0 / 60}, {"8.1", 1, 45, 1.0 / 30},
        // Without the device's durations the output's minimum is 1/fps, 1/30 for none.
        {"6.0", 0, 45, 1.0 / 45}, {"6.0", 0, 0, 1.0 / 30},
    };
    for (const Row& row : rows)
    {
        ScopedSystemVersion version(row.systemVersion);
        MyAVController controller;
        ASSERT_TRUE(controller.InitCapture(row.device, 0, 0, row.fps, true));
        EXPECT_NEAR(controller.GetCaptureSession()->GetFramePeriod(), row.period, 1e-12)
            << row.systemVersion << " device " << row.device << " fps " << row.fps;
        EXPECT_EQ(controller.IsFrontFacing(), row.device == 1);
        controller.Stop();
    }
    MyAVController missing;
    // An index beyond the device list makes InitCapture fail.
    EXPECT_FALSE(missing.InitCapture(7, 0, 0, 30, true));
}

TEST(VideoTextures, CamerasOfOneNameGetAccumulatingSuffixes)
{
    ConsoleCapture console;
    std::vector<WebCamDeviceRecord> devices;
    {
        // The value counts the back cameras: 3 gives three of one name plus the front camera,
        // while 0 below leaves no camera at all.
        ScopedEnvironment cameras("VELTO_STANDIN_CAMERAS", "3");
        EnumerateWebCamDevices(devices);
        std::string names;
        for (const WebCamDeviceRecord& device : devices)
            names += device.name + ":" + std::to_string(device.flags) + "|";
        EXPECT_EQ(names, "Back Camera:0|Back Camera 1:0|Back Camera 1 2:0|Front Camera:1|");
        EXPECT_EQ(GetWebCamDeviceIndex("Back Camera 1 2"), 2);
        EXPECT_EQ(GetWebCamDeviceIndex(""), 0);
        EXPECT_EQ(GetWebCamDeviceIndex("Side Camera"), -1);
        // Only the unknown name reports; the two successful lookups before it add nothing to the
        // console.
        EXPECT_EQ(console.Count("Cannot find webcam device Side Camera."), 1) << console.Text();
    }
    {
        ScopedEnvironment none("VELTO_STANDIN_CAMERAS", "0");
        // The vector still holds the four records from above, so this also checks that enumeration
        // empties it.
        EnumerateWebCamDevices(devices);
        EXPECT_TRUE(devices.empty());
        EXPECT_EQ(GetWebCamDeviceIndex(""), -1);
        EXPECT_EQ(console.Count("No available webcams are found. Either there is no webcam connected, or they are "
                                "all in use by other applications (like Skype)."),
                  1);
        WebCamTexture* camera = MakeCamera(0, 0);
        EXPECT_EQ(GetWebCamDeviceName(*camera), "no camera available.");
        // No camera: nothing is created, yet the texture counts as playing and never updates.
        EXPECT_TRUE(camera->Play());
        EXPECT_TRUE(camera->IsPlaying());
        EXPECT_FALSE(camera->IsCreated());
        StepCaptureLoop(2);
        EXPECT_FALSE(camera->DidUpdateThisFrame());
        DestroyObjectAndFree(camera);
    }
}

TEST(VideoTextures, TheFirstFrameSizesTheTextureAndTheNextShowsTheFlippedPattern)
{
    struct Row
    {
        int npot;
        int width;
        int padded[2];
        int buffer[2];
        float uvScale[2];
    };
    // Without non-power-of-two support 640x480 is padded to 1024x512, and the UV scale is the used
    // part: 640/1024 = 0.625 and 480/512 = 0.9375. The buffer then has one spare column and row,
    // 641x481. With full support all the sizes agree and the scale is 1. Width 0 gives 192x144 in
    // 256x256, so 0.75 and 0.5625.
    const Row rows[] = {
        {kNPOTNone, 640, {1024, 512}, {641, 481}, {0.625f, 0.9375f}},
        {kNPOTFull, 640, {640, 480}, {640, 480}, {1.0f, 1.0f}},
        {kNPOTNone, 0, {256, 256}, {193, 145}, {0.75f, 0.5625f}},
    };
    for (const Row& row : rows)
    {
        // Set before the camera plays, because the first frame fixes the padded and buffer sizes.
        ScopedNPOT npot(row.npot);
        ConsoleCapture console;
        WebCamTexture* camera = MakeCamera(row.width, 30);
        camera->Play();
        StepCaptureLoop(1);
        ASSERT_NE(camera->GetImageData(), nullptr) << row.width;
        EXPECT_TRUE(camera->DidUpdateThisFrame());
        EXPECT_EQ(camera->GetPaddedWidth(), row.padded[0]);
        EXPECT_EQ(camera->GetPaddedHeight(), row.padded[1]);
        EXPECT_EQ(camera->GetBufferWidth(), row.buffer[0]);
        EXPECT_EQ(camera->GetBufferHeight(), row.buffer[1]);
        EXPECT_FLOAT_EQ(camera->GetUVScaleX(), row.uvScale[0]);
        EXPECT_FLOAT_EQ(camera->GetUVScaleY(), row.uvScale[1]);
        const int width = camera->GetDataWidth();
        const int height = camera->GetDataHeight();
        const int pitch = camera->GetBufferWidth();
        // This pointer is used again after the next step, so the test relies on the buffer staying
        // in place while the frame size does not change.
        const std::uint32_t* pixels = camera->GetImageData();
        int notFill = 0;
        // Covers the spare column and row too, so a pixel copied anywhere in the buffer would be
        // counted.
        for (int y = 0; y < camera->GetBufferHeight(); ++y)
            for (int x = 0; x < pitch; ++x)
                notFill += pixels[y * pitch + x] != 255u;
        EXPECT_EQ(notFill, 0) << "the first frame shows the fill only";

        StepCaptureLoop(1);
        EXPECT_TRUE(camera->DidUpdateThisFrame());
        // Frames count from 0: the first only sized the texture, so the first one whose pixels are
        // copied is number 1.
        const std::uint64_t frame = camera->GetController()->GetLastFrameNumber();
        EXPECT_EQ(frame, 1u);
        int wrong = 0;
        // Buffer rows run from the bottom and the pattern's from the top: with 480 rows, buffer
        // row 0 must match pattern row 479.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                wrong += pixels[y * pitch + x] != PatternWord(x, height - 1 - y, width, height, frame);
        EXPECT_EQ(wrong, 0) << "row 0 is the camera's bottom row";
        int edges = 0;
        // With width 640 and pitch 641, column 640 must equal column 639 in every buffer row, and
        // likewise the spare row must equal the one before it. Both loops include the corner. With
        // equal sizes neither loop runs.
        if (pitch > width)
            for (int y = 0; y < camera->GetBufferHeight(); ++y)
                edges += pixels[y * pitch + width] != pixels[y * pitch + width - 1];
        if (camera->GetBufferHeight() > height)
            for (int x = 0; x < pitch; ++x)
                edges += pixels[height * pitch + x] != pixels[(height - 1) * pitch + x];
        EXPECT_EQ(edges, 0) << "the spare column and row repeat the edge";
        // Three steps make 0.05 s, while the next frame at 30 a second is due only at about 0.067
        // s.
        StepCaptureLoop(1);
        EXPECT_FALSE(camera->DidUpdateThisFrame()) << "30 frames a second: nothing new on this step";
        DestroyObjectAndFree(camera);
        // The missing first letter lets the search match both "Error" and "error".
        EXPECT_EQ(console.Count("rror"), 0) << console.Text();
    }
}

TEST(VideoTextures, TheFlippedCopyStaysInsideTheBuffer)
{
    // Rows of 8 bytes more than the frame's pixels, into a buffer of 4 rows of 4
    // pixels with a guard word after it: each row its pitch, no more rows.
    const auto frame = HostAVFoundation::MakeCaptureFrame(4, 20, 5, 8);
    // Seventeen words: sixteen pixels and the guard at index 16, which a fifth row or an overlong
    // last row would overwrite.
    std::vector<std::uint32_t> buffer(4 * 4 + 1, 0xDEADBEEFu);
    MyAVController::CopyFlipped(*frame, buffer.data(), 4, 4);
    // The 20-row frame is cut to the buffer's four rows counted from its bottom: buffer row 0 is
    // frame row 19 and buffer row 3 is frame row 16.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(buffer[y * 4 + x], PatternWord(x, 19 - y, 4, 20, 5)) << x << "," << y;
    EXPECT_EQ(buffer[16], 0xDEADBEEFu);
    // A frame shorter than the buffer fills its own rows only.
    const auto small = HostAVFoundation::MakeCaptureFrame(2, 2, 0);
    std::vector<std::uint32_t> tall(4 * 4, 7u);
    MyAVController::CopyFlipped(*small, tall.data(), 4, 4);
    // Index 2 lies just right of the 2-pixel row and index 8 starts the first row above the frame;
    // both must keep their 7. The copy alone therefore does not repeat the edges.
    EXPECT_EQ(tall[2], 7u);
    EXPECT_EQ(tall[2 * 4], 7u);
    EXPECT_EQ(tall[0], PatternWord(0, 1, 2, 2, 0));
}

TEST(VideoTextures, ReadabilityChangesOnlyWhileStopped)
{
    ConsoleCapture console;
    WebCamTexture* camera = MakeCamera(0, 30);
    camera->Play();
    // A refused change must leave the old value in place as well as report, hence the check of
    // IsReadable after it.
    EXPECT_FALSE(camera->SetReadable(false));
    EXPECT_TRUE(camera->IsReadable());
    EXPECT_EQ(console.Count("Can't change readable state while already playing."), 1) << console.Text();
    camera->Stop();
    {
        // The camera is stopped by now, so this refusal has a different cause: system version 4.3
        // lacks the texture cache. The block ends the old version before the next calls, which
        // must succeed.
        ScopedSystemVersion old("4.3");
        EXPECT_FALSE(camera->SetReadable(false));
        EXPECT_EQ(console.Count("Can't change readable state because CVOpenGLESTextureCache is not supported."), 1);
        EXPECT_TRUE(camera->IsReadable());
    }
    EXPECT_TRUE(camera->SetReadable(false));
    EXPECT_FALSE(camera->IsReadable());
    EXPECT_TRUE(camera->SetReadable(true));
    DestroyObjectAndFree(camera);
}

TEST(VideoTextures, ANonReadableCameraWithoutACacheNeverGetsAPicture)
{
    // This player has no GL context: the cache cannot be made (the webcam
    // scene shows the cache's textures on Mesa).
    ConsoleCapture console;
    // The cache error goes to standard output and not to the console log, so it is captured
    // separately; the console check at the end still expects no error.
    testing::internal::CaptureStdout();
    WebCamTexture* camera = MakeCamera(0, 30);
    // Has to come before Play, since the change is refused while playing.
    ASSERT_TRUE(camera->SetReadable(false));
    camera->Play();
    StepCaptureLoop(2);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Error at CVOpenGLESTextureCacheCreate: -6661"), std::string::npos) << printed;
    EXPECT_EQ(camera->GetImageData(), nullptr);
    // The controller exists although the cache could not be made: the capture runs on without a
    // picture.
    ASSERT_NE(camera->GetController(), nullptr);
    EXPECT_EQ(camera->GetController()->GetCacheTexture(), nullptr);
    EXPECT_FALSE(camera->IsVideoVerticallyMirrored());
    EXPECT_EQ(camera->GetDataWidth(), 192) << "the frames still size the texture";
    DestroyObjectAndFree(camera);
    EXPECT_EQ(console.Count("rror"), 0) << console.Text();
}

TEST(VideoTextures, StopThenPlayMakesANewCaptureAndTheSizeWaitsForItsFirstFrame)
{
    WebCamTexture* camera = MakeCamera(640, 30);
    camera->Play();
    StepCaptureLoop(2);
    const MyAVController* first = camera->GetController();
    camera->Stop();
    EXPECT_EQ(camera->GetController(), nullptr);
    EXPECT_EQ(camera->GetImageData(), nullptr);
    // Width 0 selects the 192x144 preset, so the second capture differs in size from the first and
    // the moment of the change can be seen.
    camera->SetRequestedWidth(0);
    camera->Play();
    EXPECT_NE(camera->GetController(), nullptr);
    // Stop dropped the image but not the last known size, which stays 640 until a frame of the new
    // capture replaces it.
    EXPECT_EQ(camera->GetDataWidth(), 640) << "until the new capture's first frame";
    StepCaptureLoop(1);
    EXPECT_EQ(camera->GetDataWidth(), 192);
    EXPECT_NE(camera->GetImageData(), nullptr);
    (void)first;
    DestroyObjectAndFree(camera);
}

TEST(VideoTextures, TheAudioModulesCallsPauseAndStopEveryVideoTexture)
{
    IAudio* audio = GetIAudio();
    ASSERT_NE(audio, nullptr);
    WebCamTexture* playing = MakeCamera(0, 30);
    // Never played, so the stop call below also meets a texture that has no capture.
    WebCamTexture* idle = MakeCamera(0, 30);
    playing->Play();
    StepCaptureLoop(1);
    // Level loading pauses: the capture stays, frames stop.
    audio->PauseVideoTextures();
    EXPECT_FALSE(playing->IsPlaying());
    // The capture outlives the pause, which lets the next Play carry on with it.
    EXPECT_TRUE(playing->IsCreated());
    StepCaptureLoop(1);
    EXPECT_FALSE(playing->DidUpdateThisFrame()) << "a paused texture's flag is cleared too";
    playing->Play();
    StepCaptureLoop(2);
    EXPECT_TRUE(playing->IsPlaying());
    // Shut-down stops: the capture and its buffer go, the device texture's size stays.
    audio->StopVideoTextures();
    EXPECT_FALSE(playing->IsPlaying());
    EXPECT_FALSE(playing->IsCreated());
    EXPECT_EQ(playing->GetImageData(), nullptr);
    // The size comes from the earlier frames and outlasts the capture, unlike the image data.
    EXPECT_EQ(playing->GetDataWidth(), 192);
    EXPECT_FALSE(idle->IsPlaying());
    DestroyObjectAndFree(playing);
    DestroyObjectAndFree(idle);
    // The count takes in every video texture, so a camera that an earlier test in the same run
    // failed to destroy would show up here.
    EXPECT_EQ(BaseVideoTexture::CountVideoTextures(), 0);
}
} // namespace
