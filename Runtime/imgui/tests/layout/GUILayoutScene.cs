using VeltoEngine;

namespace GUILayoutCheck
{
    /// Controls placed by automatic layout with the built-in skin: a boxed
    /// column of fixed height ending in a flexible space, a row of buttons
    /// with size options, a layout window and an area. In one frame's
    /// repaint every control's rectangle (GetLastRect) and result is logged;
    /// the check lays the same calls out itself.
    public class GUILayoutScene : MonoBehaviour
    {
        public const int LogFrame = 6;
        public static readonly Rect WindowStart = new Rect(30, 520, 220, 60);
        public static readonly Rect AreaRect = new Rect(300, 520, 200, 140);

        GUIStyle m_Odd;
        Rect m_WindowRect = WindowStart;
        bool m_Flag = true;
        string m_Name = "Velto";
        string m_Password = "secret";
        string m_Notes = "Two words";
        float m_Slider = 0.25f;
        Vector2 m_Scroll;
        public const int ScrollLabels = 30;

        static bool Logging
        {
            get { return Event.current.type == EventType.Repaint && Time.frameCount == LogFrame; }
        }

        static void Log(string name)
        {
            if (!Logging)
                return;
            Rect r = GUILayoutUtility.GetLastRect();
            Debug.Log("GUILayoutScene: rect " + name + " " + r.x + " " + r.y + " " + r.width + " " + r.height);
        }

        static void LogValue(string name, object value)
        {
            if (Logging)
                Debug.Log("GUILayoutScene: value " + name + " " + value);
        }

        void Start()
        {
            Debug.Log("GUILayoutScene: screen " + Screen.width + " " + Screen.height);
        }

        void OnGUI()
        {
            if (m_Odd == null)
            {
                // A button whose margins differ on every side, so that
                // neighbouring margins collapse to the larger one.
                m_Odd = new GUIStyle(GUI.skin.button);
                m_Odd.margin = new RectOffset(2, 9, 5, 1);
            }
            GUILayout.BeginVertical(GUI.skin.box, GUILayout.Height(400));
            GUILayout.Label("Layout panel");
            Log("label");
            bool pressed = GUILayout.Button("Press");
            Log("button");
            LogValue("button", pressed);
            m_Name = GUILayout.TextField(m_Name);
            Log("textfield");
            LogValue("textfield", m_Name);
            m_Password = GUILayout.PasswordField(m_Password, '*');
            Log("password");
            LogValue("password", m_Password);
            m_Notes = GUILayout.TextArea(m_Notes);
            Log("textarea");
            m_Slider = GUILayout.HorizontalSlider(m_Slider, 0, 1);
            Log("slider");
            LogValue("slider", m_Slider);
            m_Flag = GUILayout.Toggle(m_Flag, "Flag");
            Log("toggle");
            LogValue("toggle", m_Flag);
            GUILayout.FlexibleSpace();
            Log("flexible");
            GUILayout.Box("Bottom");
            Log("box");
            GUILayout.EndVertical();
            Log("column");

            GUILayout.BeginHorizontal();
            GUILayout.Button("W", GUILayout.Width(80));
            Log("width");
            GUILayout.Button("Min", m_Odd, GUILayout.MinWidth(120));
            Log("minwidth");
            GUILayout.Button("Fixed", GUILayout.ExpandWidth(false));
            Log("noexpand");
            GUILayout.Button("Tall", GUILayout.Height(40));
            Log("height");
            GUILayout.Space(10);
            Log("space");
            GUILayout.Label("end");
            Log("end");
            GUILayout.EndHorizontal();
            Log("row");

            m_Scroll = GUILayout.BeginScrollView(m_Scroll, GUILayout.Width(200), GUILayout.Height(150));
            for (int i = 0; i < ScrollLabels; ++i)
            {
                GUILayout.Label("Line " + i);
                Log("scroll" + i);
            }
            GUILayout.EndScrollView();
            Log("scrollview");

            m_WindowRect = GUILayout.Window(7, m_WindowRect, DoWindow, "Window");
            if (Logging)
                Debug.Log("GUILayoutScene: rect windowrect " + m_WindowRect.x + " " + m_WindowRect.y + " " +
                          m_WindowRect.width + " " + m_WindowRect.height);

            GUILayout.BeginArea(AreaRect, GUI.skin.box);
            GUILayout.Label("Area");
            Log("arealabel");
            GUILayout.Button("Inside");
            Log("areabutton");
            GUILayout.EndArea();
        }

        void DoWindow(int id)
        {
            GUILayout.Label("In the window");
            Log("windowlabel");
            GUILayout.BeginHorizontal();
            GUILayout.Button("One");
            Log("windowone");
            GUILayout.Button("Two");
            Log("windowtwo");
            GUILayout.EndHorizontal();
            Log("windowrow");
        }
    }
}
