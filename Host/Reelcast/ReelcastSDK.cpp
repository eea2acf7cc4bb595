/*
 * Drives recording, thumbnails, a local upload and the face cam from one call per presented frame,
 * FramePresented, and reports progress as named messages with JSON text through the message sink.
 * The other methods mostly set state that the next presented frame acts on. Init comes first,
 * since recording, thumbnails, screens and the face cam ignore requests until then. One shared
 * instance holds the state, while the sink and the pauser live outside it and outlast a reset. No
 * lock guards any of this, so the calls belong on one thread; only encoding leaves it, through
 * RecordingWriter.
 */
#include "Host/Reelcast/ReelcastSDK.h"

#include "Host/AVFoundation/CaptureFrame.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/Reelcast/ThumbnailImage.h"
#include "Runtime/core/utilities/LogReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace HostReelcast
{
namespace
{
const char kReceiverObject[] = "Reelcast";
// The fraction each refresh of an upload adds: start, four steps, complete.
constexpr int kUploadSteps = 4;

ReelcastSDK::MessageSink g_Sink = nullptr;
std::function<void(bool)> g_Pauser;
std::unique_ptr<ReelcastSDK> g_Shared;

/// Library/Reelcast/<leaf>, created; empty when it cannot be.
std::string ReelcastFolder(const char* leaf)
{
    const std::string library = HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library);
    if (library.empty())
        return std::string();
    const std::filesystem::path folder = std::filesystem::path(library) / "Reelcast" / leaf;
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    return failed ? std::string() : folder.string();
}

// Strings are stored without their JSON quotes; other values keep their JSON spelling, so 3
// becomes "3" and true becomes "true".
std::string TagText(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}
} // namespace

ReelcastSDK& ReelcastSDK::Shared()
{
    if (!g_Shared)
        g_Shared.reset(new ReelcastSDK());
    return *g_Shared;
}

// Replaces the instance, which ends references taken earlier from Shared. The sink and the pauser
// stay set.
void ReelcastSDK::ResetForTests()
{
    g_Shared.reset(new ReelcastSDK());
}

void ReelcastSDK::SetMessageSink(MessageSink sink)
{
    g_Sink = sink;
}

ReelcastSDK::MessageSink ReelcastSDK::GetMessageSink()
{
    return g_Sink;
}

void ReelcastSDK::SetFrameLoopPauser(std::function<void(bool paused)> pauser)
{
    g_Pauser = std::move(pauser);
}

// Without a sink the message is dropped, not kept for later. The text pointer is good only during
// the call, so a sink that needs it longer must copy it.
void ReelcastSDK::Send(const char* method, const std::string& message)
{
    if (g_Sink != nullptr)
        g_Sink(kReceiverObject, method, message.c_str());
}

// Opens the gate the other methods check, then announces whether recording is supported.
// m_Initialised is set before the message, so a receiver may start recording from within it.
void ReelcastSDK::Init(const std::string& clientId, const std::string& clientSecret, const std::string& redirectUri)
{
    m_ClientId = clientId;
    m_ClientSecret = clientSecret;
    m_RedirectUri = redirectUri;
    m_Initialised = true;
    Send("ReelcastReadyForRecording", std::string("{ \"enabled\":") + (m_Supported ? "1" : "0") + " }");
}

void ReelcastSDK::SetTargetFPS(int framesPerSecond)
{
    // The rate is fixed for a recording under way: its frames are already timed.
    if (framesPerSecond > 0 && !m_Recording)
        m_TargetFPS = framesPerSecond;
}

void ReelcastSDK::SetRefreshRate(int refreshesPerSecond)
{
    if (refreshesPerSecond > 0)
        m_RefreshRate = refreshesPerSecond;
}

// Resets what belongs to one recording and gives it a new numbered path; with the count at 3 the
// file is recording-3.mp4. Ignored while a recording is under way. Tags are cleared here, so
// metadata for a recording must be set after this call.
void ReelcastSDK::StartRecording()
{
    if (!m_Initialised || !m_Supported || m_Recording)
        return;
    const std::string folder = ReelcastFolder("Recordings");
    if (folder.empty())
    {
        ErrorString("Reelcast: the recordings folder cannot be created");
        return;
    }
    ++m_RecordingCount;
    m_RecordingPath = folder + "/recording-" + std::to_string(m_RecordingCount) + ".mp4";
    m_Recording = true;
    m_Paused = false;
    m_RefreshesToNextFrame = 0;
    m_WriterFailed = false;
    m_Tags.clear();
    m_LastFrame.reset();
    // The file opens at the first frame, when its size is known.
    m_Writer.reset();
    Send("ReelcastRecordingStarted");
}

void ReelcastSDK::PauseRecording()
{
    if (m_Recording)
        m_Paused = true;
}

void ReelcastSDK::ResumeRecording()
{
    if (m_Recording)
        m_Paused = false;
}

void ReelcastSDK::StopRecording()
{
    if (!m_Recording)
        return;
    // Blocks until the queued frames are encoded and the file is closed. The stopped message
    // follows even when no file was written, and the thumbnail message comes after it.
    FinishRecording();
    Send("ReelcastRecordingStopped");
    WriteStoppedThumbnail();
}

void ReelcastSDK::WriteStoppedThumbnail()
{
    // Moving the frame out leaves m_LastFrame null, so its memory is released when this method
    // returns.
    RecordingWriter::Frame frame = std::move(m_LastFrame);
    // FinishRecording sets m_LastRecording only on success, so a mismatch means this recording
    // left no file and gets no still.
    if (!frame || m_LastRecording != m_RecordingPath)
        return;
    // The still is as wide as asked (256 by default), never wider than the frame.
    const int width = std::min(m_FrameWidth, options.thumbnailWidth > 0 ? options.thumbnailWidth : 256);
    // Keeps the frame's proportions: 1920 x 1080 at width 256 gives 1080 * 256 / 1920 = 144 rows.
    // The product is taken in 64 bits, and a very wide frame still gets one row.
    const int height = std::max(1, static_cast<int>(static_cast<int64_t>(m_FrameHeight) * width / m_FrameWidth));
    const std::vector<uint8_t> still = BoxScale(frame->data(), m_FrameWidth, m_FrameHeight, width, height);
    // Cuts the four characters of ".mp4", so the still sits beside the recording under the same
    // name.
    std::string path = m_RecordingPath.substr(0, m_RecordingPath.size() - 4) + ".png";
    std::string error;
    if (!WriteThumbnailPng(path, still.data(), width, height, error))
    {
        ErrorString("Reelcast: the recording's thumbnail cannot be written: " + error);
        // The message is still sent after a failure, with an empty path, so a script waiting for
        // it gets an answer.
        path.clear();
    }
    Send("ReelcastThumbnailReadyAtFilePath", "{ \"thumbnailFilePath\":" + nlohmann::json(path).dump() + " }");
}

void ReelcastSDK::TakeThumbnail()
{
    if (m_Initialised)
        m_ThumbnailWanted = true;
}

void ReelcastSDK::DrawThumbnail(const PresentedFrame& frame)
{
    // Cleared before the checks, so a request that fails is reported once and not retried on the
    // next frame.
    m_ThumbnailWanted = false;
    const int textureId = options.thumbnailTextureId;
    const int width = options.thumbnailTextureWidth;
    const int height = options.thumbnailTextureHeight;
    if (textureId <= 0 || width <= 0 || height <= 0 || !frame.writeTexture)
    {
        WarningString("Reelcast: a thumbnail needs a target texture and its size; none was taken");
        return;
    }
    // Reuses the pixels just recorded to save a second read-back. When the frame limit stopped the
    // recording on this same frame, m_LastFrame is already null and the frame is read again below.
    RecordingWriter::Frame source = m_RecordedThisFrame ? m_LastFrame : nullptr;
    if (!source)
    {
        auto pixels = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(frame.width) * frame.height * 4);
        if (!frame.read || !frame.read(pixels->data()))
        {
            ErrorString("Reelcast: the frame for a thumbnail cannot be read");
            return;
        }
        source = std::move(pixels);
    }
    const std::vector<uint8_t> still = BoxScale(source->data(), frame.width, frame.height, width, height);
    if (!frame.writeTexture(textureId, width, height, still.data()))
    {
        ErrorString("Reelcast: the thumbnail cannot be drawn into texture " + std::to_string(textureId));
        return;
    }
    Send("ReelcastThumbnailReadyAtTextureId", "{ \"textureId\":" + std::to_string(textureId) +
                                                  ",\"portrait\":" + (frame.height > frame.width ? "1" : "0") + " }");
}

// Closes the file and settles what counts as the last recording. It changes m_LastRecording only
// after a successful close, so after a failure Upload still offers the previous good one. A writer
// that failed to open was reported then, so it gets no second message here.
void ReelcastSDK::FinishRecording()
{
    m_Recording = false;
    m_Paused = false;
    if (!m_Writer)
    {
        if (!m_WriterFailed)
            WarningString("Reelcast: the recording stopped before any frame was recorded; no file was written");
        return;
    }
    VideoTags tags(m_Tags.begin(), m_Tags.end());
    // Read before the writer is released, as the count goes with it.
    const int frames = m_Writer->FramesQueued();
    std::string error;
    const bool written = m_Writer->Finish(tags, error);
    m_Writer.reset();
    if (!written)
    {
        ErrorString("Reelcast: the recording " + m_RecordingPath + " cannot be written: " + error);
        std::error_code ignored;
        // A file that could not be closed properly is removed; failing to remove it is not
        // reported.
        std::filesystem::remove(m_RecordingPath, ignored);
        return;
    }
    m_LastRecording = m_RecordingPath;
    m_LastRecordingFrames = frames;
    LogString("Reelcast: recording stopped, " + std::to_string(frames) + " frames in " + m_RecordingPath);
}

void ReelcastSDK::SetMetadata(const std::string& json)
{
    // Exceptions are turned off, so malformed text yields a discarded value that fails the object
    // test below.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object())
    {
        WarningString("Reelcast: metadata must be a JSON object; ignored");
        return;
    }
    // Merges into the tags already set: a repeated key takes the newer value and the other keys
    // stay.
    for (const auto& [key, value] : parsed.items())
        m_Tags[key] = TagText(value);
}

// The per-frame entry point, and its order matters: m_RecordedThisFrame is cleared before
// recording, and recording runs before the thumbnail so that its pixels can be shared. A thumbnail
// asked for while a screen is shown stays pending until the screen is dismissed. Uploads and the
// face cam go on meanwhile.
void ReelcastSDK::FramePresented(const PresentedFrame& frame)
{
    AdvanceUpload();
    m_RecordedThisFrame = false;
    RecordDueFrame(frame);
    if (m_ThumbnailWanted && !m_ScreenShown)
        DrawThumbnail(frame);
    if (m_FaceCamRunning)
        DrawFaceCam(frame);
}

void ReelcastSDK::DrawFaceCam(const PresentedFrame& frame)
{
    const int textureId = options.faceCamTextureId;
    const int width = options.faceCamTextureWidth;
    const int height = options.faceCamTextureHeight;
    if (textureId <= 0 || width <= 0 || height <= 0 || !frame.writeTexture || options.faceCamAudioOnly)
        return;
    // The front camera's pattern, its rows from the top turned to the
    // texture's rows from the bottom.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
        {
            uint8_t bgra[4];
            // Row 0 of the texture is the bottom one, so with a height of 4 it takes pattern row
            // 3. The pattern comes as BGRA, hence the swap of bytes 0 and 2 below.
            HostAVFoundation::CapturePatternPixel(x, height - 1 - row, width, height, m_FaceCamFrames, bgra);
            uint8_t* texel = &rgba[(static_cast<size_t>(row) * width + x) * 4];
            texel[0] = bgra[2];
            texel[1] = bgra[1];
            texel[2] = bgra[0];
            texel[3] = bgra[3];
        }
    // The frame count moves the pattern on, whether or not the texture write succeeds.
    ++m_FaceCamFrames;
    if (frame.writeTexture(textureId, width, height, rgba.data()))
        m_FaceCamTextureFailed = false;
    else if (!m_FaceCamTextureFailed)
    {
        // Once per failing texture, not every frame.
        m_FaceCamTextureFailed = true;
        ErrorString("Reelcast: the face cam cannot draw into texture " + std::to_string(textureId));
    }
}

void ReelcastSDK::RecordDueFrame(const PresentedFrame& frame)
{
    if (!m_Recording || m_Paused || m_ScreenShown)
        return;
    const int refreshes = frame.refreshes;
    // Refreshes per recorded frame, rounded to the nearest whole number and at least 1. At 60
    // refreshes and a target of 24 it is (60 + 12) / 24 = 3.
    const int stride = std::max(1, (m_RefreshRate + m_TargetFPS / 2) / m_TargetFPS);
    const bool due = m_RefreshesToNextFrame <= 0;
    if (due)
        m_RefreshesToNextFrame += stride;
    // Counts down by the refreshes this frame stood for, at least one. With a stride of 2 and
    // single refreshes the counter goes 0, 1, 0, so every second frame is recorded. A long frame
    // can take it below zero, and that debt brings the next recorded frame forward.
    m_RefreshesToNextFrame -= std::max(1, refreshes);
    if (!due)
        return;
    RecordFrame(frame);
    // The limit counts recorded frames, not clock time, so pauses do not use it up: 2 minutes at
    // 30 frames per second is 3600 frames.
    if (m_MaxMinutes > 0 && m_Writer && m_Writer->FramesQueued() >= m_MaxMinutes * 60 * m_TargetFPS)
        StopRecording();
}

// Opens the file on the first due frame, then reads each frame into a buffer of its own and queues
// it. A failed read skips that frame and keeps the recording going.
void ReelcastSDK::RecordFrame(const PresentedFrame& frame)
{
    const int width = frame.width;
    const int height = frame.height;
    if (m_WriterFailed)
        return;
    if (!m_Writer)
    {
        VideoEncoderSettings settings;
        settings.path = m_RecordingPath;
        settings.width = width;
        settings.height = height;
        settings.framesPerSecond = m_TargetFPS;
        std::string error;
        m_Writer = RecordingWriter::Open(settings, error);
        if (!m_Writer)
        {
            // One report per recording, not one per frame; a file the
            // encoder began is no recording.
            m_WriterFailed = true;
            ErrorString("Reelcast: the recording cannot start: " + error);
            std::error_code ignored;
            std::filesystem::remove(m_RecordingPath, ignored);
            return;
        }
        m_FrameWidth = width;
        m_FrameHeight = height;
    }
    // A resized surface keeps the recording's size: the frame is skipped.
    if (width != m_FrameWidth || height != m_FrameHeight)
        return;
    auto rgba = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width) * height * 4);
    if (!frame.read || !frame.read(rgba->data()))
        return;
    // The encoder's queue and m_LastFrame share this buffer, so its pixels must not change from
    // here on.
    m_LastFrame = rgba;
    m_RecordedThisFrame = true;
    // May block while the queue is full.
    m_Writer->AddFrame(std::move(rgba));
}

// One screen at a time: a second request is ignored until Dismiss. While a screen is shown,
// recording and thumbnails hold still.
void ReelcastSDK::ShowScreen(const std::string& which)
{
    if (!m_Initialised || m_ScreenShown)
        return;
    m_ScreenShown = true;
    m_ShownScreen = which;
    LogString("Reelcast: " + which + " shown");
    if (g_Pauser)
        g_Pauser(true);
}

bool ReelcastSDK::Dismiss(std::string& error)
{
    if (!m_ScreenShown)
    {
        error = "no Reelcast screen is shown";
        return false;
    }
    m_ScreenShown = false;
    m_ShownScreen.clear();
    // The loop runs again before the answer, so scripts see it on a live frame.
    if (g_Pauser)
        g_Pauser(false);
    Send("ReelcastHidden");
    return true;
}

// Copies the file at once but sends no message; the following presented frames report the upload.
// It fails without a finished recording or while another upload runs.
bool ReelcastSDK::Upload(std::string& error)
{
    if (m_LastRecording.empty())
    {
        error = "there is no recording to upload";
        return false;
    }
    if (m_UploadStep >= 0)
    {
        error = "an upload is already under way";
        return false;
    }
    const std::string folder = ReelcastFolder("Uploads");
    std::error_code failed;
    // Counted before the copy, so a failed attempt uses up its number and video ids can have gaps.
    ++m_UploadCount;
    if (!folder.empty())
        std::filesystem::copy_file(m_LastRecording, folder + "/video-" + std::to_string(m_UploadCount) + ".mp4",
                                   std::filesystem::copy_options::overwrite_existing, failed);
    if (folder.empty() || failed)
    {
        error = "the recording cannot be copied into the uploads folder";
        return false;
    }
    m_UploadVideoId = m_UploadCount;
    m_UploadStep = 0;
    return true;
}

// Sends one message per presented frame. Step 0 reports the start, steps 1 to 4 report 0.25, 0.5,
// 0.75 and 1, and step 5 reports completion and returns to -1, which lets Upload accept another.
void ReelcastSDK::AdvanceUpload()
{
    if (m_UploadStep < 0)
        return;
    const std::string id = std::to_string(m_UploadVideoId);
    if (m_UploadStep == 0)
        Send("ReelcastUploadDidStart", "{ \"videoId\":" + id + " }");
    else if (m_UploadStep <= kUploadSteps)
    {
        char progress[32];
        std::snprintf(progress, sizeof(progress), "%f", static_cast<double>(m_UploadStep) / kUploadSteps);
        Send("ReelcastUploadDidProgress", "{ \"videoId\":" + id + ",\"progress\":" + progress + " }");
    }
    else
    {
        Send("ReelcastUploadDidComplete", "{ \"videoId\":" + id + " }");
        m_UploadStep = -1;
        return;
    }
    ++m_UploadStep;
}

void ReelcastSDK::StartFaceCamSession()
{
    if (!m_Initialised || m_FaceCamRunning)
        return;
    m_FaceCamRunning = true;
    // Each session starts the pattern from its first frame.
    m_FaceCamFrames = 0;
    Send("ReelcastFaceCamSessionStarted");
}

void ReelcastSDK::StopFaceCamSession()
{
    if (!m_FaceCamRunning)
        return;
    m_FaceCamRunning = false;
    Send("ReelcastFaceCamSessionStopped");
}

void ReelcastSDK::RequestFaceCamPermission()
{
    if (m_Initialised)
        m_FaceCamAsked = true;
}

// Each request takes one answer: the pending flag is cleared here, so a second answer fails until
// permission is asked for again.
bool ReelcastSDK::AnswerFaceCamPermission(bool granted, std::string& error)
{
    if (!m_FaceCamAsked)
    {
        error = "no face-cam permission was asked for";
        return false;
    }
    m_FaceCamAsked = false;
    m_FaceCamGranted = granted;
    Send("ReelcastFaceCamRecordingPermission", std::string("{ \"granted\":") + (granted ? "1" : "0") + " }");
    return true;
}
} // namespace HostReelcast
