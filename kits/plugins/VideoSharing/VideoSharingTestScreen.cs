using System.Collections;
using VeltoEngine;

/// A test screen of the video-sharing binding: it follows the recording
/// state, shows upload progress as screen text and loads the latest file
/// thumbnail. Its buttons are immediate-mode GUI buttons.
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

    void OnGUI()
    {
        Reelcast shared = Reelcast.SharedInstance;
        if (GUI.Button(new Rect(10, 10, 138, 48), shared != null ? shared.name : "Reelcast"))
            Reelcast.Show();
        if (GUI.Button(new Rect(10, 64, 138, 48), recording ? "Stop recording" : "Start recording"))
        {
            if (recording)
                Reelcast.StopRecording();
            else
                Reelcast.StartRecording();
        }
        if (recording && GUI.Button(new Rect(160, 64, 138, 48), paused ? "Resume" : "Pause"))
        {
            if (paused)
            {
                Reelcast.ResumeRecording();
                paused = false;
            }
            else
            {
                Reelcast.PauseRecording();
                paused = true;
            }
        }
        if (hasRecording)
        {
            if (GUI.Button(new Rect(10, 118, 138, 48), "Play the recording"))
                Reelcast.PlayLastRecording();
        }
        else if (recording && GUI.Button(new Rect(10, 118, 138, 48), "Take a thumbnail"))
            Reelcast.TakeThumbnail();
        if (hasRecording && GUI.Button(new Rect(10, 172, 138, 48), "Share"))
            Reelcast.ShowSharingModal();
        if (thumbnail != null)
            GUI.DrawTexture(new Rect(Screen.width - 10 - thumbnail.width, Screen.height - 10 - thumbnail.height,
                thumbnail.width, thumbnail.height), thumbnail, ScaleMode.ScaleToFit, false);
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
