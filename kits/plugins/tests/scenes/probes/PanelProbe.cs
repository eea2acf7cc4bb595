using VeltoEngine;

/// Follows the video-sharing test panel that the settings ask for: logs
/// the SDK's events and, after each, the panel's visible buttons by label,
/// as "panel-probe" lines. Scenario taps press the buttons.
public class PanelProbe : MonoBehaviour
{
    RecordingButtonPanel m_Panel;

    static void Line(string text)
    {
        Debug.Log("panel-probe " + text);
    }

    void Start()
    {
        Reelcast.Initialize();
        GameObject holder = GameObject.Find("Reelcast");
        m_Panel = holder != null ? holder.GetComponent<RecordingButtonPanel>() : null;
        Line("panel " + (m_Panel != null) + " " + (m_Panel != null && m_Panel.atlas != null) + " scale " +
             (m_Panel != null ? m_Panel.scale : 0f));
        Reelcast.RecordingStarted += () => Buttons("started");
        Reelcast.RecordingStopped += () => Buttons("stopped");
        Reelcast.Hidden += () => Buttons("hidden");
        Buttons("shown");
    }

    string Name(PanelButton button)
    {
        if (button == m_Panel.startButton) return "start";
        if (button == m_Panel.stopButton) return "stop";
        if (button == m_Panel.openButton) return "open";
        if (button == m_Panel.shareButton) return "share";
        if (button == m_Panel.replayButton) return "replay";
        return button == m_Panel.faceCamToggle ? "facecam" : "?";
    }

    void Buttons(string when)
    {
        if (m_Panel == null)
            return;
        m_Panel.Layout();
        string text = when;
        foreach (PanelButton button in m_Panel.visibleButtons)
            text += " " + Name(button) + "@" + (m_Panel.position.x + button.x) + "," + (m_Panel.position.y + button.y);
        Line(text);
    }
}
