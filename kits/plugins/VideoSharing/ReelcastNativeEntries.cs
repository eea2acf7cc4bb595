using System.Runtime.InteropServices;

// The SDK's native entry points, registered by the shell under these
// names. Texts go as UTF-8 copies and bools as one byte; the access token
// is the SDK's malloc'd UTF-8, which the runtime copies and frees.
public partial class Reelcast
{
    [DllImport("__Internal")]
    static extern void InitReelcast(string clientId, string clientSecret, string redirectUri);

    [DllImport("__Internal")]
    static extern void ReelcastShow();

    [DllImport("__Internal")]
    static extern void ReelcastShowWithPath(string path);

    [DllImport("__Internal")]
    static extern void ReelcastPlayVideoWithURL(string url);

    [DllImport("__Internal")]
    static extern void ReelcastPlayVideoWithDictionary(string json);

    [DllImport("__Internal")]
    static extern string ReelcastAccountAccessToken();

    [DllImport("__Internal")]
    static extern void ReelcastShowSharingModal();

    [DllImport("__Internal")]
    static extern void ReelcastStartRecording();

    [DllImport("__Internal")]
    static extern void ReelcastStopRecording();

    [DllImport("__Internal")]
    static extern void ReelcastPauseRecording();

    [DllImport("__Internal")]
    static extern void ReelcastResumeRecording();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastIsRecording();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastIsRecordingSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastIsPaused();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastSnapshotRenderbuffer();

    [DllImport("__Internal")]
    static extern void ReelcastPlayLastRecording();

    [DllImport("__Internal")]
    static extern void ReelcastSetMetadata(string json);

    [DllImport("__Internal")]
    static extern void ReelcastSetTargetFPS(int framesPerSecond);

    [DllImport("__Internal")]
    static extern void ReelcastSetMotionFactor(int factor);

    [DllImport("__Internal")]
    static extern void ReelcastSetMaxRecordingMinutesLength(int minutes);

    [DllImport("__Internal")]
    static extern void ReelcastSetLowMemoryDevice([MarshalAs(UnmanagedType.U1)] bool lowMemory);

    [DllImport("__Internal")]
    static extern void ReelcastSetDisableSingleCoreDevices([MarshalAs(UnmanagedType.U1)] bool disable);

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastIsSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastIsSingleCoreDevice();

    [DllImport("__Internal")]
    static extern int ReelcastGetUserInterfaceIdiom();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastFaceCamIsVideoRecordingSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastFaceCamIsAudioRecordingSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastFaceCamIsHeadphonesPluggedIn();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastFaceCamIsSessionRunning();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.U1)]
    static extern bool ReelcastFaceCamIsRecordingPermissionGranted();

    [DllImport("__Internal")]
    static extern float ReelcastFaceCamAudioPeakLevel();

    [DllImport("__Internal")]
    static extern float ReelcastFaceCamAudioPowerLevel();

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetMonitorAudioLevels([MarshalAs(UnmanagedType.U1)] bool monitor);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetAudioOnly([MarshalAs(UnmanagedType.U1)] bool audioOnly);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewVisible([MarshalAs(UnmanagedType.U1)] bool visible);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewScaleRetina([MarshalAs(UnmanagedType.U1)] bool scaleRetina);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewSideWidth(int width);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewBorderWidth(int width);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewPositionX(int x);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewPositionY(int y);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetPreviewOrigin(int corner);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetTargetTextureId(int textureId);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetTargetTextureWidth(int width);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamSetTargetTextureHeight(int height);

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamStartSession();

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamRequestRecordingPermission();

    [DllImport("__Internal")]
    static extern void ReelcastFaceCamStopSession();

    [DllImport("__Internal")]
    static extern void ReelcastSetThumbnailWidth(int width);

    [DllImport("__Internal")]
    static extern void ReelcastSetThumbnailTargetTextureId(int textureId);

    [DllImport("__Internal")]
    static extern void ReelcastSetThumbnailTargetTextureWidth(int width);

    [DllImport("__Internal")]
    static extern void ReelcastSetThumbnailTargetTextureHeight(int height);

    [DllImport("__Internal")]
    static extern void ReelcastTakeThumbnail();
}
