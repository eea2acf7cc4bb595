using System;

namespace VeltoEngine
{
    public partial class GUI
    {
        // ----- Sliders and scrollbars -----

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                                             GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
                                           GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horiz, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Handle();
        }

        // The skin's scrollbar part styles are named by these suffixes; the
        // skin's lookup ignores letter case.
        const string kThumbSuffix = "thumb";
        const string kLeftButtonSuffix = "leftbutton";
        const string kRightButtonSuffix = "rightbutton";
        const string kUpButtonSuffix = "upbutton";
        const string kDownButtonSuffix = "downbutton";

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, leftValue, rightValue, s.horizontalScrollbar,
                            s.horizontalScrollbarThumb, s.horizontalScrollbarLeftButton,
                            s.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                                GUIStyle style)
        {
            GUISkin s = skin;
            string name = style.name;
            return Scroller(position, value, size, leftValue, rightValue, style, s.GetStyle(name + kThumbSuffix),
                            s.GetStyle(name + kLeftButtonSuffix), s.GetStyle(name + kRightButtonSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, topValue, bottomValue, s.verticalScrollbar, s.verticalScrollbarThumb,
                            s.verticalScrollbarUpButton, s.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                              GUIStyle style)
        {
            GUISkin s = skin;
            string name = style.name;
            return Scroller(position, value, size, topValue, bottomValue, style, s.GetStyle(name + kThumbSuffix),
                            s.GetStyle(name + kUpButtonSuffix), s.GetStyle(name + kDownButtonSuffix), false);
        }

        internal static bool ScrollerRepeatButton(int scrollerID, Rect rect, GUIStyle style)
        {
            bool pressed = DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive);
            if (!pressed)
                return false;
            bool step = false;
            bool firstClick = heldScrollControlID != scrollerID;
            heldScrollControlID = scrollerID;
            DateTime now = SystemClock.now;
            if (firstClick)
            {
                step = true;
                s_NextScrollStepTime = now.AddMilliseconds(250);
            }
            else if (now >= s_NextScrollStepTime)
            {
                step = true;
                s_NextScrollStepTime = now.AddMilliseconds(30);
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return step;
        }

        internal static float Scroller(Rect position, float value, float size, float leftValue, float rightValue,
                                       GUIStyle slider, GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton,
                                       bool horiz)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(sliderHint, FocusType.Passive, position);
            Rect trough, lower, upper;
            if (horiz)
            {
                trough = new Rect(position.x + leftButton.fixedWidth, position.y,
                                  position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
                lower = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                upper = new Rect(position.xMax - rightButton.fixedWidth, position.y, rightButton.fixedWidth,
                                 position.height);
            }
            else
            {
                trough = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                  position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                lower = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                upper = new Rect(position.x, position.yMax - rightButton.fixedHeight, position.width,
                                 rightButton.fixedHeight);
            }
            value = Slider(trough, value, size, leftValue, rightValue, slider, thumb, horiz, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1 : -1;
            if (ScrollerRepeatButton(id, lower, leftButton))
                value -= scrollStepSize * direction;
            if (ScrollerRepeatButton(id, upper, rightButton))
                value += scrollStepSize * direction;
            if (wasMouseUp && Event.current.type == EventType.Used)
                heldScrollControlID = 0;
            if (leftValue < rightValue)
                return Mathf.Clamp(value, leftValue, rightValue - size);
            return Mathf.Clamp(value, rightValue, leftValue - size);
        }
    }
}
