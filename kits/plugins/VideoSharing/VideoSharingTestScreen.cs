using System.Collections;
using VeltoEngine;

/// A test screen of the video-sharing binding: it follows the recording
/// state, shows upload progress as screen text and loads the latest file
/// thumbnail. Its buttons are drawn by the immediate-mode GUI.
public class VideoSharingTestScreen : MonoBehaviour
{
    public const string StatusObjectName = "VideoSharingStatus";
    public const string IdleText = "Reelcast: idle";
    const string kUploadLead = "Reelcast upload ";
    const string kThumbnailError = "VideoSharingTestScreen: the thumbnail did not load: ";

    public GUIText statusText;
    public Texture thumbnail;
    public bool showUploadStatus;
    public bool recording;
    public bool paused;
    public bool hasRecording;

    void Awake()
    {
        if (enabled && showUploadStatus)
        {
            GameObject holder = new GameObject(StatusObjectName, typeof(GUIText));
            holder.transform.parent = transform;
            statusText = holder.GetComponent<GUIText>();
            statusText.anchor = TextAnchor.LowerLeft;
            statusText.alignment = TextAlignment.Left;
            statusText.text = IdleText;
        }
        DontDestroyOnLoad(gameObject);
    }

    void OnEnable()
    {
        Reelcast.RecordingStarted += OnRecordingStarted;
        Reelcast.RecordingStopped += OnRecordingStopped;
        Reelcast.ThumbnailReadyAtFilePath += OnThumbnailReadyAtFilePath;
        Reelcast.UploadDidStart += OnUploadDidStart;
        Reelcast.UploadDidProgress += OnUploadDidProgress;
        Reelcast.UploadDidComplete += OnUploadDidComplete;
    }

    void OnDisable()
    {
        Reelcast.RecordingStarted -= OnRecordingStarted;
        Reelcast.RecordingStopped -= OnRecordingStopped;
        Reelcast.ThumbnailReadyAtFilePath -= OnThumbnailReadyAtFilePath;
        Reelcast.UploadDidStart -= OnUploadDidStart;
        Reelcast.UploadDidProgress -= OnUploadDidProgress;
        Reelcast.UploadDidComplete -= OnUploadDidComplete;
    }

    void OnRecordingStarted()
    {
        recording = true;
        paused = false;
        hasRecording = false;
    }

    void OnRecordingStopped()
    {
        recording = false;
        hasRecording = true;
    }

    void OnUploadDidStart(int videoId)
    {
        if (statusText != null)
            statusText.text = kUploadLead + videoId + " started";
    }

    void OnUploadDidProgress(int videoId, float progress)
    {
        if (statusText != null)
            statusText.text = kUploadLead + videoId + " at " + Mathf.RoundToInt(progress * 100) + "%";
    }

    void OnUploadDidComplete(int videoId)
    {
        if (statusText == null)
            return;
        statusText.text = kUploadLead + videoId + " complete";
        StartCoroutine(BackToIdle());
    }

    IEnumerator BackToIdle()
    {
        yield return new WaitForSeconds(2f);
        statusText.text = IdleText;
    }

    void OnThumbnailReadyAtFilePath(string path)
    {
        Reelcast.LoadThumbnailFromFilePath(path, texture =>
        {
            if (texture != null)
                thumbnail = texture;
        }, error => Debug.Log(kThumbnailError + error));
    }
}
