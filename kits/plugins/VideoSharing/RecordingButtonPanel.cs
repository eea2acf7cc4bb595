using System.Collections.Generic;
using VeltoEngine;

/// The on-screen test panel of the video-sharing SDK: start and stop
/// recording, the SDK's screens, the last recording and the face cam. It
/// follows the recording state through Reelcast's events and answers taps
/// through the touches of each frame.
public class RecordingButtonPanel : MonoBehaviour
{
    public Texture2D atlas;

    public AtlasRegion replayLabel;
    public AtlasRegion faceCamLabel;
    public AtlasRegion openLabel;
    public AtlasRegion shareLabel;
    public AtlasRegion startLabel;
    public AtlasRegion stopLabel;
    public AtlasRegion toggleOnMark;
    public AtlasRegion toggleOffMark;
    public AtlasRegion topEdge;
    public AtlasRegion bottomEdge;
    public AtlasRegion panelBody;
    public AtlasRegion buttonBackground;

    public PanelButton shareButton;
    public PanelButton replayButton;
    public PanelButton openButton;
    public PanelButton startButton;
    public PanelButton stopButton;
    public PanelToggleButton faceCamToggle;

    public PanelButton pressedButton;
    public List<PanelButton> visibleButtons = new List<PanelButton>();
    /// 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    public int corner;
    public Vector2 margin = new Vector2(16, 16);
    public Vector2 position;
    public float scale = 1f;
    public int labelInsetX = 16;
    public int labelInsetY = 20;
    public int buttonGap = 8;
    public bool faceCamPermission;
    public bool faceCamStartPending;
    /// The stacked height of the visible buttons, from the last layout.
    public float panelHeight;

    void Awake()
    {
        scale = ScaleFor(Screen.width, Screen.height);
        labelInsetX = Mathf.RoundToInt(labelInsetX * scale);
        labelInsetY = Mathf.RoundToInt(labelInsetY * scale);
        buttonGap = Mathf.RoundToInt(buttonGap * scale);

        replayLabel = new AtlasRegion(112, 19, 0, 0, scale);
        faceCamLabel = new AtlasRegion(103, 19, 116, 0, scale);
        openLabel = new AtlasRegion(178, 23, 0, 23, scale);
        shareLabel = new AtlasRegion(134, 19, 0, 50, scale);
        startLabel = new AtlasRegion(171, 23, 0, 73, scale);
        stopLabel = new AtlasRegion(169, 23, 0, 100, scale);
        toggleOnMark = new AtlasRegion(101, 42, 0, 127, scale);
        toggleOffMark = new AtlasRegion(101, 42, 101, 127, scale);
        topEdge = new AtlasRegion(256, 9, 0, 169, scale);
        bottomEdge = new AtlasRegion(256, 9, 0, 169, scale).Flipped();
        panelBody = new AtlasRegion(256, 6, 0, 178, scale);
        buttonBackground = new AtlasRegion(220, 64, 0, 190, scale);

        shareButton = new PanelButton(buttonBackground, shareLabel, Reelcast.ShowSharingModal);
        replayButton = new PanelButton(buttonBackground, replayLabel, Reelcast.PlayLastRecording);
        openButton = new PanelButton(buttonBackground, openLabel, Reelcast.Show);
        startButton = new PanelButton(buttonBackground, startLabel, Reelcast.StartRecording);
        stopButton = new PanelButton(buttonBackground, stopLabel, Reelcast.StopRecording);
        faceCamToggle = new PanelToggleButton(buttonBackground, faceCamLabel, toggleOnMark, toggleOffMark,
            ToggleFaceCam);

        ShowButton(startButton, true);
        ShowButton(openButton, true);
        ShowButton(faceCamToggle, true);
        if (!Reelcast.IsRecordingSupported())
        {
            startButton.enabled = false;
            stopButton.enabled = false;
        }
        Reelcast.RecordingStarted += OnRecordingStarted;
        Reelcast.RecordingStopped += OnRecordingStopped;
        Reelcast.ReadyForRecording += OnReadyForRecording;
        Reelcast.FaceCamRecordingPermission += OnFaceCamRecordingPermission;
    }

    public static float ScaleFor(int screenWidth, int screenHeight)
    {
        int longer = Mathf.Max(screenWidth, screenHeight);
        int shorter = Mathf.Min(screenWidth, screenHeight);
        return longer < 640 || (longer == 1024 && shorter == 768) ? 0.5f : 1f;
    }

    public void ShowButton(PanelButton button, bool shown)
    {
        bool listed = visibleButtons.Contains(button);
        if (shown && !listed)
            visibleButtons.Add(button);
        else if (!shown && listed)
            visibleButtons.Remove(button);
    }

    public void ReplaceButton(PanelButton current, PanelButton replacement)
    {
        int index = visibleButtons.IndexOf(current);
        if (index >= 0)
            visibleButtons[index] = replacement;
    }

    void OnRecordingStarted()
    {
        ReplaceButton(startButton, stopButton);
        ShowButton(shareButton, false);
        ShowButton(replayButton, false);
        ShowButton(faceCamToggle, false);
    }

    void OnRecordingStopped()
    {
        ReplaceButton(stopButton, startButton);
        ShowButton(shareButton, true);
        ShowButton(replayButton, true);
        ShowButton(faceCamToggle, true);
    }

    void OnReadyForRecording(bool enabled)
    {
        startButton.enabled = enabled;
        stopButton.enabled = enabled;
    }

    void OnFaceCamRecordingPermission(bool granted)
    {
        faceCamPermission = granted;
        if (!faceCamStartPending)
            return;
        faceCamToggle.on = granted;
        Reelcast.FaceCamStartSession();
        if (Reelcast.FaceCamIsSessionRunning())
            faceCamStartPending = false;
    }

    void ToggleFaceCam()
    {
        if (!faceCamPermission)
        {
            Reelcast.FaceCamRequestRecordingPermission();
            faceCamStartPending = true;
            return;
        }
        faceCamToggle.on = !faceCamToggle.on;
        bool running = Reelcast.FaceCamIsSessionRunning();
        if (faceCamToggle.on && !running)
            Reelcast.FaceCamStartSession();
        else if (!faceCamToggle.on && running)
            Reelcast.FaceCamStopSession();
    }

    /// Stacks the visible buttons and places the panel at its corner.
    public void Layout()
    {
        float width = AtlasRegion.AtlasSize * scale;
        float next = 2 * buttonGap;
        float height = topEdge.screenHeight + bottomEdge.screenHeight;
        foreach (PanelButton button in visibleButtons)
        {
            button.x = (width - button.width) / 2f;
            button.y = next;
            next += button.height + buttonGap;
            height += button.height + buttonGap;
        }
        panelHeight = Mathf.Round(height);
        float left = margin.x * scale;
        float top = margin.y * scale;
        float right = Screen.width - margin.x * scale - width;
        float bottom = Screen.height - margin.y * scale - panelHeight;
        position = new Vector2(corner == 1 || corner == 3 ? right : left, corner >= 2 ? bottom : top);
    }

    void Update()
    {
        Layout();
        foreach (Touch touch in Input.touches)
            HandleTouch(touch.position, touch.phase);
    }

    void OnGUI()
    {
        if (Event.current.type != EventType.Repaint || atlas == null)
            return;
        Layout();
        float width = AtlasRegion.AtlasSize * scale;
        Draw(topEdge, 0f, 0f, topEdge.screenWidth, topEdge.screenHeight);
        Draw(panelBody, 0f, topEdge.screenHeight, width, panelHeight - topEdge.screenHeight - bottomEdge.screenHeight);
        Draw(bottomEdge, 0f, panelHeight - bottomEdge.screenHeight, bottomEdge.screenWidth, bottomEdge.screenHeight);
        foreach (PanelButton button in visibleButtons)
            DrawButton(button);
    }

    void DrawButton(PanelButton button)
    {
        Color before = GUI.color;
        Color colour = !button.enabled ? new Color(0.5f, 0.5f, 0.5f, 0.3f) : button == pressedButton ? Color.gray : Color.white;
        PanelToggleButton toggle = button as PanelToggleButton;
        if (toggle != null)
        {
            AtlasRegion mark = toggle.on ? toggle.onMark : toggle.offMark;
            GUI.color = colour;
            Draw(mark, button.x + button.width - mark.screenWidth, button.y + (button.height - mark.screenHeight) / 2f,
                mark.screenWidth, mark.screenHeight);
            GUI.color = button.enabled ? before : colour;
            Draw(button.label, button.x, button.y + labelInsetY, button.label.screenWidth, button.label.screenHeight);
        }
        else
        {
            GUI.color = colour;
            Draw(button.background, button.x, button.y, button.width, button.height);
            GUI.color = button.enabled ? before : colour;
            Draw(button.label, button.x + labelInsetX, button.y + labelInsetY, button.label.screenWidth,
                button.label.screenHeight);
        }
        GUI.color = before;
    }

    /// One atlas region at a point relative to the panel.
    void Draw(AtlasRegion region, float x, float y, float width, float height)
    {
        GUI.DrawTextureWithTexCoords(new Rect(position.x + x, position.y + y, width, height), atlas,
            new Rect(region.textureU, region.textureV, region.textureWidth, region.textureHeight));
    }

    /// One touch in screen coordinates (y up).
    public void HandleTouch(Vector2 screenPoint, TouchPhase phase)
    {
        Vector2 point = new Vector2(screenPoint.x - position.x, (Screen.height - screenPoint.y) - position.y);
        if (phase == TouchPhase.Began)
        {
            foreach (PanelButton button in visibleButtons)
                if (new Rect(button.x, button.y, button.width, button.height).Contains(point))
                    pressedButton = button;
        }
        else if (phase == TouchPhase.Ended)
        {
            // A copy: an action may change which buttons are shown.
            foreach (PanelButton button in visibleButtons.ToArray())
                if (button.action != null && new Rect(button.x, button.y, button.width, button.height).Contains(point))
                    button.action();
            pressedButton = null;
        }
        else if (phase == TouchPhase.Canceled)
            pressedButton = null;
    }
}
