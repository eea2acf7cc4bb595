using System;

namespace VeltoEngine
{
    /// The event logic of a slider and of a scrollbar's trough: draws the
    /// trough and thumb, follows thumb drags, jumps to a clicked value, and
    /// pages by 0.9 of the thumb while the trough is held.
    internal struct SliderHandler
    {
        readonly Rect position;
        readonly float currentValue;
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle slider;
        readonly GUIStyle thumb;
        readonly bool horiz;
        readonly int id;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                             GUIStyle thumb, bool horiz, int id)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horiz = horiz;
            this.id = id;
        }

        public float Handle()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (CurrentEventType())
            {
                case EventType.MouseDown: return OnMouseDown();
                case EventType.MouseDrag: return OnMouseDrag();
                case EventType.MouseUp: return OnMouseUp();
                case EventType.Repaint: return OnRepaint();
                default: return currentValue;
            }
        }

        float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = id;
            CurrentEvent().Use();
            if (ThumbSelectionRect().Contains(CurrentEvent().mousePosition))
            {
                StartDraggingWithValue(ClampedCurrentValue());
                return currentValue;
            }
            GUI.changed = true;
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.nextScrollStepTime = SystemClock.now.AddMilliseconds(250);
                GUI.scrollTroughSide = CurrentScrollTroughSide();
                return PageMovementValue();
            }
            float v = ValueForCurrentMousePosition();
            StartDraggingWithValue(v);
            return Clamp(v);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != id)
                return currentValue;
            SliderState state = SliderState();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            return Clamp(state.dragStartValue + (MousePosition() - state.dragStartPos) / PixelsPerValue());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == id)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            slider.Draw(position, GUIContent.none, id);
            // A slider whose ends are equal has no place for a thumb.
            if (!IsEmptySlider())
                thumb.Draw(ThumbRect(), GUIContent.none, id);
            if (GUIUtility.hotControl != id || !position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            if (ThumbRect().Contains(CurrentEvent().mousePosition))
            {
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            DateTime now = SystemClock.now;
            if (now < GUI.nextScrollStepTime)
                return currentValue;
            if (CurrentScrollTroughSide() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = now.AddMilliseconds(30);
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.changed = true;
                return PageMovementValue();
            }
            return ClampedCurrentValue();
        }

        EventType CurrentEventType() { return CurrentEvent().GetTypeForControl(id); }
        static Event CurrentEvent() { return Event.current; }
        bool IsEmptySlider() { return start == end; }
        bool SupportsPageMovements() { return size != 0 && GUI.usePageScrollbars; }
        float MinValue() { return Mathf.Min(start, end); }
        float MaxValue() { return Mathf.Max(start, end) - size; }
        float Clamp(float value) { return Mathf.Clamp(value, MinValue(), MaxValue()); }
        float ClampedCurrentValue() { return Clamp(currentValue); }

        float MousePosition()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            return horiz ? mouse.x - position.x : mouse.y - position.y;
        }

        float ThumbSize()
        {
            if (horiz)
                return thumb.fixedWidth != 0 ? thumb.fixedWidth : thumb.padding.horizontal;
            return thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
        }

        float PixelsPerValue()
        {
            if (horiz)
                return (position.width - slider.padding.horizontal - ThumbSize()) / (end - start);
            return (position.height - slider.padding.vertical - ThumbSize()) / (end - start);
        }

        Rect ThumbRect()
        {
            double p = PixelsPerValue();
            double c = ClampedCurrentValue();
            RectOffset padding = slider.padding;
            double ts = ThumbSize();
            double offset = start < end ? c - start : c + size - start;
            double length = start < end ? size * p + ts : size * -p + ts;
            if (horiz)
                return new Rect((float)(offset * p + position.x + padding.left), position.y + padding.top,
                                (float)length, position.height - padding.vertical);
            return new Rect(position.x + padding.left, (float)(offset * p + position.y + padding.top),
                            position.width - padding.horizontal, (float)length);
        }

        Rect ThumbSelectionRect()
        {
            Rect r = ThumbRect();
            if (r.width < 12)
            {
                r.x -= (12 - r.width) / 2;
                r.width = 12;
            }
            if (r.height < 12)
            {
                r.y -= (12 - r.height) / 2;
                r.height = 12;
            }
            return r;
        }

        SliderState SliderState()
        {
            return (SliderState)GUIUtility.GetStateObject(typeof(SliderState), id);
        }

        void StartDraggingWithValue(float v)
        {
            SliderState state = SliderState();
            state.dragStartPos = MousePosition();
            state.dragStartValue = v;
            state.isDragging = true;
        }

        float ValueForCurrentMousePosition()
        {
            float t = horiz ? ThumbRect().width : ThumbRect().height;
            return (MousePosition() - t / 2) / PixelsPerValue() + start - size / 2;
        }

        float PageUpMovementBound()
        {
            Rect r = ThumbRect();
            return horiz ? r.xMax - position.x : r.yMax - position.y;
        }

        int CurrentScrollTroughSide()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            Rect r = ThumbRect();
            return (horiz ? mouse.x <= r.x : mouse.y <= r.y) ? -1 : 1;
        }

        float PageMovementValue()
        {
            int d = start > end ? -1 : 1;
            double step = (double)size * d * (double)0.9f;
            double v = MousePosition() > PageUpMovementBound() ? currentValue + step : currentValue - step;
            return Clamp((float)v);
        }
    }
}
