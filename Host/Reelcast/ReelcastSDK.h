#pragma once
// The video-sharing SDK's stand-in: it records the presented frames into an
// MP4 in the sandbox's Library/Reelcast/Recordings/, shows its screens by
// pausing the frame loop until a scenario line dismisses them, draws the
// front pattern camera into the face-cam texture while its session runs,
// "uploads" the
// last recording into Library/Reelcast/Uploads/ over a few refreshes, and
// answers the "Reelcast" script object through the message sink. The
// client credentials stay in memory and are never logged. Main thread only.

#include "Host/Reelcast/RecordingWriter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace HostReelcast
{
/// Settings the stand-in keeps and reports but that change nothing it does.
struct ReelcastOptions
{
    int motionFactor = 1;
    bool lowMemoryDevice = false;
    bool disableSingleCoreDevices = false;
    int thumbnailWidth = 0;
    int thumbnailTextureId = 0;
    int thumbnailTextureWidth = 0;
    int thumbnailTextureHeight = 0;
    bool faceCamMonitorAudioLevels = false;
    bool faceCamAudioOnly = false;
    bool faceCamPreviewVisible = true;
    bool faceCamPreviewScaleRetina = false;
    int faceCamPreviewSideWidth = 0;
    int faceCamPreviewBorderWidth = 0;
    int faceCamPreviewX = 0;
    int faceCamPreviewY = 0;
    float faceCamPreviewBorderColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    /// 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    int faceCamPreviewOrigin = 0;
    int faceCamTextureId = 0;
    int faceCamTextureWidth = 0;
    int faceCamTextureHeight = 0;
};

class ReelcastSDK
{
public:
    ReelcastOptions options;

    static ReelcastSDK& Shared();
    /// A fresh SDK in place of the shared one; the hooks stay (tests).
    static void ResetForTests();

    using MessageSink = void (*)(const char* objectName, const char* methodName, const char* message);
    /// Where answers go; without a sink they are dropped.
    static void SetMessageSink(MessageSink sink);
    static MessageSink GetMessageSink();
    /// Pauses (true) or resumes the engine's frame loop while a screen shows.
    static void SetFrameLoopPauser(std::function<void(bool paused)> pauser);

    /// The frame being presented, as the shell hands it over.
    struct PresentedFrame
    {
        int width = 0;
        int height = 0;
        /// How many display refreshes it stays (the display link's interval).
        int refreshes = 1;
        /// Fills `rgba` (width x height x 4, rows from the bottom); false
        /// when the frame cannot be read.
        std::function<bool(uint8_t* rgba)> read;
        /// Replaces the bottom-left width x height texels of a script's
        /// texture (by GL name) with RGBA rows from the bottom; false on a
        /// GL error.
        std::function<bool(int textureId, int width, int height, const uint8_t* rgba)> writeTexture;
    };
    /// One presented frame: advances uploads, encodes the frame when a
    /// recording is due one (every refresh rate / target FPS refreshes
    /// counted while recording and not paused), and draws a still that
    /// TakeThumbnail asked for.
    void FramePresented(const PresentedFrame& frame);
    /// The next presented frame is scaled into the thumbnail target texture.
    void TakeThumbnail();
    bool IsThumbnailWanted() const { return m_ThumbnailWanted; }

    void Init(const std::string& clientId, const std::string& clientSecret, const std::string& redirectUri);
    bool IsInitialised() const { return m_Initialised; }
    /// `service reelcast unsupported`: the device cannot record.
    void SetSupported(bool supported) { m_Supported = supported; }
    bool IsSupported() const { return m_Supported; }

    void StartRecording();
    void StopRecording();
    void PauseRecording();
    void ResumeRecording();
    bool IsRecording() const { return m_Recording; }
    bool IsPaused() const { return m_Recording && m_Paused; }
    /// Adds the JSON object's entries to the tags of the recording's file.
    void SetMetadata(const std::string& json);
    void SetTargetFPS(int framesPerSecond);
    int TargetFPS() const { return m_TargetFPS; }
    /// The display's refresh rate, that the target FPS divides (60).
    void SetRefreshRate(int refreshesPerSecond);
    void SetMaxRecordingMinutes(int minutes) { m_MaxMinutes = minutes; }
    /// The file of the last finished recording; empty before one.
    const std::string& LastRecordingPath() const { return m_LastRecording; }
    /// Frames written into the last finished recording.
    int LastRecordingFrames() const { return m_LastRecordingFrames; }

    /// The SDK's own screens: the frame loop pauses until Dismiss.
    void ShowScreen(const std::string& which);
    bool IsScreenShown() const { return m_ScreenShown; }
    /// What the shown screen is ("the sharing screen for ..."); empty while none shows.
    const std::string& ShownScreen() const { return m_ShownScreen; }
    bool Dismiss(std::string& error);
    /// Copies the last recording into Uploads/ and answers over the next refreshes.
    bool Upload(std::string& error);

    void StartFaceCamSession();
    void StopFaceCamSession();
    bool IsFaceCamSessionRunning() const { return m_FaceCamRunning; }
    void RequestFaceCamPermission();
    /// A scenario's answer to the pending permission question.
    bool AnswerFaceCamPermission(bool granted, std::string& error);
    bool IsFaceCamPermissionGranted() const { return m_FaceCamGranted; }

    /// One scenario line (the words after "reelcast"); false with the reason.
    bool HandleScenarioLine(std::span<const std::string> words, std::string& error);

private:
    ReelcastSDK() = default;
    void Send(const char* method, const std::string& message = std::string());
    void RecordDueFrame(const PresentedFrame& frame);
    void RecordFrame(const PresentedFrame& frame);
    void DrawThumbnail(const PresentedFrame& frame);
    void WriteStoppedThumbnail();
    void DrawFaceCam(const PresentedFrame& frame);
    void FinishRecording();
    void AdvanceUpload();

    bool m_Initialised = false;
    bool m_Supported = true;
    std::string m_ClientId;
    std::string m_ClientSecret;
    std::string m_RedirectUri;

    bool m_Recording = false;
    bool m_Paused = false;
    int m_TargetFPS = 30;
    int m_RefreshRate = 60;
    int m_MaxMinutes = 0;
    /// Refreshes until the recording takes its next frame.
    int m_RefreshesToNextFrame = 0;
    int m_RecordingCount = 0;
    std::string m_RecordingPath;
    std::unique_ptr<RecordingWriter> m_Writer;
    bool m_WriterFailed = false;
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
    std::map<std::string, std::string> m_Tags;
    /// The last frame recorded, and whether it is this present's.
    RecordingWriter::Frame m_LastFrame;
    bool m_RecordedThisFrame = false;
    bool m_ThumbnailWanted = false;
    std::string m_LastRecording;
    int m_LastRecordingFrames = 0;

    bool m_ScreenShown = false;
    std::string m_ShownScreen;
    int m_UploadCount = 0;
    int m_UploadStep = -1;
    int m_UploadVideoId = 0;

    bool m_FaceCamRunning = false;
    /// Camera frames drawn into the face-cam texture since the session started.
    uint64_t m_FaceCamFrames = 0;
    bool m_FaceCamTextureFailed = false;
    bool m_FaceCamAsked = false;
    bool m_FaceCamGranted = false;
};

/// Registers the "reelcast" service with the scenario driver.
void RegisterReelcastScenarioService();
} // namespace HostReelcast
