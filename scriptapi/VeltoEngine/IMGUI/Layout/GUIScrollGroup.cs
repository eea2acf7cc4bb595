namespace VeltoEngine
{
    /// A column whose content may be larger than its rectangle; keeps the
    /// content's own size range and which scrollbars take room.
    internal sealed class GUIScrollGroup : GUILayoutGroup
    {
        const float kMinimumScrollSize = 32;

        public float calcMinWidth, calcMaxWidth, calcMinHeight, calcMaxHeight;
        public float clientWidth, clientHeight;
        public bool allowHorizontalScroll = true, allowVerticalScroll = true;
        public bool needsHorizontalScrollbar, needsVerticalScrollbar;
        public GUIStyle horizontalScrollbar, verticalScrollbar;

        public override void CalcWidth()
        {
            float givenMin = minWidth, givenMax = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0;
                maxWidth = 0;
            }
            base.CalcWidth();
            calcMinWidth = minWidth;
            calcMaxWidth = maxWidth;
            if (allowHorizontalScroll)
            {
                if (minWidth > kMinimumScrollSize)
                    minWidth = kMinimumScrollSize;
                if (givenMin != 0)
                    minWidth = givenMin;
                if (givenMax != 0)
                {
                    maxWidth = givenMax;
                    stretchWidth = 0;
                }
            }
        }

        public override void CalcHeight()
        {
            float givenMin = minHeight, givenMax = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0;
                maxHeight = 0;
            }
            base.CalcHeight();
            calcMinHeight = minHeight;
            calcMaxHeight = maxHeight;
            if (needsHorizontalScrollbar)
            {
                float room = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                minHeight += room;
                maxHeight += room;
            }
            if (allowVerticalScroll)
            {
                if (minHeight > kMinimumScrollSize)
                    minHeight = kMinimumScrollSize;
                if (givenMin != 0)
                    minHeight = givenMin;
                if (givenMax != 0)
                {
                    maxHeight = givenMax;
                    stretchHeight = 0;
                }
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float w = width;
            if (needsVerticalScrollbar)
                w -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
            if (allowHorizontalScroll && w < calcMinWidth)
            {
                needsHorizontalScrollbar = true;
                minWidth = calcMinWidth;
                maxWidth = calcMaxWidth;
                base.SetHorizontal(x, calcMinWidth);
                rect.width = width;
                clientWidth = calcMinWidth;
                return;
            }
            needsHorizontalScrollbar = false;
            if (allowHorizontalScroll)
            {
                minWidth = calcMinWidth;
                maxWidth = calcMaxWidth;
            }
            base.SetHorizontal(x, w);
            rect.width = width;
            clientWidth = w;
        }

        public override void SetVertical(float y, float height)
        {
            float h = height;
            if (needsHorizontalScrollbar)
                h -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            if (allowVerticalScroll && h < calcMinHeight)
            {
                if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
                {
                    // The vertical scrollbar now takes room: lay the width out again.
                    clientWidth = rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left;
                    if (clientWidth < calcMinWidth)
                        clientWidth = calcMinWidth;
                    float outerWidth = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = outerWidth;
                }
                float savedMin = minHeight, savedMax = maxHeight;
                minHeight = calcMinHeight;
                maxHeight = calcMaxHeight;
                base.SetVertical(y, calcMinHeight);
                minHeight = savedMin;
                maxHeight = savedMax;
                rect.height = height;
                clientHeight = calcMinHeight;
                return;
            }
            if (allowVerticalScroll)
            {
                minHeight = calcMinHeight;
                maxHeight = calcMaxHeight;
            }
            base.SetVertical(y, h);
            rect.height = height;
            clientHeight = h;
        }
    }
}
