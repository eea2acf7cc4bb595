using System;
using System.Collections.Generic;
using System.Text;

namespace VeltoEngine
{
    /// A row or column of layout entries; itself an entry of its parent.
    /// The width pass runs children before parents, the placement passes
    /// parents before children.
    internal class GUILayoutGroup : GUILayoutEntry
    {
        public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
        // From the pool, not new: a new offset is a native record, and every
        // layout event makes its groups again (see GUILayoutUtility.Recycle).
        public RectOffset ownMargin = TakeMargin();
        public bool isVertical = true;
        public bool resetOrigin;
        public float spacing;
        public bool isWindow;
        public int windowID = -1;
        public int cursor;
        public int stretchSumX = 100, stretchSumY = 100;
        public bool heightGiven, widthGiven;
        public float childMinWidth = 100, childMaxWidth = 100, childMinHeight = 100, childMaxHeight = 100;

        public override RectOffset margin { get { return ownMargin; } }

        public GUILayoutGroup() : base(0, 0, 0, 0, GUIStyle.none) { }

        public GUILayoutGroup(GUIStyle style, GUILayoutOption[] options) : base(0, 0, 0, 0, style)
        {
            if (options != null)
                ApplyOptions(options);
            ownMargin.left = this.style.margin.left;
            ownMargin.right = this.style.margin.right;
            ownMargin.top = this.style.margin.top;
            ownMargin.bottom = this.style.margin.bottom;
        }

        public override void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch (option.kind)
                {
                    case GUILayoutOption.LayoutOptionKind.FixedWidth:
                    case GUILayoutOption.LayoutOptionKind.MinWidth:
                    case GUILayoutOption.LayoutOptionKind.MaxWidth:
                        heightGiven = true;
                        break;
                    case GUILayoutOption.LayoutOptionKind.FixedHeight:
                    case GUILayoutOption.LayoutOptionKind.MinHeight:
                    case GUILayoutOption.LayoutOptionKind.MaxHeight:
                        widthGiven = true;
                        break;
                    case GUILayoutOption.LayoutOptionKind.Spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        protected override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            RectOffset m = this.style.margin;
            ownMargin.left = m.left;
            ownMargin.right = m.right;
            ownMargin.top = m.top;
            ownMargin.bottom = m.bottom;
        }

        static readonly Stack<RectOffset> s_FreeMargins = new Stack<RectOffset>();

        static RectOffset TakeMargin()
        {
            if (s_FreeMargins.Count == 0)
                return new RectOffset();
            RectOffset margin = s_FreeMargins.Pop();
            margin.left = margin.right = margin.top = margin.bottom = 0;
            return margin;
        }

        /// Gives this group's and its nested groups' margins back to the pool,
        /// once the layout event after theirs has made their tree again; a
        /// group used after that fails at once rather than share a margin.
        internal void ReleaseMargins()
        {
            if (ownMargin == null)
                return;
            s_FreeMargins.Push(ownMargin);
            ownMargin = null;
            foreach (GUILayoutEntry entry in entries)
            {
                GUILayoutGroup group = entry as GUILayoutGroup;
                if (group != null)
                    group.ReleaseMargins();
            }
        }

        public void ResetCursor() { cursor = 0; }

        public void Add(GUILayoutEntry e) { entries.Add(e); }

        public GUILayoutEntry GetNext()
        {
            if (cursor < entries.Count)
                return entries[cursor++];
            throw new ArgumentException(PastEndMessage());
        }

        public Rect PeekNext()
        {
            if (cursor < entries.Count)
                return entries[cursor].rect;
            throw new ArgumentException(PastEndMessage());
        }

        public Rect GetLast()
        {
            if (cursor == 0)
            {
                Debug.LogError("GUILayout: no control has been laid out in this group yet.");
                return placeholderRect;
            }
            if (cursor > entries.Count)
            {
                Debug.LogError("GUILayout: the last control's index " + cursor + " is past the group's " +
                               entries.Count + " entries in event " + Event.current.type + ".");
                return placeholderRect;
            }
            return entries[cursor - 1].rect;
        }

        string PastEndMessage()
        {
            return "GUILayout: control " + cursor + " was asked for, but the group has only " + entries.Count +
                   " entries in event " + Event.current.rawType +
                   ". Mismatched Begin and End calls, or more controls than in the Layout event.";
        }

        static bool IsSpace(GUILayoutEntry e)
        {
            return e.style == GUILayoutUtility.spaceStyleNoReset;
        }

        bool StyleIsEmpty { get { return style == GUIStyle.none; } }

        public override void CalcWidth()
        {
            if (entries.Count == 0)
            {
                maxWidth = minWidth = style.padding.horizontal;
                return;
            }
            childMinWidth = childMaxWidth = 0;
            stretchSumX = 0;
            int left = 0, right = 0;
            bool first = true;
            if (isVertical)
            {
                foreach (GUILayoutEntry child in entries)
                {
                    child.CalcWidth();
                    RectOffset m = child.margin;
                    if (!IsSpace(child))
                    {
                        if (first)
                        {
                            left = m.left;
                            right = m.right;
                            first = false;
                        }
                        else
                        {
                            left = Math.Min(m.left, left);
                            right = Math.Min(m.right, right);
                        }
                        childMinWidth = Mathf.Max(child.minWidth + m.horizontal, childMinWidth);
                        childMaxWidth = Mathf.Max(child.maxWidth + m.horizontal, childMaxWidth);
                    }
                    stretchSumX += child.stretchWidth;
                }
                childMinWidth -= left + right;
                childMaxWidth -= left + right;
            }
            else
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry child in entries)
                {
                    child.CalcWidth();
                    RectOffset m = child.margin;
                    if (IsSpace(child))
                    {
                        childMinWidth += child.minWidth;
                        childMaxWidth += child.maxWidth;
                    }
                    else
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                            gap = lastMargin > m.left ? lastMargin : m.left;
                        childMinWidth += child.minWidth + spacing + gap;
                        childMaxWidth += child.maxWidth + spacing + gap;
                        lastMargin = m.right;
                    }
                    stretchSumX += child.stretchWidth;
                }
                childMinWidth -= spacing;
                childMaxWidth -= spacing;
                left = entries[0].margin.left;
                right = lastMargin;
            }
            float leftPad, rightPad;
            if (!StyleIsEmpty || widthGiven)
            {
                leftPad = Math.Max(style.padding.left, left);
                rightPad = Math.Max(style.padding.right, right);
            }
            else
            {
                ownMargin.left = left;
                ownMargin.right = right;
                leftPad = rightPad = 0;
            }
            minWidth = Mathf.Max(minWidth, childMinWidth + leftPad + rightPad);
            if (maxWidth == 0)
            {
                stretchWidth += stretchSumX + (style.stretchWidth ? 1 : 0);
                maxWidth = childMaxWidth + leftPad + rightPad;
            }
            else
                stretchWidth = 0;
            maxWidth = Mathf.Max(maxWidth, minWidth);
            if (style.fixedWidth != 0)
            {
                maxWidth = minWidth = style.fixedWidth;
                stretchWidth = 0;
            }
        }

        public override void CalcHeight()
        {
            if (entries.Count == 0)
            {
                maxHeight = minHeight = style.padding.vertical;
                return;
            }
            childMinHeight = childMaxHeight = 0;
            stretchSumY = 0;
            int top = 0, bottom = 0;
            bool first = true;
            if (isVertical)
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry child in entries)
                {
                    child.CalcHeight();
                    RectOffset m = child.margin;
                    if (IsSpace(child))
                    {
                        childMinHeight += child.minHeight;
                        childMaxHeight += child.maxHeight;
                    }
                    else
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                            gap = lastMargin > m.top ? lastMargin : m.top;
                        childMinHeight += child.minHeight + spacing + gap;
                        childMaxHeight += child.maxHeight + spacing + gap;
                        lastMargin = m.bottom;
                    }
                    stretchSumY += child.stretchHeight;
                }
                childMinHeight -= spacing;
                childMaxHeight -= spacing;
                top = entries[0].margin.top;
                bottom = lastMargin;
            }
            else
            {
                foreach (GUILayoutEntry child in entries)
                {
                    child.CalcHeight();
                    RectOffset m = child.margin;
                    if (!IsSpace(child))
                    {
                        if (first)
                        {
                            top = m.top;
                            bottom = m.bottom;
                            first = false;
                        }
                        else
                        {
                            top = Math.Min(m.top, top);
                            bottom = Math.Min(m.bottom, bottom);
                        }
                        childMinHeight = Mathf.Max(child.minHeight, childMinHeight);
                        childMaxHeight = Mathf.Max(child.maxHeight, childMaxHeight);
                    }
                    stretchSumY += child.stretchHeight;
                }
            }
            float topPad, bottomPad;
            if (!StyleIsEmpty || heightGiven)
            {
                topPad = Math.Max(style.padding.top, top);
                bottomPad = Math.Max(style.padding.bottom, bottom);
            }
            else
            {
                ownMargin.top = top;
                ownMargin.bottom = bottom;
                topPad = bottomPad = 0;
            }
            minHeight = Mathf.Max(minHeight, childMinHeight + topPad + bottomPad);
            if (maxHeight == 0)
            {
                stretchHeight += stretchSumY + (style.stretchHeight ? 1 : 0);
                maxHeight = childMaxHeight + topPad + bottomPad;
            }
            else
                stretchHeight = 0;
            maxHeight = Mathf.Max(maxHeight, minHeight);
            if (style.fixedHeight != 0)
            {
                maxHeight = minHeight = style.fixedHeight;
                stretchHeight = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (resetOrigin)
                x = 0;
            if (isVertical)
            {
                if (!StyleIsEmpty)
                {
                    RectOffset padding = style.padding;
                    foreach (GUILayoutEntry child in entries)
                    {
                        RectOffset m = child.margin;
                        float l = Math.Max(m.left, padding.left);
                        float childX = x + l;
                        float childWidth = width - Math.Max(m.right, padding.right) - l;
                        PlaceAcross(child, childX, childWidth, true);
                    }
                }
                else
                {
                    float x0 = x - margin.left;
                    float w0 = width + margin.horizontal;
                    foreach (GUILayoutEntry child in entries)
                    {
                        RectOffset m = child.margin;
                        PlaceAcross(child, x0 + m.left, w0 - m.horizontal, true);
                    }
                }
                return;
            }
            if (!StyleIsEmpty)
            {
                float l = style.padding.left, r = style.padding.right;
                if (entries.Count != 0)
                {
                    l = Mathf.Max(l, entries[0].margin.left);
                    r = Mathf.Max(r, entries[entries.Count - 1].margin.right);
                }
                x += l;
                width -= r + l;
            }
            float avail = width - spacing * (entries.Count - 1);
            float t = 0;
            if (childMinWidth != childMaxWidth)
                t = Mathf.Clamp((avail - childMinWidth) / (childMaxWidth - childMinWidth), 0, 1);
            float extra = 0;
            if (avail > childMaxWidth && stretchSumX > 0)
                extra = (avail - childMaxWidth) / stretchSumX;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntry child in entries)
            {
                float w = Mathf.Lerp(child.minWidth, child.maxWidth, t) + extra * child.stretchWidth;
                if (!IsSpace(child))
                {
                    int gap = child.margin.left;
                    if (first)
                    {
                        gap = 0;
                        first = false;
                    }
                    x += lastMargin > gap ? lastMargin : gap;
                    lastMargin = child.margin.right;
                }
                child.SetHorizontal(Mathf.Round(x), Mathf.Round(w));
                x += w + spacing;
            }
        }

        static void PlaceAcross(GUILayoutEntry child, float position, float size, bool horizontal)
        {
            if (horizontal)
            {
                if (child.stretchWidth != 0)
                    child.SetHorizontal(position, size);
                else
                    child.SetHorizontal(position, Mathf.Clamp(size, child.minWidth, child.maxWidth));
            }
            else
            {
                if (child.stretchHeight != 0)
                    child.SetVertical(position, size);
                else
                    child.SetVertical(position, Mathf.Clamp(size, child.minHeight, child.maxHeight));
            }
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            if (resetOrigin)
                y = 0;
            if (isVertical)
            {
                if (!StyleIsEmpty)
                {
                    float top = style.padding.top, bottom = style.padding.bottom;
                    top = Mathf.Max(top, entries[0].margin.top);
                    bottom = Mathf.Max(bottom, entries[entries.Count - 1].margin.bottom);
                    y += top;
                    height -= bottom + top;
                }
                float avail = height - spacing * (entries.Count - 1);
                float t = 0;
                if (childMinHeight != childMaxHeight)
                    t = Mathf.Clamp((avail - childMinHeight) / (childMaxHeight - childMinHeight), 0, 1);
                float extra = 0;
                if (avail > childMaxHeight && stretchSumY > 0)
                    extra = (avail - childMaxHeight) / stretchSumY;
                int lastMargin = 0;
                bool first = true;
                foreach (GUILayoutEntry child in entries)
                {
                    float h = Mathf.Lerp(child.minHeight, child.maxHeight, t) + extra * child.stretchHeight;
                    if (!IsSpace(child))
                    {
                        int gap = child.margin.top;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        y += lastMargin > gap ? lastMargin : gap;
                        lastMargin = child.margin.bottom;
                    }
                    child.SetVertical(Mathf.Round(y), Mathf.Round(h));
                    y += h + spacing;
                }
                return;
            }
            if (!StyleIsEmpty)
            {
                RectOffset padding = style.padding;
                foreach (GUILayoutEntry child in entries)
                {
                    RectOffset m = child.margin;
                    float tp = Math.Max(m.top, padding.top);
                    PlaceAcross(child, y + tp, height - Math.Max(m.bottom, padding.bottom) - tp, false);
                }
            }
            else
            {
                float y0 = y - margin.top;
                float h0 = height + margin.vertical;
                foreach (GUILayoutEntry child in entries)
                {
                    RectOffset m = child.margin;
                    PlaceAcross(child, y0 + m.top, h0 - m.vertical, false);
                }
            }
        }

        public override string ToString()
        {
            string indent = Indent();
            StringBuilder text = new StringBuilder();
            text.Append(base.ToString()).Append(" children height ").Append(childMinHeight)
                .Append(" {\n");
            debugIndent += 4;
            try
            {
                foreach (GUILayoutEntry child in entries)
                    text.Append(child.ToString()).Append(",\n");
            }
            finally
            {
                debugIndent -= 4;
            }
            text.Append(indent).Append('}');
            return text.ToString();
        }
    }
}
