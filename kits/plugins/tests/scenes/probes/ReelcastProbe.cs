using System.Collections.Generic;
using VeltoEngine;

/// Drives the video-sharing binding: records frames 5-64 of the run with
/// frames 25-39 paused, each frame in its own background colour, then
/// shows the sharing screen and follows an upload. Logs "reelcast-probe"
/// lines: the events, the states, and the colour of each frame.
public class ReelcastProbe : MonoBehaviour
{
    /// A material with a main texture for the face cam to swap; it is
    /// never drawn.
    const string kPlainShader = @"Shader ""ReelcastProbe/Plain"" {
    Properties {
        _MainTex (""Base"", 2D) = ""white"" {}
        _BlendTex (""Next"", 2D) = ""white"" {}
        _Blend (""Blend"", Float) = 0
    }
    SubShader {
        Pass {
            SetTexture [_MainTex]
        }
    }
}";

    Camera m_Camera;
    ThumbnailTexturePool m_Pool;
    FaceCamTexture m_FaceCam;
    Renderer m_SlideshowRenderer;
    ThumbnailGuiSlideshow m_GuiSlides;
    Material m_FaceCamMaterial;
    int m_Frame;

    /// "slotN" for a texture of the pool's ring, else the id.
    string Slot(int textureId)
    {
        if (m_Pool != null && m_Pool.Textures != null)
            for (int i = 0; i < m_Pool.Textures.Length; ++i)
                if (m_Pool.Textures[i].GetNativeTextureID() == textureId)
                    return "slot" + i;
        return textureId.ToString();
    }

    static void Line(string text)
    {
        Debug.Log("reelcast-probe " + text);
    }

    /// The background of frame n, in 8-bit steps the check can predict.
    public static Color FrameColour(int frame)
    {
        return new Color((frame * 4 % 256) / 255f, (255 - frame * 3 % 256) / 255f, 96 / 255f, 1f);
    }

    void Start()
    {
        m_Camera = GameObject.Find("Camera").GetComponent<Camera>();
        m_Camera.gameObject.AddComponent<TextureReadback>();
        Reelcast.ReadyForRecording += enabled => Line("ready " + enabled);
        Reelcast.RecordingStarted += () => Line("started");
        Reelcast.RecordingStopped += () => Line("stopped");
        Reelcast.Hidden += () => Line("hidden");
        Reelcast.UploadDidStart += id => Line("upload-start " + id);
        Reelcast.UploadDidProgress += (id, progress) => Line("upload-progress " + id + " " +
            progress.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture));
        Reelcast.UploadDidComplete += id => Line("upload-complete " + id);
        m_Pool = FindObjectOfType(typeof(ThumbnailTexturePool)) as ThumbnailTexturePool;
        Reelcast.ThumbnailReadyAtTextureId += (id, portrait) => Line("thumb-texture " + Slot(id) + " " + portrait);
        Reelcast.ThumbnailReadyAtFilePath += path =>
        {
            Line("thumb-path " + path);
            // The still beside a real recording loads as a texture.
            if (path.EndsWith("recording-1.png"))
                Reelcast.LoadThumbnailFromFilePath(path, texture => Line("thumb-loaded " + texture.width + " " +
                    texture.height), error => Line("thumb-error " + error));
        };
        Reelcast.FaceCamRecordingPermission += granted => Line("permission " + granted);
        Reelcast.FaceCamSessionStarted += () => Line("facecam-started");
        Reelcast.FaceCamSessionStopped += () => Line("facecam-stopped");
        Line("instance " + (Reelcast.SharedInstance != null) + " " + (Reelcast.Forwarder != null));
        Line("screen " + Screen.width + " " + Screen.height);
    }

    /// Answers as the SDK could send them, odd ones included: only the
    /// well-formed ones raise their event.
    static void Answers()
    {
        GameObject receiver = GameObject.Find("Reelcast");
        string[,] answers = {
            { "ReelcastReadyForRecording", "{ \"enabled\":2 }" },
            { "ReelcastThumbnailReadyAtTextureId", "{ \"textureId\":7,\"portrait\":2 }" },
            { "ReelcastThumbnailReadyAtTextureId", "{ \"textureId\":7 }" },
            { "ReelcastUploadDidProgress", "{ \"videoId\":3 }" },
            { "ReelcastThumbnailReadyAtFilePath", "{ \"thumbnailFilePath\":5 }" },
            { "ReelcastThumbnailReadyAtFilePath", "{ \"thumbnailFilePath\":null }" },
            { "ReelcastThumbnailReadyAtFilePath", "{ \"thumbnailFilePath\":\"/a b.png\" }" },
            { "ReelcastFaceCamRecordingPermission", "[1]" },
            { "ReelcastFaceCamRecordingPermission", "" },
            { "ReelcastFaceCamRecordingPermission", "{ \"granted\":\"1\" }" },
            // A \u escape without its four digits: the codec's error stays in the binding.
            { "ReelcastUploadDidComplete", "{ \"videoId\":\"\\u1\" }" },
        };
        for (int i = 0; i < answers.GetLength(0); ++i)
            receiver.SendMessage(answers[i, 0], answers[i, 1]);
    }

    static void Addresses()
    {
        Line("address " + Reelcast.RequestAddress("videos", null));
        Line("address " + Reelcast.RequestAddress("/videos?page=2", null));
        Line("address " + Reelcast.RequestAddress("https://video.invalid/a?client_id=9", null));
        Line("address " + Reelcast.RequestAddress("videos", "token"));
    }

    string Shown(Texture texture)
    {
        return texture is Texture2D ? Slot(((Texture2D)texture).GetNativeTextureID()) : "none";
    }

    static void ReadBack(Texture texture, string label, int row)
    {
        TextureReadback.target = texture;
        TextureReadback.label = label;
        TextureReadback.sampleRow = row;
    }

    static string Status()
    {
        VideoSharingTestScreen screen = FindObjectOfType(typeof(VideoSharingTestScreen)) as VideoSharingTestScreen;
        return screen != null && screen.statusText != null ? screen.statusText.text : "none";
    }

    /// Which pool slot the slideshows show (material, then GUI form).
    void Slides()
    {
        if (m_Pool == null || !m_Pool.IsInitialized)
            return;
        Line("slides " + Shown(m_SlideshowRenderer.material.mainTexture) + " " + Shown(m_GuiSlides.currentTexture));
    }

    void Update()
    {
        ++m_Frame;
        m_Camera.backgroundColor = FrameColour(m_Frame);
        switch (m_Frame)
        {
            case 3:
                Reelcast.FaceCamRequestRecordingPermission();
                break;
            case 4:
                GameObject slides = new GameObject("Slides");
                m_SlideshowRenderer = slides.AddComponent<MeshRenderer>();
                m_SlideshowRenderer.material = new Material(kPlainShader);
                slides.AddComponent<ThumbnailMaterialSlideshow>();
                m_GuiSlides = slides.AddComponent<ThumbnailGuiSlideshow>();
                // Its picture stays off the recorded frames, which the check
                // compares with the background's colour.
                m_GuiSlides.rectangle = new Rect(0, 0, 0, 0);
                break;
            case 5:
                Reelcast.StartRecording();
                Reelcast.SetMetadata("mountain", "Grey Peak");
                Reelcast.SetMetadata(new Dictionary<string, object> { { "time", "01:02.50" } });
                Line("recording " + Reelcast.IsRecording());
                break;
            case 12:
                Reelcast.TakeThumbnail();
                break;
            case 24:
                Slides();
                break;
            case 30:
                // Paused: the frame it draws on is not recorded.
                if (m_Pool != null && m_Pool.IsInitialized)
                    ReadBack(m_Pool.Textures[0], "still", 10);
                break;
            case 25:
                Reelcast.PauseRecording();
                Line("paused " + Reelcast.IsPaused());
                break;
            case 40:
                Reelcast.ResumeRecording();
                break;
            case 64:
                Slides();
                if (m_Pool != null && m_Pool.IsInitialized)
                    Line("pool " + m_Pool.IsInitialized + " " + m_Pool.Textures.Length + " " + m_Pool.Textures[0].width +
                         "x" + m_Pool.Textures[0].height + " ready " + m_Pool.ReadyCount + " next " + m_Pool.CurrentIndex);
                break;
            case 65:
                Reelcast.StopRecording();
                Line("recording " + Reelcast.IsRecording());
                break;
            case 70:
                Reelcast.ShowSharingModal();
                break;
            case 99:
                Line("status " + Status());
                break;
            case 100:
                m_FaceCamMaterial = new Material(kPlainShader);
                m_FaceCam = gameObject.AddComponent<FaceCamTexture>();
                m_FaceCam.targetMaterial = m_FaceCamMaterial;
                break;
            case 102:
                Reelcast.FaceCamStartSession();
                break;
            case 104:
                if (m_FaceCam.cameraTexture != null && Reelcast.FaceCamIsSessionRunning())
                    ReadBack(m_FaceCam.cameraTexture, "facecam", 100);
                break;
            case 106:
                Line("facecam-shown " + (m_FaceCam.cameraTexture != null &&
                                         m_FaceCamMaterial.mainTexture == m_FaceCam.cameraTexture) +
                     " " + Reelcast.FaceCamIsSessionRunning());
                Reelcast.FaceCamStopSession();
                break;
            case 110:
                Line("facecam-original " + (m_FaceCamMaterial.mainTexture == m_FaceCam.originalTexture));
                break;
            case 112:
                Dictionary<string, object> body = new Dictionary<string, object>();
                body["title"] = "Run \u00e9";
                body["seconds"] = 62;
                Reelcast.MakeRequest("PUT", "videos/3", body, text => Line("request-ok " + text),
                    error => Line("request-error " + error));
                Reelcast.MakeRequest("GET", "missing", null, text => Line("request-ok " + text),
                    error => Line("request-error " + error));
                Reelcast.LoadThumbnailFromFilePath("/nowhere/still.png", texture => Line("thumb-loaded"),
                    error => Line("thumb-error " + error.StartsWith("Reelcast error: ")));
                break;
            case 120:
                // Only where the SDK is on: its object receives the answers.
                if (GameObject.Find("Reelcast") != null)
                {
                    Answers();
                    Addresses();
                }
                break;
            case 130:
                Line("object " + (GameObject.Find("Reelcast") != null));
                break;
            case 160:
                if (GameObject.Find("Reelcast") != null)
                {
                    // Two refusals show one message; a grant records it.
                    FaceCamTestButtons buttons = gameObject.AddComponent<FaceCamTestButtons>();
                    GameObject.Find("Reelcast").SendMessage("ReelcastFaceCamRecordingPermission", "{ \"granted\":0 }");
                    GameObject.Find("Reelcast").SendMessage("ReelcastFaceCamRecordingPermission", "{ \"granted\":0 }");
                    int messages = 0;
                    foreach (GUIText text in FindObjectsOfType(typeof(GUIText)))
                        if (text.gameObject.name == FaceCamTestButtons.MessageObjectName)
                            ++messages;
                    GUIText shown = buttons.messageObject.GetComponent<GUIText>();
                    Line("refused " + messages + " " + buttons.permissionGranted + " " + (shown.anchor == TextAnchor.MiddleCenter));
                    GameObject.Find("Reelcast").SendMessage("ReelcastFaceCamRecordingPermission", "{ \"granted\":1 }");
                    Line("granted " + buttons.permissionGranted);
                }
                break;
            case 170:
                Line("status " + Status());
                GameObject receiver = GameObject.Find("Reelcast");
                if (receiver != null)
                {
                    // Quitting drops every subscriber and keeps the SDK off.
                    receiver.SendMessage("OnApplicationQuit");
                    receiver.SendMessage("ReelcastReadyForRecording", "{ \"enabled\":1 }");
                }
                Line("after-quit " + (Reelcast.SharedInstance == null) + " " + Reelcast.IsRecording());
                Line("done");
                break;
        }
    }
}
