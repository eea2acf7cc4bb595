using System;
using System.Collections;
using System.Collections.Generic;

namespace VeltoEngine
{
    /// The set of styles the immediate-mode GUI draws with: a default font,
    /// twenty styles, one per kind of control, custom styles and settings.
    [Serializable]
    public sealed class GUISkin : ScriptableObject
    {
        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_box;
        [SerializeField] GUIStyle m_button;
        [SerializeField] GUIStyle m_toggle;
        [SerializeField] GUIStyle m_label;
        [SerializeField] GUIStyle m_textField;
        [SerializeField] GUIStyle m_textArea;
        [SerializeField] GUIStyle m_window;
        [SerializeField] GUIStyle m_horizontalSlider;
        [SerializeField] GUIStyle m_horizontalSliderThumb;
        [SerializeField] GUIStyle m_verticalSlider;
        [SerializeField] GUIStyle m_verticalSliderThumb;
        [SerializeField] GUIStyle m_horizontalScrollbar;
        [SerializeField] GUIStyle m_horizontalScrollbarThumb;
        [SerializeField] GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_verticalScrollbar;
        [SerializeField] GUIStyle m_verticalScrollbarThumb;
        [SerializeField] GUIStyle m_verticalScrollbarUpButton;
        [SerializeField] GUIStyle m_verticalScrollbarDownButton;
        [SerializeField] GUIStyle m_scrollView;
        [SerializeField] internal GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();

        Dictionary<string, GUIStyle> m_Styles;
        static GUIStyle ms_Error;

        internal static GUISkin current;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        internal void OnEnable()
        {
            Apply();
        }

        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (current == this)
                    GUIStyle.SetDefaultFont(m_Font);
                Apply();
            }
        }

        public GUIStyle box { get { return m_box; } set { m_box = value; Apply(); } }
        public GUIStyle button { get { return m_button; } set { m_button = value; Apply(); } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; Apply(); } }
        public GUIStyle label { get { return m_label; } set { m_label = value; Apply(); } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; Apply(); } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; Apply(); } }
        public GUIStyle window { get { return m_window; } set { m_window = value; Apply(); } }
        public GUIStyle horizontalSlider { get { return m_horizontalSlider; } set { m_horizontalSlider = value; Apply(); } }
        public GUIStyle horizontalSliderThumb { get { return m_horizontalSliderThumb; } set { m_horizontalSliderThumb = value; Apply(); } }
        public GUIStyle verticalSlider { get { return m_verticalSlider; } set { m_verticalSlider = value; Apply(); } }
        public GUIStyle verticalSliderThumb { get { return m_verticalSliderThumb; } set { m_verticalSliderThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbar { get { return m_horizontalScrollbar; } set { m_horizontalScrollbar = value; Apply(); } }
        public GUIStyle horizontalScrollbarThumb { get { return m_horizontalScrollbarThumb; } set { m_horizontalScrollbarThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_horizontalScrollbarLeftButton; } set { m_horizontalScrollbarLeftButton = value; Apply(); } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_horizontalScrollbarRightButton; } set { m_horizontalScrollbarRightButton = value; Apply(); } }
        public GUIStyle verticalScrollbar { get { return m_verticalScrollbar; } set { m_verticalScrollbar = value; Apply(); } }
        public GUIStyle verticalScrollbarThumb { get { return m_verticalScrollbarThumb; } set { m_verticalScrollbarThumb = value; Apply(); } }
        public GUIStyle verticalScrollbarUpButton { get { return m_verticalScrollbarUpButton; } set { m_verticalScrollbarUpButton = value; Apply(); } }
        public GUIStyle verticalScrollbarDownButton { get { return m_verticalScrollbarDownButton; } set { m_verticalScrollbarDownButton = value; Apply(); } }
        public GUIStyle scrollView { get { return m_scrollView; } set { m_scrollView = value; Apply(); } }

        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; Apply(); } }
        public GUISettings settings { get { return m_Settings; } }

        internal static GUIStyle error
        {
            get
            {
                if (ms_Error == null)
                    ms_Error = new GUIStyle();
                return ms_Error;
            }
        }

        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("GUISkin: the custom styles are null.");
            BuildStyleCache();
        }

        // The twenty styles in the order the cache fills them.
        GUIStyle Field(int index)
        {
            switch (index)
            {
                case 0: return m_box;
                case 1: return m_button;
                case 2: return m_toggle;
                case 3: return m_label;
                case 4: return m_window;
                case 5: return m_textField;
                case 6: return m_textArea;
                case 7: return m_horizontalSlider;
                case 8: return m_horizontalSliderThumb;
                case 9: return m_verticalSlider;
                case 10: return m_verticalSliderThumb;
                case 11: return m_horizontalScrollbar;
                case 12: return m_horizontalScrollbarThumb;
                case 13: return m_horizontalScrollbarLeftButton;
                case 14: return m_horizontalScrollbarRightButton;
                case 15: return m_verticalScrollbar;
                case 16: return m_verticalScrollbarThumb;
                case 17: return m_verticalScrollbarUpButton;
                case 18: return m_verticalScrollbarDownButton;
                default: return m_scrollView;
            }
        }

        void SetField(int index, GUIStyle style)
        {
            switch (index)
            {
                case 0: m_box = style; break;
                case 1: m_button = style; break;
                case 2: m_toggle = style; break;
                case 3: m_label = style; break;
                case 4: m_window = style; break;
                case 5: m_textField = style; break;
                case 6: m_textArea = style; break;
                case 7: m_horizontalSlider = style; break;
                case 8: m_horizontalSliderThumb = style; break;
                case 9: m_verticalSlider = style; break;
                case 10: m_verticalSliderThumb = style; break;
                case 11: m_horizontalScrollbar = style; break;
                case 12: m_horizontalScrollbarThumb = style; break;
                case 13: m_horizontalScrollbarLeftButton = style; break;
                case 14: m_horizontalScrollbarRightButton = style; break;
                case 15: m_verticalScrollbar = style; break;
                case 16: m_verticalScrollbarThumb = style; break;
                case 17: m_verticalScrollbarUpButton = style; break;
                case 18: m_verticalScrollbarDownButton = style; break;
                default: m_scrollView = style; break;
            }
        }

        static readonly string[] s_FieldNames = {
            "box", "button", "toggle", "label", "window", "textField", "textArea", "horizontalSlider",
            "horizontalSliderThumb", "verticalSlider", "verticalSliderThumb", "horizontalScrollbar",
            "horizontalScrollbarThumb", "horizontalScrollbarLeftButton", "horizontalScrollbarRightButton",
            "verticalScrollbar", "verticalScrollbarThumb", "verticalScrollbarUpButton",
            "verticalScrollbarDownButton", "scrollView"
        };

        internal void BuildStyleCache()
        {
            for (int i = 0; i < 20; ++i)
            {
                if (Field(i) == null)
                    SetField(i, new GUIStyle());
            }
            m_Styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            for (int i = 0; i < 20; ++i)
            {
                GUIStyle style = Field(i);
                m_Styles[s_FieldNames[i]] = style;
                style.name = s_FieldNames[i];
            }
            if (m_CustomStyles != null)
            {
                for (int i = 0; i < m_CustomStyles.Length; ++i)
                {
                    if (m_CustomStyles[i] != null)
                        m_Styles[m_CustomStyles[i].name] = m_CustomStyles[i];
                }
            }
            error.stretchHeight = true;
            error.normal.textColor = Color.red;
        }

        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("GUISkin is missing");
                return null;
            }
            if (m_Styles == null)
                BuildStyleCache();
            GUIStyle style;
            return m_Styles.TryGetValue(styleName, out style) ? style : null;
        }

        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Event evt = Event.current;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " +
                             (evt != null ? evt.type.ToString() : "outside any GUI event"));
            return error;
        }

        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(font);
        }

        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleCache();
            return m_Styles.Values.GetEnumerator();
        }
    }
}
