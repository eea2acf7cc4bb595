using System.Globalization;
using System.Text;
using VeltoEngine;

namespace GUILayoutCheck
{
    /// Prints the skin's font, every field of its 20 styles and custom styles
    /// and of the test skin's,
    /// styles found by names in other letter cases, and the measures of a
    /// table of texts in the label, button and box styles, at the first
    /// repaint.
    public class SkinProbe : MonoBehaviour
    {
        public static readonly string[] Texts = { "", "A", "Hello", "Hello world", "Wide WWW text", "two\nlines", "é ü" };
        public static readonly string[] MeasuredStyles = { "label", "button", "box" };
        public static readonly float[] Widths = { 60, 200 };
        public static readonly string[] Lookups = { "BUTTON", "Button", "buttonMID", "TextField", "nonesuch" };
        /// A skin of the scene's data: the built-in skin's styles with a text
        /// colour of its own for every state of every style.
        public GUISkin testSkin;
        bool m_Printed, m_Asked;
        GUISkin m_Skin;

        /// Before the first GUI event, with no current event: the built-in
        /// skin asked for a missing style warns without an event type.
        void Start()
        {
            GUISkin builtin = Resources.GetBuiltinResource<GUISkin>("GameSkin/GameSkin.guiskin");
            Debug.Log("SkinProbe: before any event " + (Event.current == null ? "no event" : "an event") + ", skin " +
                      (builtin != null ? builtin.name : "null") + ", missing '" +
                      (builtin != null ? builtin.GetStyle("beforeanyevent").name : "") + "'");
        }

        /// Outside the GUI's events (in Update, with the skin kept from the
        /// first repaint): a missing style asked of the skin warns, and a
        /// string turned into a style finds the style or warns likewise.
        void Update()
        {
            if (m_Skin == null || m_Asked)
                return;
            m_Asked = true;
            GUIStyle missing = m_Skin.GetStyle("nonesuch");
            GUIStyle button = "button";
            GUIStyle unknown = "unknownstyle";
            Debug.Log("SkinProbe: start missing '" + missing.name + "' button '" + button.name + "' unknown '" +
                      unknown.name + "'");
        }

        static string F(float v)
        {
            return v.ToString("F4", CultureInfo.InvariantCulture);
        }

        static string Offset(RectOffset o)
        {
            return o.left + " " + o.right + " " + o.top + " " + o.bottom;
        }

        static string State(GUIStyleState s)
        {
            Color c = s.textColor;
            return (s.background != null ? s.background.name : "null") + " " + F(c.r) + " " + F(c.g) + " " + F(c.b) +
                   " " + F(c.a);
        }

        static void Print(GUIStyle style)
        {
            Print(style, "style");
        }

        static void Print(GUIStyle style, string what)
        {
            StringBuilder line = new StringBuilder("SkinProbe: " + what + " '" + style.name + "'");
            GUIStyleState[] states = { style.normal, style.hover, style.active, style.focused, style.onNormal,
                                       style.onHover, style.onActive, style.onFocused };
            foreach (GUIStyleState state in states)
                line.Append(" | " + State(state));
            line.Append(" | " + Offset(style.border) + " | " + Offset(style.margin) + " | " + Offset(style.padding) +
                        " | " + Offset(style.overflow));
            line.Append(" | " + (style.font != null ? style.font.name : "null") + " " + style.fontSize + " " +
                        (int)style.fontStyle + " " + (int)style.alignment + " " + style.wordWrap + " " +
                        style.richText + " " + (int)style.clipping + " " + (int)style.imagePosition);
            line.Append(" | " + F(style.contentOffset.x) + " " + F(style.contentOffset.y) + " " + F(style.fixedWidth) +
                        " " + F(style.fixedHeight) + " " + style.stretchWidth + " " + style.stretchHeight);
            Debug.Log(line.ToString());
        }

        void OnGUI()
        {
            if (m_Printed || Event.current.type != EventType.Repaint)
                return;
            m_Printed = true;
            GUISkin skin = GUI.skin;
            m_Skin = skin;
            Debug.Log("SkinProbe: font " + (skin.font != null ? skin.font.name : "null"));
            foreach (GUIStyle style in Builtin(skin))
                Print(style);
            foreach (GUIStyle custom in skin.customStyles)
                Print(custom);
            if (testSkin == null)
                Debug.Log("SkinProbe: no test skin");
            else
            {
                foreach (GUIStyle style in Builtin(testSkin))
                    Print(style, "test style");
                foreach (GUIStyle custom in testSkin.customStyles)
                    Print(custom, "test style");
            }
            foreach (string lookup in Lookups)
            {
                GUIStyle found = skin.FindStyle(lookup);
                Debug.Log("SkinProbe: find '" + lookup + "' " + (found != null ? "'" + found.name + "'" : "null"));
            }
            foreach (string styleName in MeasuredStyles)
            {
                GUIStyle style = skin.FindStyle(styleName);
                for (int t = 0; t < Texts.Length; ++t)
                {
                    GUIContent content = new GUIContent(Texts[t]);
                    Vector2 size = style.CalcSize(content);
                    StringBuilder line = new StringBuilder("SkinProbe: measure " + styleName + " " + t + " size " +
                                                           F(size.x) + " " + F(size.y) + " heights");
                    foreach (float width in Widths)
                        line.Append(" " + F(style.CalcHeight(content, width)));
                    Debug.Log(line.ToString());
                }
            }
        }

        // The twenty styles in the skin's order.
        static GUIStyle[] Builtin(GUISkin s)
        {
            return new GUIStyle[] {
                s.box, s.button, s.toggle, s.label, s.textField, s.textArea, s.window, s.horizontalSlider,
                s.horizontalSliderThumb, s.verticalSlider, s.verticalSliderThumb, s.horizontalScrollbar,
                s.horizontalScrollbarThumb, s.horizontalScrollbarLeftButton, s.horizontalScrollbarRightButton,
                s.verticalScrollbar, s.verticalScrollbarThumb, s.verticalScrollbarUpButton,
                s.verticalScrollbarDownButton, s.scrollView
            };
        }
    }
}
