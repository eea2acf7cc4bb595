using VeltoEngine;

/// Direct cases of the UI types that need no touch, printed as
/// "uicase <name> ok" or "uicase <name> FAILED <detail>" at start.
public class UICases : MonoBehaviour
{
    static readonly Vector3 FarAway = new Vector3(1000f, 1000f, 0f);

    static void Report(string name, bool ok, string detail)
    {
        Debug.Log("uicase " + name + (ok ? " ok" : " FAILED " + detail));
    }

    static bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude < 1e-10f; }

    void Start()
    {
        TouchText();
        FilteredMask();
        ClockCases();
        QuadMesh();
        MultiStateIndex();
        ProgressCompletion();
        ParentLoop();
        ToggleCases();
        StartCoroutine(UIControlCases.Run());
    }

    static void ToggleCases()
    {
        GameObject go = new GameObject("Toggle");
        go.transform.position = FarAway;
        Pix2dUIItem item = go.AddComponent<Pix2dUIItem>();
        Pix2dUIToggleButton toggle = go.AddComponent<Pix2dUIToggleButton>();
        toggle.enabled = false;
        toggle.uiItem = item;
        toggle.toggleOnPress = true;
        toggle.enabled = true;
        int toggled = 0;
        toggle.Toggled += b => ++toggled;
        // A click raises press and click: only the press toggles.
        item.SimulateClick();
        bool onPress = !toggle.IsOn && toggled == 1;
        toggle.InToggleGroup = true;
        item.SimulateClick();
        bool groupedOn = toggle.IsOn && toggled == 2;
        item.SimulateClick();
        bool staysOn = toggle.IsOn && toggled == 2;
        toggle.IsOn = false;
        Report("toggle-press-and-group", onPress && groupedOn && staysOn && !toggle.IsOn && toggled == 3,
               onPress + " " + groupedOn + " " + staysOn + " " + toggled);
        Object.Destroy(go);
    }

    static void TouchText()
    {
        string text = new Pix2dUITouch(TouchPhase.Moved, 37, new Vector2(1.5f, 2f), new Vector2(-3f, 4f), 0.25f).ToString();
        string[] parts = text.Split(new[] { " | " }, System.StringSplitOptions.None);
        Report("touch-text", parts.Length == 5 && parts[0] == "Moved" && parts[1] == "37" && parts[2].Contains("1.5") &&
               parts[3].Contains("-3") && parts[4] == "0.25", text);
    }

    static void FilteredMask()
    {
        GameObject go = new GameObject("MaskCamera");
        go.transform.position = FarAway;
        Camera camera = go.AddComponent<Camera>();
        camera.cullingMask = 0x15;
        camera.enabled = false;
        Pix2dUICamera ui = go.AddComponent<Pix2dUICamera>();
        int all = ui.FilteredMask.value;
        ui.SetRaycastMask(0x6);
        int some = ui.FilteredMask.value;
        Report("filtered-mask", all == 0x15 && some == 0x4, all + " " + some);
        Object.Destroy(go);
    }

    static void ClockCases()
    {
        float scale = Time.timeScale;
        Time.timeScale = 0.5f;
        Pix2dUITime.Update();
        float half = Pix2dUITime.deltaTime;
        Report("clock-half-scale", Mathf.Abs(half - Time.deltaTime / 0.5f) < 1e-6f, half + " vs " + Time.deltaTime);
        Time.timeScale = 0f;
        Pix2dUITime.lastRealtime = Time.realtimeSinceStartup - 0.2;
        Pix2dUITime.Update();
        float paused = Pix2dUITime.deltaTime;
        Report("clock-paused-cap", Mathf.Abs(paused - 1f / 15f) < 1e-6f, paused.ToString());
        Time.timeScale = scale;
        Pix2dUITime.Update();
    }

    static void QuadMesh()
    {
        GameObject go = new GameObject("Quad");
        go.transform.position = FarAway;
        go.AddComponent<MeshFilter>();
        Pix2dUIQuadMesh quad = go.AddComponent<Pix2dUIQuadMesh>();
        quad.width = 2f;
        quad.height = 1f;
        quad.Build();
        Vector3[] v = go.GetComponent<MeshFilter>().sharedMesh.vertices;
        BoxCollider box = go.GetComponent<BoxCollider>();
        bool ok = v.Length == 4 && Near(v[0], new Vector3(-1, -0.5f, -1)) && Near(v[1], new Vector3(1, -0.5f, -1)) &&
                  Near(v[2], new Vector3(-1, 0.5f, -1)) && Near(v[3], new Vector3(1, 0.5f, -1)) && box != null &&
                  Near(box.center, new Vector3(0, 0, -1)) && Near(box.size, new Vector3(2, 1, 0.0002f));
        Report("quad-centre", ok, v.Length > 0 ? v[0].ToString() : "no vertices");
        quad.anchor = 0;
        quad.ResizeBounds(new Vector3(-1, 0, 0), Vector3.zero);
        Report("quad-grow-left", Near(go.transform.position, FarAway + new Vector3(-1, 0, 0)) && quad.width == 3f,
               go.transform.position + " " + quad.width);
        Object.Destroy(go);
    }

    static void MultiStateIndex()
    {
        GameObject go = new GameObject("States");
        go.transform.position = FarAway;
        Pix2dUIMultiStateToggleButton button = go.AddComponent<Pix2dUIMultiStateToggleButton>();
        button.stateObjects = new[] { new GameObject("S0"), new GameObject("S1"), new GameObject("S2") };
        int changes = 0;
        button.StateChanged += b => ++changes;
        button.Index = 7;
        int high = button.Index;
        button.Index = 2;
        button.Index = -1;
        Report("multi-state-clamp", high == 2 && button.Index == 0 && changes == 2 &&
               button.stateObjects[0].activeSelf && !button.stateObjects[2].activeSelf, high + " " + button.Index + " " + changes);
        foreach (GameObject state in button.stateObjects)
            Object.Destroy(state);
        Object.Destroy(go);
    }

    static void ProgressCompletion()
    {
        GameObject go = new GameObject("Progress");
        GameObject bar = new GameObject("Bar");
        Pix2dUIProgressBar progress = go.AddComponent<Pix2dUIProgressBar>();
        progress.scaleBar = bar.transform;
        int completed = 0;
        progress.Completed += () => ++completed;
        progress.Value = 1.5f;
        progress.Value = 1f;
        float full = bar.transform.localScale.x;
        progress.Value = 0.37f;
        float part = bar.transform.localScale.x;
        progress.Value = 1f;
        Report("progress-completion", completed == 2 && full == 1f && part == 0.37f, completed + " " + full + " " + part);
        Object.Destroy(bar);
        Object.Destroy(go);
    }

    static void ParentLoop()
    {
        GameObject go = new GameObject("Loop");
        go.transform.position = FarAway;
        Pix2dUIItem a = go.AddComponent<Pix2dUIItem>();
        Pix2dUIItem b = go.AddComponent<Pix2dUIItem>();
        Pix2dUIItem c = go.AddComponent<Pix2dUIItem>();
        a.parentItem = b;
        b.parentItem = a;
        Report("ancestor-loop", !c.IsAncestorOf(a) && a.IsAncestorOf(b) && !a.IsAncestorOf(a), "");
        Object.Destroy(go);
    }
}
