using System;
using System.Text;

namespace VeltoEngine
{
    /// One sized element of automatic layout: its size range, stretch weights
    /// and the style whose margins surround it.
    internal class GUILayoutEntry
    {
        public float minWidth, maxWidth, minHeight, maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        public int stretchWidth, stretchHeight;
        GUIStyle m_Style = GUIStyle.none;

        internal static Rect placeholderRect = new Rect(0, 0, 1, 1);
        protected static int debugIndent = 0;

        public GUIStyle style
        {
            get { return m_Style; }
            set { m_Style = value ?? GUIStyle.none; ApplyStyleSettings(m_Style); }
        }

        public virtual RectOffset margin { get { return style.margin; } }

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style;
        }

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                              GUILayoutOption[] options)
            : this(minWidth, maxWidth, minHeight, maxHeight, style)
        {
            ApplyOptions(options);
        }

        public virtual void CalcWidth() { }
        public virtual void CalcHeight() { }

        public virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        protected virtual void ApplyStyleSettings(GUIStyle style)
        {
            if (style == null)
                style = GUIStyle.none;
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        public virtual void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOption option in options)
            {
                switch (option.kind)
                {
                    case GUILayoutOption.LayoutOptionKind.FixedWidth:
                        minWidth = maxWidth = (float)option.value;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOption.LayoutOptionKind.FixedHeight:
                        minHeight = maxHeight = (float)option.value;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOption.LayoutOptionKind.MinWidth:
                        minWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case GUILayoutOption.LayoutOptionKind.MaxWidth:
                        maxWidth = (float)option.value;
                        if (minWidth > maxWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOption.LayoutOptionKind.MinHeight:
                        minHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case GUILayoutOption.LayoutOptionKind.MaxHeight:
                        maxHeight = (float)option.value;
                        if (minHeight > maxHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOption.LayoutOptionKind.StretchWidth:
                        stretchWidth = (int)option.value;
                        break;
                    case GUILayoutOption.LayoutOptionKind.StretchHeight:
                        stretchHeight = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        protected static string Indent()
        {
            return new string(' ', debugIndent);
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.Append(Indent());
            text.Append(style != null ? style.name : "<no style>");
            text.Append(' ').Append(GetType().Name);
            text.Append(" x ").Append(rect.x).Append('-').Append(rect.xMax);
            text.Append(" y ").Append(rect.y).Append('-').Append(rect.yMax);
            text.Append(" width ").Append(minWidth).Append('-').Append(maxWidth);
            if (stretchWidth != 0)
                text.Append('+');
            text.Append(" height ").Append(minHeight).Append('-').Append(maxHeight);
            if (stretchHeight != 0)
                text.Append('+');
            return text.ToString();
        }
    }
}
