using System;
using System.Collections.Generic;
using VeltoEngine;

/// Reelcast's static operations and events as instance members, for code
/// that holds a component rather than calling the class.
public class ReelcastForwarder : MonoBehaviour
{
    public void Show() { Reelcast.Show(); }
    public void ShowWithPath(string path) { Reelcast.ShowWithPath(path); }
    public void PlayVideoWithURL(string url) { Reelcast.PlayVideoWithURL(url); }
    public void PlayVideoWithDictionary(Dictionary<string, object> video) { Reelcast.PlayVideoWithDictionary(video); }
    public string AccessToken() { return Reelcast.AccessToken(); }
    public void ShowSharingModal() { Reelcast.ShowSharingModal(); }
    public void StartRecording() { Reelcast.StartRecording(); }
    public void StopRecording() { Reelcast.StopRecording(); }
    public void PauseRecording() { Reelcast.PauseRecording(); }
    public void ResumeRecording() { Reelcast.ResumeRecording(); }
    public bool IsRecording() { return Reelcast.IsRecording(); }
    public bool IsRecordingSupported() { return Reelcast.IsRecordingSupported(); }
    public bool IsPaused() { return Reelcast.IsPaused(); }
    public bool SnapshotRenderbuffer() { return Reelcast.SnapshotRenderbuffer(); }
    public bool IsSupported() { return Reelcast.IsSupported(); }
    public bool IsSingleCoreDevice() { return Reelcast.IsSingleCoreDevice(); }
    public int GetUserInterfaceIdiom() { return Reelcast.GetUserInterfaceIdiom(); }
    public void PlayLastRecording() { Reelcast.PlayLastRecording(); }
    public void SetMetadata(string key, object value) { Reelcast.SetMetadata(key, value); }
    public void SetMetadata(Dictionary<string, object> metadata) { Reelcast.SetMetadata(metadata); }
    public void SetTargetFPS(int framesPerSecond) { Reelcast.SetTargetFPS(framesPerSecond); }
    public void SetMotionFactor(int factor) { Reelcast.SetMotionFactor(factor); }
    public void SetMaxRecordingMinutesLength(int minutes) { Reelcast.SetMaxRecordingMinutesLength(minutes); }
    public void SetLowMemoryDevice(bool lowMemory) { Reelcast.SetLowMemoryDevice(lowMemory); }
    public void SetDisableSingleCoreDevices(bool disable) { Reelcast.SetDisableSingleCoreDevices(disable); }
    public bool FaceCamIsVideoRecordingSupported() { return Reelcast.FaceCamIsVideoRecordingSupported(); }
    public bool FaceCamIsAudioRecordingSupported() { return Reelcast.FaceCamIsAudioRecordingSupported(); }
    public bool FaceCamIsHeadphonesPluggedIn() { return Reelcast.FaceCamIsHeadphonesPluggedIn(); }
    public bool FaceCamIsSessionRunning() { return Reelcast.FaceCamIsSessionRunning(); }
    public bool FaceCamIsRecordingPermissionGranted() { return Reelcast.FaceCamIsRecordingPermissionGranted(); }
    public float FaceCamAudioPeakLevel() { return Reelcast.FaceCamAudioPeakLevel(); }
    public float FaceCamAudioPowerLevel() { return Reelcast.FaceCamAudioPowerLevel(); }
    public void FaceCamSetMonitorAudioLevels(bool monitor) { Reelcast.FaceCamSetMonitorAudioLevels(monitor); }
    public void FaceCamSetAudioOnly(bool audioOnly) { Reelcast.FaceCamSetAudioOnly(audioOnly); }
    public void FaceCamSetPreviewVisible(bool visible) { Reelcast.FaceCamSetPreviewVisible(visible); }
    public void FaceCamSetPreviewScaleRetina(bool scaleRetina) { Reelcast.FaceCamSetPreviewScaleRetina(scaleRetina); }
    public void FaceCamSetPreviewSideWidth(int width) { Reelcast.FaceCamSetPreviewSideWidth(width); }
    public void FaceCamSetPreviewBorderWidth(int width) { Reelcast.FaceCamSetPreviewBorderWidth(width); }
    public void FaceCamSetPreviewPositionX(int x) { Reelcast.FaceCamSetPreviewPositionX(x); }
    public void FaceCamSetPreviewPositionY(int y) { Reelcast.FaceCamSetPreviewPositionY(y); }
    public void FaceCamSetPreviewBorderColor(Color color) { Reelcast.FaceCamSetPreviewBorderColor(color); }
    public void FaceCamSetPreviewOrigin(int corner) { Reelcast.FaceCamSetPreviewOrigin(corner); }
    public void SetThumbnailWidth(int width) { Reelcast.SetThumbnailWidth(width); }
    public void FaceCamSetTargetTextureId(int textureId) { Reelcast.FaceCamSetTargetTextureId(textureId); }
    public void FaceCamSetTargetTextureWidth(int width) { Reelcast.FaceCamSetTargetTextureWidth(width); }
    public void FaceCamSetTargetTextureHeight(int height) { Reelcast.FaceCamSetTargetTextureHeight(height); }
    public void FaceCamStartSession() { Reelcast.FaceCamStartSession(); }
    public void FaceCamRequestRecordingPermission() { Reelcast.FaceCamRequestRecordingPermission(); }
    public void FaceCamStopSession() { Reelcast.FaceCamStopSession(); }
    public void SetThumbnailTargetTextureId(int textureId) { Reelcast.SetThumbnailTargetTextureId(textureId); }
    public void SetThumbnailTargetTextureWidth(int width) { Reelcast.SetThumbnailTargetTextureWidth(width); }
    public void SetThumbnailTargetTextureHeight(int height) { Reelcast.SetThumbnailTargetTextureHeight(height); }
    public void TakeThumbnail() { Reelcast.TakeThumbnail(); }
    public void MakeRequest(string method, string url, Dictionary<string, object> data, Action<string> success, Action<string> error)
    {
        Reelcast.MakeRequest(method, url, data, success, error);
    }
    public void LoadThumbnailFromFilePath(string path, Action<Texture2D> success, Action<string> error)
    {
        Reelcast.LoadThumbnailFromFilePath(path, success, error);
    }

    public event Action Hidden
    {
        add { Reelcast.Hidden += value; }
        remove { Reelcast.Hidden -= value; }
    }

    public event Action<bool> ReadyForRecording
    {
        add { Reelcast.ReadyForRecording += value; }
        remove { Reelcast.ReadyForRecording -= value; }
    }

    public event Action RecordingStarted
    {
        add { Reelcast.RecordingStarted += value; }
        remove { Reelcast.RecordingStarted -= value; }
    }

    public event Action RecordingStopped
    {
        add { Reelcast.RecordingStopped += value; }
        remove { Reelcast.RecordingStopped -= value; }
    }

    public event Action FaceCamSessionStarted
    {
        add { Reelcast.FaceCamSessionStarted += value; }
        remove { Reelcast.FaceCamSessionStarted -= value; }
    }

    public event Action<bool> FaceCamRecordingPermission
    {
        add { Reelcast.FaceCamRecordingPermission += value; }
        remove { Reelcast.FaceCamRecordingPermission -= value; }
    }

    public event Action FaceCamSessionStopped
    {
        add { Reelcast.FaceCamSessionStopped += value; }
        remove { Reelcast.FaceCamSessionStopped -= value; }
    }

    public event Action<string> ThumbnailReadyAtFilePath
    {
        add { Reelcast.ThumbnailReadyAtFilePath += value; }
        remove { Reelcast.ThumbnailReadyAtFilePath -= value; }
    }

    public event Action<int, bool> ThumbnailReadyAtTextureId
    {
        add { Reelcast.ThumbnailReadyAtTextureId += value; }
        remove { Reelcast.ThumbnailReadyAtTextureId -= value; }
    }

    public event Action<int> UploadDidStart
    {
        add { Reelcast.UploadDidStart += value; }
        remove { Reelcast.UploadDidStart -= value; }
    }

    public event Action<int, float> UploadDidProgress
    {
        add { Reelcast.UploadDidProgress += value; }
        remove { Reelcast.UploadDidProgress -= value; }
    }

    public event Action<int> UploadDidComplete
    {
        add { Reelcast.UploadDidComplete += value; }
        remove { Reelcast.UploadDidComplete -= value; }
    }
}
