using VeltoEngine;

/// A demo screen of its own over the demo base: one toggle button in the
/// left column. It prints, as "demo-probe" lines, the screen, both
/// columns' areas, the toggle's rectangle and shown caption, every tap's
/// time and every console toggle; at frame 70 (two refreshes a frame) it hands the screen to the
/// first utility demo, whose first button the scenario then taps.
public class DemoProbe : DemoGUIBase
{
    public const string Caption = "Sound on";
    public const string AlternateCaption = "Sound off";

    int frame;
    bool drawing = true;
    string shownCaption;
    Rect lastButton;

    void Start()
    {
        Debug.Log("demo-probe screen " + Screen.width + " " + Screen.height + " " + Application.platform);
        Rect left = LeftColumnArea(), right = RightColumnArea();
        Debug.Log("demo-probe columns " + Text(left) + " " + Text(right) + " " + ButtonWidth + " " + ButtonHeight);
        Debug.Log("demo-probe state " + ToggleState(Caption));
    }

    static string Text(Rect r)
    {
        return r.x + "," + r.y + "," + r.width + "," + r.height;
    }

    protected override void Update()
    {
        ++frame;
        bool began = false;
        for (int i = 0; i < Input.touchCount; i++)
            began |= Input.GetTouch(i).phase == TouchPhase.Began;
        if (drawing && began)
            Debug.Log("demo-probe tap " + frame + " " + Time.time.ToString("R"));
        if (drawing && CheckConsoleToggle())
            Debug.Log("demo-probe console " + frame + " " + ConsoleShown);
        if (frame == 70)
        {
            Debug.Log("demo-probe captured " + CapturedLog.Contains("demo-probe console " ));
            StopLogCapture();
            drawing = false;
            GameObject screen = GameObject.Find("DemoScreen");
            screen.GetComponent<SundryDemoGUI>().enabled = true;
        }
        if (frame == 110)
            Debug.Log("demo-probe done");
    }

    void OnGUI()
    {
        if (!drawing)
            return;
        BeginColumn();
        bool on = ToggleButton(Caption, AlternateCaption);
        if (Event.current.type == EventType.Repaint)
        {
            Rect button = GUILayoutUtility.GetLastRect();
            string caption = on ? Caption : AlternateCaption;
            if (caption != shownCaption || button != lastButton)
                Debug.Log("demo-probe button " + frame + " " + caption + " " + Text(button));
            shownCaption = caption;
            lastButton = button;
        }
        EndColumn();
    }
}
