using System;
using System.Collections.Generic;
using System.Reflection;
using VeltoEngine;

namespace GUISkinFuzz
{
    /// Fills a skin from a recipe of bytes (the harness writes it and reads
    /// it back), and uses a skin as the GUI does: its style map built, every
    /// built-in and custom name looked up in upper and lower case, every
    /// style's fields and one of its states read. The skin's private
    /// members are the engine module's own, reached by reflection.
    public static class Driver
    {
        const BindingFlags Private = BindingFlags.NonPublic | BindingFlags.Instance;
        static readonly string[] kFields = {
            "m_box", "m_button", "m_toggle", "m_label", "m_textField", "m_textArea", "m_window",
            "m_horizontalSlider", "m_horizontalSliderThumb", "m_verticalSlider", "m_verticalSliderThumb",
            "m_horizontalScrollbar", "m_horizontalScrollbarThumb", "m_horizontalScrollbarLeftButton",
            "m_horizontalScrollbarRightButton", "m_verticalScrollbar", "m_verticalScrollbarThumb",
            "m_verticalScrollbarUpButton", "m_verticalScrollbarDownButton", "m_scrollView"};
        static readonly string[] kNames = {"", "button", "buttonleft", "BUTTON", "\u00e9t\u00e9", "a b", "\0"};
        static readonly float[] kSizes = {0f, 1f, 16.5f, -3f, 1e9f, float.NaN, float.PositiveInfinity};
        const int MaxCustomStyles = 24;

        static string s_Fault = "";
        static byte[] s_Data;
        static int s_At;
        // The skin's members, looked up once: a lookup by name costs more than an input's use.
        static FieldInfo[] s_StyleFields;
        static FieldInfo s_CustomStyles, s_Settings, s_Map;
        static MethodInfo s_Apply;
        // The records' release their finalizers make, called when an input
        // ends (Release): freed then, an input leaves no native block for a
        // collection to find, and its objects die in the young generation.
        static Action<GUIStyle> s_FreeStyle;
        static Action<RectOffset> s_FreeOffset;

        public static void Setup()
        {
            Type type = typeof(GUISkin);
            s_StyleFields = new FieldInfo[kFields.Length];
            for (int i = 0; i < kFields.Length; ++i)
                s_StyleFields[i] = type.GetField(kFields[i], Private);
            s_CustomStyles = type.GetField("m_CustomStyles", Private);
            s_Settings = type.GetField("m_Settings", Private);
            s_Map = type.GetField("m_Styles", Private);
            s_Apply = type.GetMethod("Apply", Private);
            s_FreeStyle = (Action<GUIStyle>)Delegate.CreateDelegate(
                typeof(Action<GUIStyle>), typeof(GUIStyle).GetMethod("Cleanup", Private));
            s_FreeOffset = (Action<RectOffset>)Delegate.CreateDelegate(
                typeof(Action<RectOffset>), typeof(RectOffset).GetMethod("Cleanup", Private));
        }
        public static string Fault() { return s_Fault; }

        static int Next() { return s_At < s_Data.Length ? s_Data[s_At++] : 0; }
        static int Offset() { return Next() - 64; }

        static void SetOffset(RectOffset offset)
        {
            offset.left = Offset();
            offset.right = Offset();
            offset.top = Offset();
            offset.bottom = Offset();
        }

        static GUIStyle Style()
        {
            GUIStyle style = new GUIStyle();
            style.name = kNames[Next() % kNames.Length] + Next();
            // The margin is assigned from an offset of its own; the padding and
            // the border are set in the style's record: an offset of its own
            // is one more finalized object, and a skin has dozens of styles.
            RectOffset margin = new RectOffset(Offset(), Offset(), Offset(), Offset());
            style.margin = margin;
            s_FreeOffset(margin);
            SetOffset(style.padding);
            SetOffset(style.border);
            style.fixedWidth = kSizes[Next() % kSizes.Length];
            style.fixedHeight = kSizes[Next() % kSizes.Length];
            int flags = Next();
            style.wordWrap = (flags & 1) != 0;
            style.richText = (flags & 2) != 0;
            style.stretchWidth = (flags & 4) != 0;
            style.stretchHeight = (flags & 8) != 0;
            style.fontSize = Next() - 8;
            style.alignment = (TextAnchor)(Next() % 12);
            style.imagePosition = (ImagePosition)(Next() % 6);
            style.normal.textColor = new Color(Next() / 255f, Next() / 255f, Next() / 255f, Next() / 255f);
            return style;
        }

        public static void Fill(GUISkin skin, byte[] data)
        {
            s_Data = data;
            s_At = 0;
            foreach (FieldInfo field in s_StyleFields)
            {
                // Some styles stay missing.
                if (Next() % 5 != 0)
                    field.SetValue(skin, Style());
            }
            int custom = Next() % (MaxCustomStyles + 2) - 1;
            GUIStyle[] styles = custom < 0 ? null : new GUIStyle[custom];
            for (int i = 0; i < custom; ++i)
                styles[i] = Next() % 7 == 0 ? null : Style();
            s_CustomStyles.SetValue(skin, styles);
            if (Next() % 4 == 0)
                s_Settings.SetValue(skin, null);
        }

        /// Frees the records of a skin's styles, built-in and custom, as their
        /// finalizers would (those then find nothing left to free).
        public static void Release(GUISkin skin)
        {
            foreach (FieldInfo field in s_StyleFields)
            {
                GUIStyle style = (GUIStyle)field.GetValue(skin);
                if (style != null)
                    s_FreeStyle(style);
            }
            GUIStyle[] custom = (GUIStyle[])s_CustomStyles.GetValue(skin);
            if (custom == null)
                return;
            foreach (GUIStyle style in custom)
            {
                if (style != null)
                    s_FreeStyle(style);
            }
        }

        static int Broken(string why)
        {
            s_Fault = why;
            return 1;
        }

        // Keeps what was read from being left out. Numbers, not texts: a
        // colour's text costs a format call, and a skin has hundreds of them.
        static double s_Read;

        static void Read(RectOffset offset)
        {
            s_Read += offset.horizontal + offset.vertical + offset.left + offset.top;
        }

        static void Read(GUIStyle style)
        {
            s_Read += (style.name ?? "").Length + style.fixedWidth + style.fixedHeight + style.fontSize +
                      (int)style.alignment + (int)style.imagePosition + (style.wordWrap ? 1 : 0) +
                      (style.richText ? 2 : 0) + (style.stretchWidth ? 4 : 0) + style.clipOffset.x;
            Read(style.margin);
            Read(style.padding);
            Read(style.border);
            Read(style.overflow);
            Color color = State(style, s_StylesRead++ % 8).textColor;
            s_Read += color.r + color.g + color.b + color.a;
        }

        // One of a style's eight states, the next one for the next style: each
        // state's wrapper is a finalized object of its own, and all eight of
        // every style took about a twelfth of an input's time. The twenty
        // built-in styles still reach every state.
        static int s_StylesRead;

        static GUIStyleState State(GUIStyle style, int index)
        {
            switch (index)
            {
                case 0: return style.normal;
                case 1: return style.hover;
                case 2: return style.active;
                case 3: return style.focused;
                case 4: return style.onNormal;
                case 5: return style.onHover;
                case 6: return style.onActive;
                default: return style.onFocused;
            }
        }

        public static int Use(GUISkin skin)
        {
            s_StylesRead = 0;
            s_Apply.Invoke(skin, null);
            var map = (Dictionary<string, GUIStyle>)s_Map.GetValue(skin);
            if (map == null)
                return Broken("no style map after Apply");
            for (int i = 0; i < kFields.Length; ++i)
            {
                GUIStyle style = (GUIStyle)s_StyleFields[i].GetValue(skin);
                if (style == null)
                    return Broken(kFields[i] + " is missing after Apply");
                string name = kFields[i].Substring(2);
                GUIStyle found;
                if (!map.TryGetValue(name.ToUpperInvariant(), out found) ||
                    !map.TryGetValue(name.ToLowerInvariant(), out found))
                    return Broken("the map lacks " + name);
                Read(style);
            }
            GUIStyle[] custom = (GUIStyle[])s_CustomStyles.GetValue(skin);
            if (custom != null)
            {
                foreach (GUIStyle style in custom)
                {
                    if (style == null)
                        continue;
                    GUIStyle found;
                    if (!map.TryGetValue(style.name ?? "", out found))
                        return Broken("the map lacks the custom style '" + style.name + "'");
                    Read(style);
                }
            }
            GUISettings settings = skin.settings;
            if (settings != null)
                s_Read += settings.cursorColor.r + settings.selectionColor.a + (settings.firstFlag ? 1 : 0) +
                          (settings.secondFlag ? 2 : 0);
            return 0;
        }
    }
}
