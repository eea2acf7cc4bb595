using System.Collections.Generic;
using System.Text;
using VeltoEngine;

/// The base of the utility plug-in's demo screens: two columns of large
/// immediate-mode buttons, toggle buttons with two captions, three corner
/// buttons, and a console over the whole screen that shows the captured log.
/// A double tap shows or hides the console.
public class DemoGUIBase : MonoBehaviour
{
    const string kPlatformMarker = "iphone";
    const string kConsoleTitle = "Log";
    const string kClearCaption = "Clear";
    const string kLineFormat = "{0}\n";

    protected Dictionary<string, bool> toggleStates = new Dictionary<string, bool>();
    protected StringBuilder logText = new StringBuilder();
    protected float buttonWidth;
    protected float buttonHeight;
    protected Vector2 logScrollPosition;
    protected bool consoleShown;
    protected float doubleTapInterval = 0.15f;
    protected float lastTapTime;
    protected bool onPhonePlatform;
    bool m_CaptureInstalled;

    public bool ConsoleShown { get { return consoleShown; } }
    public string CapturedLog { get { return logText.ToString(); } }
    public float ButtonWidth { get { return buttonWidth; } }
    public float ButtonHeight { get { return buttonHeight; } }

    protected bool IsHighResolution()
    {
        return onPhonePlatform || Screen.width >= 960 || Screen.height >= 960;
    }

    /// The area of the left column (zero while the console is shown).
    public Rect LeftColumnArea()
    {
        MeasureButtons();
        return consoleShown ? new Rect(0, 0, 0, 0) : new Rect(10, 10, buttonWidth, Screen.height);
    }

    /// The area of the right column (zero while the console is shown).
    public Rect RightColumnArea()
    {
        MeasureButtons();
        return consoleShown ? new Rect(0, 0, 0, 0) : new Rect(Screen.width - buttonWidth - 10, 10, buttonWidth, Screen.height);
    }

    void MeasureButtons()
    {
        buttonWidth = Screen.width / 2 - 15;
        buttonHeight = IsHighResolution() ? 70 : 30;
    }

    protected void BeginColumn()
    {
        SetButtonStyle();
        GUILayout.BeginArea(LeftColumnArea());
        GUILayout.BeginVertical();
    }

    protected void BeginRightColumn()
    {
        SetButtonStyle();
        GUILayout.BeginArea(RightColumnArea());
        GUILayout.BeginVertical();
    }

    void SetButtonStyle()
    {
        MeasureButtons();
        GUIStyle button = GUI.skin.button;
        button.margin = new RectOffset(0, 0, 10, 0);
        button.stretchWidth = true;
        button.fixedHeight = buttonHeight;
        button.wordWrap = false;
    }

    protected void EndColumn()
    {
        EndColumnAndToggle(false);
    }

    protected void EndColumnAndToggle(bool beginRight)
    {
        GUILayout.EndVertical();
        GUILayout.EndArea();
        if (consoleShown)
            GUILayout.Window(1, new Rect(0, 0, Screen.width, Screen.height), DrawLogWindow, kConsoleTitle);
        if (beginRight)
            BeginRightColumn();
    }

    protected bool BottomRightButton(string caption, float width)
    {
        return GUI.Button(new Rect(Screen.width - width - 10, Screen.height - buttonHeight - 10, width, buttonHeight), caption);
    }

    protected bool BottomLeftButton(string caption, float width)
    {
        return GUI.Button(new Rect(10, Screen.height - buttonHeight - 10, width, buttonHeight), caption);
    }

    protected bool BottomCenterButton(string caption, float width)
    {
        return GUI.Button(new Rect(Screen.width / 2 - width / 2f, Screen.height - buttonHeight - 10, width, buttonHeight),
            caption);
    }

    /// A button that flips its state when clicked: the caption while on, in
    /// bold italic yellow; the alternate caption while off, in bold red.
    protected bool ToggleButton(string caption, string alternateCaption)
    {
        bool state = ToggleState(caption);
        GUIStyle button = GUI.skin.button;
        button.fontStyle = state ? FontStyle.BoldAndItalic : FontStyle.Bold;
        button.normal.textColor = state ? Color.yellow : Color.red;
        if (GUILayout.Button(state ? caption : alternateCaption))
            state = !state;
        toggleStates[caption] = state;
        button.fontStyle = FontStyle.Normal;
        button.normal.textColor = Color.white;
        return state;
    }

    public bool ToggleState(string caption)
    {
        bool state;
        if (!toggleStates.TryGetValue(caption, out state))
        {
            state = true;
            toggleStates[caption] = state;
        }
        return state;
    }

    protected void DrawLogWindow(int windowId)
    {
        GUI.skin.label.alignment = TextAnchor.UpperLeft;
        if (GUILayout.Button(kClearCaption))
            logText.Length = 0;
        logScrollPosition = GUILayout.BeginScrollView(logScrollPosition);
        GUILayout.Label(logText.ToString());
        GUILayout.EndScrollView();
    }

    /// Installs the log capture on its first call; then a second tap within
    /// the double-tap interval of the stored one shows or hides the console.
    public bool CheckConsoleToggle()
    {
        if (!m_CaptureInstalled)
        {
            m_CaptureInstalled = true;
            Application.RegisterLogCallback(HandleLog);
            onPhonePlatform = Application.platform.ToString().ToLowerInvariant().Contains(kPlatformMarker);
        }
        bool tapped = Input.GetMouseButtonDown(0);
        for (int i = 0; !tapped && i < Input.touchCount; i++)
            tapped = Input.GetTouch(i).phase == TouchPhase.Began;
        if (!tapped)
            return false;
        if (Time.time - lastTapTime < doubleTapInterval)
        {
            consoleShown = !consoleShown;
            return true;
        }
        lastTapTime = Time.time;
        return false;
    }

    protected void HandleLog(string condition, string stackTrace, LogType type)
    {
        logText.AppendFormat(kLineFormat, condition);
    }

    public void StopLogCapture()
    {
        if (m_CaptureInstalled)
            Application.RegisterLogCallback(null);
        m_CaptureInstalled = false;
    }

    protected virtual void Update()
    {
        CheckConsoleToggle();
    }

    protected virtual void OnDestroy()
    {
        StopLogCapture();
    }
}
