namespace VeltoEngine
{
    /// A selection grid's entry: its size from the buttons' sizes, columns,
    /// rows and the button style's margins between them.
    internal sealed class LayoutGridSizer : GUILayoutEntry
    {
        readonly int m_Count, m_XCount;
        float m_MinButtonWidth = -1, m_MaxButtonWidth = -1, m_MinButtonHeight = -1, m_MaxButtonHeight = -1;

        int rows { get { return m_Count / m_XCount + (m_Count % m_XCount != 0 ? 1 : 0); } }

        public LayoutGridSizer(GUIContent[] contents, int xCount, GUIStyle buttonStyle, GUILayoutOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            m_Count = contents.Length;
            m_XCount = xCount;
            ApplyStyleSettings(buttonStyle);
            ApplyOptions(options);
            if (xCount == 0 || m_Count == 0)
                return;
            RectOffset margin = buttonStyle.margin;
            float hSpacing = System.Math.Max(margin.left, margin.right) * (m_XCount - 1);
            float vSpacing = System.Math.Max(margin.top, margin.bottom) * (rows - 1);
            if (buttonStyle.fixedWidth != 0)
                m_MinButtonWidth = m_MaxButtonWidth = buttonStyle.fixedWidth;
            if (buttonStyle.fixedHeight != 0)
                m_MinButtonHeight = m_MaxButtonHeight = buttonStyle.fixedHeight;
            if (m_MinButtonWidth == -1)
            {
                if (minWidth != 0)
                    m_MinButtonWidth = (minWidth - hSpacing) / m_XCount;
                if (maxWidth != 0)
                    m_MaxButtonWidth = (maxWidth - hSpacing) / m_XCount;
            }
            if (m_MinButtonHeight == -1)
            {
                if (minHeight != 0)
                    m_MinButtonHeight = (minHeight - vSpacing) / rows;
                if (maxHeight != 0)
                    m_MaxButtonHeight = (maxHeight - vSpacing) / rows;
            }
            if (m_MinButtonWidth == -1 || m_MaxButtonWidth == -1 || m_MinButtonHeight == -1 || m_MaxButtonHeight == -1)
            {
                float w = 0, h = 0;
                foreach (GUIContent content in contents)
                {
                    Vector2 size = buttonStyle.CalcSize(content);
                    w = Mathf.Max(w, size.x);
                    h = Mathf.Max(h, size.y);
                }
                if (m_MinButtonWidth == -1)
                    m_MinButtonWidth = m_MaxButtonWidth == -1 ? w : Mathf.Min(w, m_MaxButtonWidth);
                if (m_MaxButtonWidth == -1)
                    m_MaxButtonWidth = m_MinButtonWidth == -1 ? w : Mathf.Max(w, m_MinButtonWidth);
                if (m_MinButtonHeight == -1)
                    m_MinButtonHeight = m_MaxButtonHeight == -1 ? h : Mathf.Min(h, m_MaxButtonHeight);
                if (m_MaxButtonHeight == -1)
                    m_MaxButtonHeight = m_MinButtonHeight == -1 ? h : Mathf.Max(h, m_MinButtonHeight);
            }
            minWidth = m_MinButtonWidth * m_XCount + hSpacing;
            maxWidth = m_MaxButtonWidth * m_XCount + hSpacing;
            minHeight = m_MinButtonHeight * rows + vSpacing;
            maxHeight = m_MaxButtonHeight * rows + vSpacing;
        }
    }
}
