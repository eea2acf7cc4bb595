namespace VeltoEngine
{
    public partial class GUI
    {
        // ----- Scroll views -----

        /// What a scroll view keeps between events, under its control ID.
        internal class ScrollViewState
        {
            public Rect position;
            public Rect visibleRect;
            public Rect viewRect;
            public Vector2 scrollPosition;
            public bool apply;

            public void ScrollTo(Rect position) { ScrollTowards(position, float.PositiveInfinity); }

            public bool ScrollTowards(Rect position, float maxDelta)
            {
                Vector2 v = ScrollNeeded(position);
                if (v.sqrMagnitude < 0.0001f)
                    return false;
                if (maxDelta == 0)
                    return true;
                if (v.magnitude > maxDelta)
                    v = v.normalized * maxDelta;
                scrollPosition += v;
                apply = true;
                return true;
            }

            public Vector2 ScrollNeeded(Rect position)
            {
                Rect visible = visibleRect;
                visible.x += scrollPosition.x;
                visible.y += scrollPosition.y;
                float d = position.width - visibleRect.width;
                if (d > 0)
                {
                    position.width -= d;
                    position.x += d * 0.5f;
                }
                d = position.height - visibleRect.height;
                if (d > 0)
                {
                    position.height -= d;
                    position.y += d * 0.5f;
                }
                Vector2 v = Vector2.zero;
                if (position.xMax > visible.xMax)
                    v.x = position.xMax - visible.xMax;
                else if (position.x < visible.x)
                    v.x = -(visible.x - position.x);
                if (position.yMax > visible.yMax)
                    v.y = position.yMax - visible.yMax;
                else if (position.y < visible.y)
                    v.y = -(visible.y - position.y);
                Rect inner = viewRect;
                inner.width = Mathf.Max(inner.width, visibleRect.width);
                inner.height = Mathf.Max(inner.height, visibleRect.height);
                v.x = Mathf.Clamp(v.x, inner.x - scrollPosition.x, inner.xMax - visibleRect.width - scrollPosition.x);
                v.y = Mathf.Clamp(v.y, inner.y - scrollPosition.y, inner.yMax - visibleRect.height - scrollPosition.y);
                return v;
            }
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            GUISkin s = skin;
            return BeginScrollView(position, scrollPosition, viewRect, false, false, s.horizontalScrollbar,
                                   s.verticalScrollbar, s.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            GUISkin s = skin;
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   s.horizontalScrollbar, s.verticalScrollbar, s.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                                   verticalScrollbar, skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   horizontalScrollbar, verticalScrollbar, null);
        }

        static void ScrollbarPlaceholderIDs()
        {
            GUIUtility.GetControlID(sliderHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                              GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            // No background is the empty style.
            if (background == null)
                background = GUIStyle.none;
            int id = GUIUtility.GetControlID(scrollViewHint, FocusType.Passive);
            ScrollViewState state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.viewRect = viewRect;
            state.visibleRect = viewRect;
            state.visibleRect.width = position.width;
            state.visibleRect.height = position.height;
            scrollViewStates.Push(state);
            Rect screenRect = position;
            Event evt = Event.current;
            switch (evt.type)
            {
                case EventType.Layout:
                    ScrollbarPlaceholderIDs();
                    ScrollbarPlaceholderIDs();
                    break;
                case EventType.Used:
                    break;
                default:
                {
                    bool needsVertical = alwaysShowVertical, needsHorizontal = alwaysShowHorizontal;
                    // The visible size and the viewport both lose the scrollbar's
                    // whole room (its size and its margin).
                    float hRoom = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    float vRoom = verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                    if (needsHorizontal || viewRect.width > screenRect.width)
                    {
                        state.visibleRect.height = position.height - hRoom;
                        screenRect.height -= hRoom;
                        needsHorizontal = true;
                    }
                    if (needsVertical || viewRect.height > screenRect.height)
                    {
                        state.visibleRect.width = position.width - vRoom;
                        screenRect.width -= vRoom;
                        needsVertical = true;
                        if (!needsHorizontal && viewRect.width > screenRect.width)
                        {
                            state.visibleRect.height = position.height - hRoom;
                            screenRect.height -= hRoom;
                            needsHorizontal = true;
                        }
                    }
                    if (evt.type == EventType.Repaint && background != GUIStyle.none)
                        background.Draw(position, position.Contains(evt.mousePosition), false,
                                        needsHorizontal && needsVertical, false);
                    if (needsHorizontal && horizontalScrollbar != GUIStyle.none)
                        scrollPosition.x = HorizontalScrollbar(
                            new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight, screenRect.width,
                                     horizontalScrollbar.fixedHeight),
                            scrollPosition.x, screenRect.width, 0, viewRect.width, horizontalScrollbar);
                    else
                    {
                        ScrollbarPlaceholderIDs();
                        scrollPosition.x = horizontalScrollbar != GUIStyle.none
                            ? 0 : Mathf.Clamp(scrollPosition.x, 0, Mathf.Max(viewRect.width - position.width, 0));
                    }
                    if (needsVertical && verticalScrollbar != GUIStyle.none)
                        scrollPosition.y = VerticalScrollbar(
                            new Rect(screenRect.xMax + verticalScrollbar.margin.left, screenRect.y,
                                     verticalScrollbar.fixedWidth, screenRect.height),
                            scrollPosition.y, screenRect.height, 0, viewRect.height, verticalScrollbar);
                    else
                    {
                        ScrollbarPlaceholderIDs();
                        scrollPosition.y = verticalScrollbar != GUIStyle.none
                            ? 0 : Mathf.Clamp(scrollPosition.y, 0, Mathf.Max(viewRect.height - position.height, 0));
                    }
                    break;
                }
            }
            GUIClip.Push(screenRect, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x),
                                                 Mathf.Round(-scrollPosition.y - viewRect.y)),
                         Vector2.zero, false);
            return scrollPosition;
        }

        public static void EndScrollView() { EndScrollView(true); }

        public static void EndScrollView(bool handleScrollWheel)
        {
            ScrollViewState state = (ScrollViewState)scrollViewStates.Peek();
            GUIUtility.CheckOnGUI();
            GUIClip.Pop();
            scrollViewStates.Pop();
            Event evt = Event.current;
            if (handleScrollWheel && evt.type == EventType.ScrollWheel && state.position.Contains(evt.mousePosition))
            {
                state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + evt.delta.x * 20, 0,
                                                     state.viewRect.width - state.visibleRect.width);
                state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + evt.delta.y * 20, 0,
                                                     state.viewRect.height - state.visibleRect.height);
                state.apply = true;
                evt.Use();
            }
        }

        internal static ScrollViewState GetTopScrollView()
        {
            return scrollViewStates.Count != 0 ? (ScrollViewState)scrollViewStates.Peek() : null;
        }

        public static void ScrollTo(Rect position)
        {
            ScrollViewState top = GetTopScrollView();
            if (top != null)
                top.ScrollTo(position);
        }

        public static bool ScrollTowards(Rect position, float maxDelta)
        {
            ScrollViewState top = GetTopScrollView();
            return top != null && top.ScrollTowards(position, maxDelta);
        }
    }
}
