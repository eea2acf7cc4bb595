using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using RestKit;
using VeltoEngine;

/// The scripts' way into the video-sharing SDK. The first use of any
/// operation creates one persistent "Reelcast" object from the
/// VideoSharingSettings resource and hands the SDK its credentials; without
/// the resource (or with it disabled) every operation does nothing and
/// returns a neutral value. The SDK answers that object by message; each
/// answer raises one static event. Main thread only.
public partial class Reelcast : MonoBehaviour
{
    public const string SettingsResource = "VideoSharingSettings";
    public const string ButtonAtlasResource = "ReelcastButtons";
    /// The role of the service's base address in the service endpoints.
    public const string ServiceRole = "video-sharing-api";
    const string kDefaultServiceBase = "https://api.reelcast.invalid/v1";
    const string kObjectName = "Reelcast";
    const string kUnavailable = "Reelcast: the video-sharing SDK is not available";
    const string kErrorPrefix = "Reelcast error: ";
    const string kFilePrefix = "file://";
    const string kNoPath = "no thumbnail path was given";
    const string kNoTexture = "no texture could be loaded from the thumbnail file";
    const string kAbsolutePrefix = "http";
    const string kClientIdMarker = "client_id=";
    const string kMethodField = "_method";
    const string kUndecodedAnswer = "Reelcast: an answer that does not decode is dropped: ";

    static string s_ClientId;
    static bool s_Closing;
    static ReelcastForwarder s_Forwarder;
    static Reelcast s_Instance;

    public static event Action Hidden;
    public static event Action<bool> ReadyForRecording;
    public static event Action RecordingStarted;
    public static event Action RecordingStopped;
    public static event Action FaceCamSessionStarted;
    public static event Action<bool> FaceCamRecordingPermission;
    public static event Action FaceCamSessionStopped;
    public static event Action<string> ThumbnailReadyAtFilePath;
    public static event Action<int, bool> ThumbnailReadyAtTextureId;
    public static event Action<int> UploadDidStart;
    public static event Action<int, float> UploadDidProgress;
    public static event Action<int> UploadDidComplete;

    /// The receiver of the SDK's answers, created on first use; null while
    /// the SDK is off.
    public static Reelcast SharedInstance
    {
        get
        {
            if (s_Instance != null || s_Closing)
                return s_Instance;
            VideoSharingSettings settings = (VideoSharingSettings)Resources.Load(SettingsResource);
            if (settings == null || !settings.enabled)
                return s_Instance;
            GameObject holder = new GameObject(kObjectName);
            if (holder == null)
                return null;
            s_Instance = holder.AddComponent<Reelcast>();
            if (s_Instance == null)
                return s_Instance;
            s_ClientId = settings.clientId;
            try
            {
                InitReelcast(settings.clientId, settings.clientSecret, settings.redirectURI);
            }
            catch (Exception failure)
            {
                if (!(failure is EntryPointNotFoundException) && !(failure is DllNotFoundException))
                    throw;
                // A player without the SDK: off for the rest of the run.
                Debug.Log(kUnavailable + " (" + failure.GetType().Name + ")");
                s_Closing = true;
                s_Instance = null;
                Destroy(holder);
                return null;
            }
            if (settings.testButtonsEnabled)
                AddTestButtons(holder);
            DontDestroyOnLoad(holder);
            return s_Instance;
        }
    }

    public static ReelcastForwarder Forwarder
    {
        get
        {
            Reelcast instance = SharedInstance;
            if (instance != null && s_Forwarder == null)
                s_Forwarder = instance.gameObject.AddComponent<ReelcastForwarder>();
            return s_Forwarder;
        }
    }

    public static void Initialize()
    {
        if (SharedInstance == null)
            Debug.Log(kUnavailable);
    }

    public static void AddTestButtons(GameObject gameObject)
    {
        Texture2D atlas = (Texture2D)Resources.Load(ButtonAtlasResource, typeof(Texture2D));
        if (atlas == null)
            return;
        RecordingButtonPanel panel = gameObject.AddComponent<RecordingButtonPanel>();
        if (panel != null)
            panel.atlas = atlas;
    }

    static bool On
    {
        get { return SharedInstance != null; }
    }

    // The operations: each calls the SDK only while the shared instance exists.

    public static void Show() { if (On) ReelcastShow(); }
    public static void ShowWithPath(string path) { if (On) ReelcastShowWithPath(path); }
    public static void PlayVideoWithURL(string url) { if (On) ReelcastPlayVideoWithURL(url); }

    public static void PlayVideoWithDictionary(Dictionary<string, object> video)
    {
        if (On)
            ReelcastPlayVideoWithDictionary(ReelcastJson.Encode(video));
    }

    public static string AccessToken() { return On ? ReelcastAccountAccessToken() : null; }
    public static void ShowSharingModal() { if (On) ReelcastShowSharingModal(); }
    public static void StartRecording() { if (On) ReelcastStartRecording(); }
    public static void StopRecording() { if (On) ReelcastStopRecording(); }
    public static void PauseRecording() { if (On) ReelcastPauseRecording(); }
    public static void ResumeRecording() { if (On) ReelcastResumeRecording(); }
    public static bool IsRecording() { return On && ReelcastIsRecording(); }
    public static bool IsRecordingSupported() { return On && ReelcastIsRecordingSupported(); }
    public static bool IsPaused() { return On && ReelcastIsPaused(); }
    public static bool SnapshotRenderbuffer() { return On && ReelcastSnapshotRenderbuffer(); }
    public static bool IsSupported() { return On && ReelcastIsSupported(); }
    public static bool IsSingleCoreDevice() { return On && ReelcastIsSingleCoreDevice(); }
    public static int GetUserInterfaceIdiom() { return On ? ReelcastGetUserInterfaceIdiom() : 0; }
    public static void PlayLastRecording() { if (On) ReelcastPlayLastRecording(); }

    public static void SetMetadata(string key, object value)
    {
        if (!On || key == null || value == null)
            return;
        Dictionary<string, object> entry = new Dictionary<string, object>();
        entry[key] = value;
        ReelcastSetMetadata(ReelcastJson.Encode(entry));
    }

    public static void SetMetadata(Dictionary<string, object> metadata)
    {
        if (On && metadata != null && metadata.Count > 0)
            ReelcastSetMetadata(ReelcastJson.Encode(metadata));
    }

    public static void SetTargetFPS(int framesPerSecond) { if (On) ReelcastSetTargetFPS(framesPerSecond); }
    public static void SetMotionFactor(int factor) { if (On) ReelcastSetMotionFactor(factor); }
    public static void SetMaxRecordingMinutesLength(int minutes) { if (On) ReelcastSetMaxRecordingMinutesLength(minutes); }
    public static void SetLowMemoryDevice(bool lowMemory) { if (On) ReelcastSetLowMemoryDevice(lowMemory); }
    public static void SetDisableSingleCoreDevices(bool disable) { if (On) ReelcastSetDisableSingleCoreDevices(disable); }
    public static bool FaceCamIsVideoRecordingSupported() { return On && ReelcastFaceCamIsVideoRecordingSupported(); }
    public static bool FaceCamIsAudioRecordingSupported() { return On && ReelcastFaceCamIsAudioRecordingSupported(); }
    public static bool FaceCamIsHeadphonesPluggedIn() { return On && ReelcastFaceCamIsHeadphonesPluggedIn(); }
    public static bool FaceCamIsSessionRunning() { return On && ReelcastFaceCamIsSessionRunning(); }
    public static bool FaceCamIsRecordingPermissionGranted() { return On && ReelcastFaceCamIsRecordingPermissionGranted(); }
    public static float FaceCamAudioPeakLevel() { return On ? ReelcastFaceCamAudioPeakLevel() : 0f; }
    public static float FaceCamAudioPowerLevel() { return On ? ReelcastFaceCamAudioPowerLevel() : 0f; }
    public static void FaceCamSetMonitorAudioLevels(bool monitor) { if (On) ReelcastFaceCamSetMonitorAudioLevels(monitor); }
    public static void FaceCamSetAudioOnly(bool audioOnly) { if (On) ReelcastFaceCamSetAudioOnly(audioOnly); }
    public static void FaceCamSetPreviewVisible(bool visible) { if (On) ReelcastFaceCamSetPreviewVisible(visible); }
    public static void FaceCamSetPreviewScaleRetina(bool scaleRetina) { if (On) ReelcastFaceCamSetPreviewScaleRetina(scaleRetina); }
    public static void FaceCamSetPreviewSideWidth(int width) { if (On) ReelcastFaceCamSetPreviewSideWidth(width); }
    public static void FaceCamSetPreviewBorderWidth(int width) { if (On) ReelcastFaceCamSetPreviewBorderWidth(width); }
    public static void FaceCamSetPreviewPositionX(int x) { if (On) ReelcastFaceCamSetPreviewPositionX(x); }
    public static void FaceCamSetPreviewPositionY(int y) { if (On) ReelcastFaceCamSetPreviewPositionY(y); }

    public static void FaceCamSetPreviewBorderColor(Color color)
    {
        if (On)
            ReelcastFaceCamSetPreviewBorderColor(color.r, color.g, color.b, color.a);
    }

    /// Corner codes: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    public static void FaceCamSetPreviewOrigin(int corner) { if (On) ReelcastFaceCamSetPreviewOrigin(corner); }
    public static void SetThumbnailWidth(int width) { if (On) ReelcastSetThumbnailWidth(width); }
    public static void FaceCamSetTargetTextureId(int textureId) { if (On) ReelcastFaceCamSetTargetTextureId(textureId); }
    public static void FaceCamSetTargetTextureWidth(int width) { if (On) ReelcastFaceCamSetTargetTextureWidth(width); }
    public static void FaceCamSetTargetTextureHeight(int height) { if (On) ReelcastFaceCamSetTargetTextureHeight(height); }
    public static void FaceCamStartSession() { if (On) ReelcastFaceCamStartSession(); }
    public static void FaceCamRequestRecordingPermission() { if (On) ReelcastFaceCamRequestRecordingPermission(); }
    public static void FaceCamStopSession() { if (On) ReelcastFaceCamStopSession(); }
    public static void SetThumbnailTargetTextureId(int textureId) { if (On) ReelcastSetThumbnailTargetTextureId(textureId); }
    public static void SetThumbnailTargetTextureWidth(int width) { if (On) ReelcastSetThumbnailTargetTextureWidth(width); }
    public static void SetThumbnailTargetTextureHeight(int height) { if (On) ReelcastSetThumbnailTargetTextureHeight(height); }
    public static void TakeThumbnail() { if (On) ReelcastTakeThumbnail(); }

    /// A request to the service's REST interface; the wanted method travels
    /// in the body's "_method" field, the request itself is always a POST.
    public static void MakeRequest(string method, string url, Dictionary<string, object> data,
        Action<string> success, Action<string> error)
    {
        Reelcast instance = SharedInstance;
        if (instance != null)
            instance.StartCoroutine(ServiceRequest(method, url, data, success, error));
    }

    public static void LoadThumbnailFromFilePath(string path, Action<Texture2D> success, Action<string> error)
    {
        Reelcast instance = SharedInstance;
        if (instance == null)
            return;
        if (path == null)
        {
            error(kNoPath);
            return;
        }
        instance.StartCoroutine(ThumbnailLoad(path, success, error));
    }

    /// The address a request goes to: relative ones hang off the service's
    /// base, and without a token the client id joins the query.
    public static string RequestAddress(string url, string accessToken)
    {
        string address = url;
        if (!address.StartsWith(kAbsolutePrefix, StringComparison.Ordinal))
        {
            if (!address.StartsWith("/", StringComparison.Ordinal))
                address = "/" + address;
            address = KitSettings.Endpoint(ServiceRole, kDefaultServiceBase) + address;
        }
        if (string.IsNullOrEmpty(accessToken) && address.IndexOf(kClientIdMarker, StringComparison.Ordinal) < 0)
            address += (address.IndexOf('?') < 0 ? "?" : "&") + kClientIdMarker + s_ClientId;
        return address;
    }

    static IEnumerator ServiceRequest(string method, string url, Dictionary<string, object> data,
        Action<string> success, Action<string> error)
    {
        if (data == null)
            data = new Dictionary<string, object>();
        string verb = method.ToLowerInvariant();
        Dictionary<string, string> headers = new Dictionary<string, string>();
        string token = AccessToken();
        if (!string.IsNullOrEmpty(token))
            headers["Authorization"] = "Bearer " + token;
        string address = RequestAddress(url, token);
        data[kMethodField] = verb;
        byte[] body = Encoding.UTF8.GetBytes(ReelcastJson.Encode(data));
        headers["Accept"] = "application/json";
        headers["Content-Type"] = "application/json";
        headers["X-Requested-With"] = "Reelcast";
        headers["Content-Length"] = body.Length.ToString(CultureInfo.InvariantCulture);
        WWW request = new WWW(address, body, headers);
        yield return request;
        if (!string.IsNullOrEmpty(request.error))
        {
            if (error != null)
                error(kErrorPrefix + request.error);
        }
        else if (success != null)
            success(request.text);
    }

    static IEnumerator ThumbnailLoad(string path, Action<Texture2D> success, Action<string> error)
    {
        WWW request = new WWW(kFilePrefix + path);
        yield return request;
        if (!string.IsNullOrEmpty(request.error))
        {
            error(kErrorPrefix + request.error);
            yield break;
        }
        Texture2D texture = request.textureNonReadable;
        if (texture != null)
            success(texture);
        else
            error(kNoTexture);
    }

    // The SDK's answers, one method per message.

    void ReelcastHidden(string unused) { if (Hidden != null) Hidden(); }
    void ReelcastRecordingStarted(string unused) { if (RecordingStarted != null) RecordingStarted(); }
    void ReelcastRecordingStopped(string unused) { if (RecordingStopped != null) RecordingStopped(); }
    void ReelcastFaceCamSessionStarted(string unused) { if (FaceCamSessionStarted != null) FaceCamSessionStarted(); }
    void ReelcastFaceCamSessionStopped(string unused) { if (FaceCamSessionStopped != null) FaceCamSessionStopped(); }

    void ReelcastReadyForRecording(string json)
    {
        Dictionary<string, object> answer = Answer(json, "enabled", null);
        if (answer != null && ReadyForRecording != null)
            ReadyForRecording(Integer(answer["enabled"]) == 1);
    }

    void ReelcastFaceCamRecordingPermission(string json)
    {
        Dictionary<string, object> answer = Answer(json, "granted", null);
        if (answer != null && FaceCamRecordingPermission != null)
            FaceCamRecordingPermission(Integer(answer["granted"]) == 1);
    }

    void ReelcastThumbnailReadyAtFilePath(string json)
    {
        Dictionary<string, object> answer = Answer(json, "thumbnailFilePath", null);
        // A path that is not text is dropped like a missing one.
        string path = answer != null ? answer["thumbnailFilePath"] as string : null;
        if (path != null && ThumbnailReadyAtFilePath != null)
            ThumbnailReadyAtFilePath(path);
    }

    void ReelcastThumbnailReadyAtTextureId(string json)
    {
        Dictionary<string, object> answer = Answer(json, "textureId", "portrait");
        if (answer != null && ThumbnailReadyAtTextureId != null)
            ThumbnailReadyAtTextureId(Integer(answer["textureId"]), Integer(answer["portrait"]) > 0);
    }

    void ReelcastUploadDidStart(string json)
    {
        Dictionary<string, object> answer = Answer(json, "videoId", null);
        if (answer != null && UploadDidStart != null)
            UploadDidStart(Integer(answer["videoId"]));
    }

    void ReelcastUploadDidProgress(string json)
    {
        Dictionary<string, object> answer = Answer(json, "videoId", "progress");
        if (answer != null && UploadDidProgress != null)
            UploadDidProgress(Integer(answer["videoId"]),
                (float)Convert.ToDouble(answer["progress"], CultureInfo.InvariantCulture));
    }

    void ReelcastUploadDidComplete(string json)
    {
        Dictionary<string, object> answer = Answer(json, "videoId", null);
        if (answer != null && UploadDidComplete != null)
            UploadDidComplete(Integer(answer["videoId"]));
    }

    /// The answer's object when it holds the keys it needs; null otherwise.
    static Dictionary<string, object> Answer(string json, string key, string secondKey)
    {
        if (string.IsNullOrEmpty(json))
            return null;
        Dictionary<string, object> answer;
        try
        {
            answer = ReelcastJson.Decode(json) as Dictionary<string, object>;
        }
        catch (FormatException e)
        {
            // The codec's error for a \u escape without four hex digits.
            Debug.LogWarning(kUndecodedAnswer + e.Message);
            return null;
        }
        if (answer == null || !answer.ContainsKey(key) || (secondKey != null && !answer.ContainsKey(secondKey)))
            return null;
        return answer;
    }

    static int Integer(object value)
    {
        return Convert.ToInt32(value, CultureInfo.InvariantCulture);
    }

    void OnApplicationQuit()
    {
        RemoveAllEventHandlers();
        s_Closing = true;
        s_Instance = null;
    }

    public static void RemoveAllEventHandlers()
    {
        Hidden = Drop(Hidden);
        ReadyForRecording = Drop(ReadyForRecording);
        RecordingStarted = Drop(RecordingStarted);
        RecordingStopped = Drop(RecordingStopped);
        FaceCamSessionStarted = Drop(FaceCamSessionStarted);
        FaceCamRecordingPermission = Drop(FaceCamRecordingPermission);
        FaceCamSessionStopped = Drop(FaceCamSessionStopped);
        ThumbnailReadyAtFilePath = Drop(ThumbnailReadyAtFilePath);
        ThumbnailReadyAtTextureId = Drop(ThumbnailReadyAtTextureId);
        UploadDidStart = Drop(UploadDidStart);
        UploadDidProgress = Drop(UploadDidProgress);
        UploadDidComplete = Drop(UploadDidComplete);
    }

    /// Removes every delegate of the list, one by one; null at the end.
    static T Drop<T>(T handlers) where T : class
    {
        Delegate list = handlers as Delegate;
        if (list == null)
            return null;
        foreach (Delegate handler in list.GetInvocationList())
            list = Delegate.Remove(list, handler);
        return list as T;
    }
}
