using VeltoEngine;

namespace GUILayoutCheck
{
    /// Fixed-rectangle text fields, a password field, a slider, a scrollbar
    /// and a scroll view of 30 labels, driven by the check's scenario of taps,
    /// drags and typing. Each event logs what the controls returned, whether
    /// the keyboard shows, GUI.changed and the hot control.
    public class GUIInputScene : MonoBehaviour
    {
        public static readonly Rect FieldA = new Rect(40, 700, 300, 40);
        public static readonly Rect Password = new Rect(40, 760, 300, 40);
        public static readonly Rect FieldB = new Rect(520, 620, 200, 40);
        public static readonly Rect Slider = new Rect(40, 880, 300, 30);
        public static readonly Rect Scrollbar = new Rect(40, 930, 300, 24);
        public static readonly Rect View = new Rect(400, 700, 200, 200);
        public const int Lines = 30;
        public const float LineHeight = 24;
        public const int ScrollToFrame = 100;

        string m_A = "", m_Password = "pw", m_B = "";
        float m_Slider = 2, m_Scrollbar = 0;
        Vector2 m_Scroll;
        GUIStyle m_Line;

        void OnGUI()
        {
            if (m_Line == null)
            {
                m_Line = new GUIStyle(GUI.skin.box);
                m_Line.margin = new RectOffset(0, 0, 0, 0);
            }
            Event current = Event.current;
            int type = (int)current.type;
            string inA = m_A;
            bool wasChanged = GUI.changed;
            GUI.changed = false;
            m_A = GUI.TextField(FieldA, m_A);
            bool changedA = GUI.changed;
            m_Password = GUI.PasswordField(Password, m_Password, '*', 8);
            m_B = GUI.TextField(FieldB, m_B, 5);
            m_Slider = GUI.HorizontalSlider(Slider, m_Slider, 0, 10);
            m_Scrollbar = GUI.HorizontalScrollbar(Scrollbar, m_Scrollbar, 10, 0, 100);
            m_Scroll = GUI.BeginScrollView(View, m_Scroll, new Rect(0, 0, 180, Lines * LineHeight));
            for (int i = 0; i < Lines; ++i)
                GUI.Box(new Rect(0, i * LineHeight, 180, LineHeight - 4), "Line " + i, m_Line);
            if (Time.frameCount >= ScrollToFrame && Time.frameCount < ScrollToFrame + 2 && type == 7)
                GUI.ScrollTo(new Rect(0, (Lines - 1) * LineHeight, 180, LineHeight - 4));
            GUI.EndScrollView();
            GUI.changed = GUI.changed || wasChanged;
            Debug.Log("GUIInput: frame " + Time.frameCount + " event " + type + " in '" + inA + "' a '" + m_A +
                      "' changed " + changedA + " password '" + m_Password + "' b '" + m_B + "' keyboard " +
                      TouchScreenKeyboard.visible + " hot " + GUIUtility.hotControl + " slider " + m_Slider +
                      " scrollbar " + m_Scrollbar + " scroll " + m_Scroll.y + " time " +
                      Time.realtimeSinceStartup.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
        }
    }
}
