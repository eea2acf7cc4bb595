#pragma once
// The video-sharing SDK's native entry points, bound by name from the
// Reelcast script binding. Texts are UTF-8 (null reads as empty); bools are
// one byte; a colour is four floats. ReelcastAccountAccessToken's text is
// allocated with malloc and freed by the caller. Main thread; each entry
// works synchronously and answers the "Reelcast" object through
// VeltoSendMessage.

#include <cstdint>

extern "C"
{
void InitReelcast(const char* clientId, const char* clientSecret, const char* redirectUri);
void ReelcastShow();
void ReelcastShowWithPath(const char* path);
void ReelcastPlayVideoWithURL(const char* url);
void ReelcastPlayVideoWithDictionary(const char* json);
char* ReelcastAccountAccessToken();
void ReelcastShowSharingModal();
void ReelcastStartRecording();
void ReelcastStopRecording();
void ReelcastPauseRecording();
void ReelcastResumeRecording();
bool ReelcastIsRecording();
bool ReelcastIsRecordingSupported();
bool ReelcastIsPaused();
bool ReelcastSnapshotRenderbuffer();
void ReelcastPlayLastRecording();
void ReelcastSetMetadata(const char* json);
void ReelcastSetTargetFPS(int32_t framesPerSecond);
void ReelcastSetMotionFactor(int32_t factor);
void ReelcastSetMaxRecordingMinutesLength(int32_t minutes);
void ReelcastSetLowMemoryDevice(bool lowMemory);
void ReelcastSetDisableSingleCoreDevices(bool disable);
bool ReelcastIsSupported();
bool ReelcastIsSingleCoreDevice();
int32_t ReelcastGetUserInterfaceIdiom();
bool ReelcastFaceCamIsVideoRecordingSupported();
bool ReelcastFaceCamIsAudioRecordingSupported();
bool ReelcastFaceCamIsHeadphonesPluggedIn();
bool ReelcastFaceCamIsSessionRunning();
bool ReelcastFaceCamIsRecordingPermissionGranted();
float ReelcastFaceCamAudioPeakLevel();
float ReelcastFaceCamAudioPowerLevel();
void ReelcastFaceCamSetMonitorAudioLevels(bool monitor);
void ReelcastFaceCamSetAudioOnly(bool audioOnly);
void ReelcastFaceCamSetPreviewVisible(bool visible);
void ReelcastFaceCamSetPreviewScaleRetina(bool scaleRetina);
void ReelcastFaceCamSetPreviewSideWidth(int32_t width);
void ReelcastFaceCamSetPreviewBorderWidth(int32_t width);
void ReelcastFaceCamSetPreviewPositionX(int32_t x);
void ReelcastFaceCamSetPreviewPositionY(int32_t y);
void ReelcastFaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha);
void ReelcastFaceCamSetPreviewOrigin(int32_t corner);
void ReelcastFaceCamSetTargetTextureId(int32_t textureId);
void ReelcastFaceCamSetTargetTextureWidth(int32_t width);
void ReelcastFaceCamSetTargetTextureHeight(int32_t height);
void ReelcastFaceCamStartSession();
void ReelcastFaceCamRequestRecordingPermission();
void ReelcastFaceCamStopSession();
void ReelcastSetThumbnailWidth(int32_t width);
void ReelcastSetThumbnailTargetTextureId(int32_t textureId);
void ReelcastSetThumbnailTargetTextureWidth(int32_t width);
void ReelcastSetThumbnailTargetTextureHeight(int32_t height);
void ReelcastTakeThumbnail();
}
