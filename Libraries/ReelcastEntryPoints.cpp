/*
 * Forwards the flat C calls of the script binding to the one shared ReelcastSDK. Entries reach it
 * through Reelcast(), which first makes sure that a message sink and a frame-loop pauser are
 * installed, so no particular entry has to come first for that. Actions and queries call the SDK's
 * methods, while most of the plain settings are written straight into its options through
 * ReelcastOptions(). Some queries have a fixed answer but still pass through Reelcast() for its
 * set-up.
 */
#include "Libraries/ReelcastEntryPoints.h"

#include "Host/Reelcast/ReelcastSDK.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/plugins/PluginMessageQueue.h"
#include "Runtime/player/loop/PlayerStartup.h"

#include <cstring>
#include <string>

namespace
{
// Building a std::string from a null pointer is undefined, so null becomes the empty text here.
std::string ReelcastText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

/// The SDK's screens pause the player; only their own pause is lifted, a
/// movie's or the application's stays.
void PauseForScreen(bool paused)
{
    // Remembers between the two calls whether the pause was made here. Running player: set to
    // true, paused, then resumed on closing. Player already paused by a movie: stays false, and
    // closing the screen changes nothing.
    static bool pausedThePlayer = false;
    if (paused)
    {
        pausedThePlayer = GetPlayerPause() == kPlayerRunning;
        if (pausedThePlayer)
            SetPlayerPause(kPlayerPaused);
        return;
    }
    // The state is checked again because something else may have changed it while the screen was
    // up; then it is left as it is.
    if (pausedThePlayer && GetPlayerPause() == kPlayerPaused)
        SetPlayerPause(kPlayerRunning);
    pausedThePlayer = false;
}

/// The SDK, its answers going to the scripts and its screens pausing the
/// player, unless a test chose a sink (and its own pauser) first.
HostReelcast::ReelcastSDK& Reelcast()
{
    // The sink alone decides: when one is present the pauser is not touched either, so whoever
    // sets a sink first must also set the pauser wanted with it.
    if (HostReelcast::ReelcastSDK::GetMessageSink() == nullptr)
    {
        HostReelcast::ReelcastSDK::SetMessageSink(&VeltoSendMessage);
        HostReelcast::ReelcastSDK::SetFrameLoopPauser(&PauseForScreen);
    }
    return HostReelcast::ReelcastSDK::Shared();
}

// The reference points into the shared SDK, so a setter's write takes effect on the stored options
// at once, without a call that could check the value.
HostReelcast::ReelcastOptions& ReelcastOptions()
{
    return Reelcast().options;
}
} // namespace

extern "C"
{
void InitReelcast(const char* clientId, const char* clientSecret, const char* redirectUri)
{
    Reelcast().Init(ReelcastText(clientId), ReelcastText(clientSecret), ReelcastText(redirectUri));
}

void ReelcastShow()
{
    Reelcast().ShowScreen("the video browser");
}

void ReelcastShowWithPath(const char* path)
{
    // A null path leaves the text ending after "at ", since it reads as empty.
    Reelcast().ShowScreen("the video browser at " + ReelcastText(path));
}

void ReelcastPlayVideoWithURL(const char* url)
{
    Reelcast().ShowScreen("the player for " + ReelcastText(url));
}

// The JSON is not looked at, so the screen's text is the same for any video.
void ReelcastPlayVideoWithDictionary(const char* json)
{
    (void)json;
    Reelcast().ShowScreen("the player for a video of the service");
}

char* ReelcastAccountAccessToken()
{
    // The stand-in signs no account in: there is never a token.
    Reelcast();
    // Null stands for no token, so there is nothing for the caller to free in this case.
    return nullptr;
}

void ReelcastShowSharingModal()
{
    // The screen offers the last recording, when there is one.
    HostReelcast::ReelcastSDK& sdk = Reelcast();
    // Both branches must be std::string for the conditional to have one type. Without a recording
    // the screen is still shown, unlike in ReelcastPlayLastRecording.
    sdk.ShowScreen(sdk.LastRecordingPath().empty() ? std::string("the sharing screen")
                                                   : "the sharing screen for " + sdk.LastRecordingPath());
}

void ReelcastStartRecording()
{
    Reelcast().StartRecording();
}

void ReelcastStopRecording()
{
    Reelcast().StopRecording();
}

void ReelcastPauseRecording()
{
    Reelcast().PauseRecording();
}

void ReelcastResumeRecording()
{
    Reelcast().ResumeRecording();
}

bool ReelcastIsRecording()
{
    return Reelcast().IsRecording();
}

bool ReelcastIsRecordingSupported()
{
    return Reelcast().IsSupported();
}

bool ReelcastIsPaused()
{
    return Reelcast().IsPaused();
}

// Takes no picture: the result tells whether a recording is running, so false means that none is.
bool ReelcastSnapshotRenderbuffer()
{
    // Frames are read back at present time; there is nothing to do here.
    return Reelcast().IsRecording();
}

void ReelcastPlayLastRecording()
{
    HostReelcast::ReelcastSDK& sdk = Reelcast();
    // An empty path is the SDK's sign for no recording; the request then ends with a warning and
    // no screen.
    if (sdk.LastRecordingPath().empty())
    {
        WarningString("Reelcast: there is no recording to play");
        return;
    }
    sdk.ShowScreen("the player for " + sdk.LastRecordingPath());
}

void ReelcastSetMetadata(const char* json)
{
    // The JSON is passed on as text, unparsed, and null arrives as an empty string.
    Reelcast().SetMetadata(ReelcastText(json));
}

void ReelcastSetTargetFPS(int32_t framesPerSecond)
{
    // Goes through an SDK method, as the recording length does, whereas the motion factor below is
    // stored directly.
    Reelcast().SetTargetFPS(framesPerSecond);
}

void ReelcastSetMotionFactor(int32_t factor)
{
    // Stored as given: no range is checked on this side.
    ReelcastOptions().motionFactor = factor;
}

void ReelcastSetMaxRecordingMinutesLength(int32_t minutes)
{
    Reelcast().SetMaxRecordingMinutes(minutes);
}

void ReelcastSetLowMemoryDevice(bool lowMemory)
{
    ReelcastOptions().lowMemoryDevice = lowMemory;
}

void ReelcastSetDisableSingleCoreDevices(bool disable)
{
    ReelcastOptions().disableSingleCoreDevices = disable;
}

bool ReelcastIsSupported()
{
    // The same question as ReelcastIsRecordingSupported and
    // ReelcastFaceCamIsVideoRecordingSupported; the three must keep agreeing.
    return Reelcast().IsSupported();
}

bool ReelcastIsSingleCoreDevice()
{
    // The result is unused; the call is there for installing the sink and pauser.
    Reelcast();
    return false;
}

int32_t ReelcastGetUserInterfaceIdiom()
{
    // A phone.
    Reelcast();
    return 0;
}

bool ReelcastFaceCamIsVideoRecordingSupported()
{
    return Reelcast().IsSupported();
}

bool ReelcastFaceCamIsAudioRecordingSupported()
{
    // The stand-in records no sound.
    Reelcast();
    return false;
}

bool ReelcastFaceCamIsHeadphonesPluggedIn()
{
    Reelcast();
    return false;
}

bool ReelcastFaceCamIsSessionRunning()
{
    return Reelcast().IsFaceCamSessionRunning();
}

bool ReelcastFaceCamIsRecordingPermissionGranted()
{
    return Reelcast().IsFaceCamPermissionGranted();
}

float ReelcastFaceCamAudioPeakLevel()
{
    Reelcast();
    // Zero whether or not ReelcastFaceCamSetMonitorAudioLevels switched the monitoring on; the
    // power level below behaves the same.
    return 0.0f;
}

float ReelcastFaceCamAudioPowerLevel()
{
    Reelcast();
    return 0.0f;
}

void ReelcastFaceCamSetMonitorAudioLevels(bool monitor)
{
    ReelcastOptions().faceCamMonitorAudioLevels = monitor;
}

void ReelcastFaceCamSetAudioOnly(bool audioOnly)
{
    ReelcastOptions().faceCamAudioOnly = audioOnly;
}

void ReelcastFaceCamSetPreviewVisible(bool visible)
{
    ReelcastOptions().faceCamPreviewVisible = visible;
}

void ReelcastFaceCamSetPreviewScaleRetina(bool scaleRetina)
{
    ReelcastOptions().faceCamPreviewScaleRetina = scaleRetina;
}

void ReelcastFaceCamSetPreviewSideWidth(int32_t width)
{
    ReelcastOptions().faceCamPreviewSideWidth = width;
}

void ReelcastFaceCamSetPreviewBorderWidth(int32_t width)
{
    ReelcastOptions().faceCamPreviewBorderWidth = width;
}

void ReelcastFaceCamSetPreviewPositionX(int32_t x)
{
    ReelcastOptions().faceCamPreviewX = x;
}

void ReelcastFaceCamSetPreviewPositionY(int32_t y)
{
    ReelcastOptions().faceCamPreviewY = y;
}

void ReelcastFaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha)
{
    // The pointer leads into the options' own array, so these four writes change the setting
    // itself, in the order red, green, blue, alpha. The values are not clamped.
    float* colour = ReelcastOptions().faceCamPreviewBorderColor;
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
    colour[3] = alpha;
}

void ReelcastFaceCamSetPreviewOrigin(int32_t corner)
{
    // Refused before the SDK is touched, so the earlier corner stays: 3 is stored, while 4 or -1
    // just logs a warning.
    if (corner < 0 || corner > 3)
    {
        WarningString("Reelcast: face-cam corner " + std::to_string(corner) + " is not 0-3; ignored");
        return;
    }
    ReelcastOptions().faceCamPreviewOrigin = corner;
}

void ReelcastFaceCamSetTargetTextureId(int32_t textureId)
{
    // Only the number is stored; no texture is looked up or bound here.
    ReelcastOptions().faceCamTextureId = textureId;
}

void ReelcastFaceCamSetTargetTextureWidth(int32_t width)
{
    ReelcastOptions().faceCamTextureWidth = width;
}

void ReelcastFaceCamSetTargetTextureHeight(int32_t height)
{
    ReelcastOptions().faceCamTextureHeight = height;
}

void ReelcastFaceCamStartSession()
{
    Reelcast().StartFaceCamSession();
}

void ReelcastFaceCamRequestRecordingPermission()
{
    // Returns nothing; the script can ask ReelcastFaceCamIsRecordingPermissionGranted for the
    // state afterwards.
    Reelcast().RequestFaceCamPermission();
}

void ReelcastFaceCamStopSession()
{
    Reelcast().StopFaceCamSession();
}

void ReelcastSetThumbnailWidth(int32_t width)
{
    ReelcastOptions().thumbnailWidth = width;
}

void ReelcastSetThumbnailTargetTextureId(int32_t textureId)
{
    ReelcastOptions().thumbnailTextureId = textureId;
}

void ReelcastSetThumbnailTargetTextureWidth(int32_t width)
{
    ReelcastOptions().thumbnailTextureWidth = width;
}

void ReelcastSetThumbnailTargetTextureHeight(int32_t height)
{
    ReelcastOptions().thumbnailTextureHeight = height;
}

void ReelcastTakeThumbnail()
{
    // Passes no settings along: the thumbnail setters above leave theirs in the shared options.
    Reelcast().TakeThumbnail();
}
}
