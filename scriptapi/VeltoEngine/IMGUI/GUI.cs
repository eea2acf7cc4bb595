using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Immediate-mode GUI controls and the GUI's shared state.
    public partial class GUI
    {
        public delegate void WindowFunction(int id);

        static float scrollStepSize;
        static int heldScrollControlID;
        internal static int hotTextFieldID;
        static GUISkin activeSkin;
        static Rect tooltipRectValue;
        static readonly int boxHint;
        static readonly int repeatButtonHint;
        static readonly int toggleHint;
        static readonly int buttonGridHint;
        static readonly int sliderHint;
        static readonly int beginGroupHint;
        static readonly int scrollViewHint;
        internal static Stack scrollViewStates;
        static DateTime s_NextScrollStepTime;
        static int s_ScrollTroughSide;

        const string kToolbarFirst = "left";
        const string kToolbarMid = "mid";
        const string kToolbarLast = "right";

        static GUI()
        {
            scrollStepSize = 10.0f;
            hotTextFieldID = -1;
            boxHint = "Box".GetHashCode();
            repeatButtonHint = "repeatButton".GetHashCode();
            toggleHint = "Toggle".GetHashCode();
            buttonGridHint = "ButtonGrid".GetHashCode();
            sliderHint = "Slider".GetHashCode();
            beginGroupHint = "BeginGroup".GetHashCode();
            scrollViewHint = "scrollView".GetHashCode();
            scrollViewStates = new Stack();
        }

        internal static int scrollStep { get { return (int)scrollStepSize; } }
        internal static int heldScrollControl { get { return heldScrollControlID; } set { heldScrollControlID = value; } }
        internal static int sliderControlHint { get { return sliderHint; } }
        internal static int groupControlHint { get { return beginGroupHint; } }
        internal static int scrollViewControlHint { get { return scrollViewHint; } }

        // ----- State -----

        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckOnGUI();
                return activeSkin;
            }
            set
            {
                GUIUtility.CheckOnGUI();
                if (!value)
                    value = GUIUtility.GetDefaultSkin();
                activeSkin = value;
                if (value != null)
                    value.MakeCurrent();
            }
        }

        /// The skin without the check that GUI code runs inside OnGUI.
        internal static GUISkin currentSkin { get { return activeSkin; } }

        public static Color color
        {
            get { Color value; INTERNAL_get_color(out value); return value; }
            set { INTERNAL_set_color(ref value); }
        }
        public static Color backgroundColor
        {
            get { Color value; INTERNAL_get_backgroundColor(out value); return value; }
            set { INTERNAL_set_backgroundColor(ref value); }
        }
        public static Color contentColor
        {
            get { Color value; INTERNAL_get_contentColor(out value); return value; }
            set { INTERNAL_set_contentColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_backgroundColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_backgroundColor(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_contentColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_contentColor(ref Color value);

        public static extern bool changed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern int depth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static string tooltip
        {
            get
            {
                string value = Internal_GetTooltip();
                return value ?? string.Empty;
            }
            set { Internal_SetTooltip(value); }
        }

        internal static string mouseTooltip { get { return Internal_GetMouseTooltip(); } }
        internal static Rect tooltipRect { get { return tooltipRectValue; } set { tooltipRectValue = value; } }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetTooltip();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetTooltip(string value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetMouseTooltip();

        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        internal static extern Material blendMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        internal static extern Material blitMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        internal static extern bool usePageScrollbars { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        internal static DateTime nextScrollStepTime
        {
            get { return s_NextScrollStepTime; }
            set { s_NextScrollStepTime = value; }
        }

        internal static int scrollTroughSide
        {
            get { return s_ScrollTroughSide; }
            set { s_ScrollTroughSide = value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InitializeGUIClipTexture();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InternalRepaintEditorWindow();

        // ----- Label -----

        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), activeSkin.label); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), activeSkin.label); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, activeSkin.label); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }
        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            DoLabel(position, content, style.m_Ptr);
        }

        static void DoLabel(Rect position, GUIContent content, IntPtr style)
        {
            INTERNAL_CALL_DoLabel(ref position, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);

        // ----- Box -----

        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), activeSkin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), activeSkin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, activeSkin.box); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }
        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(boxHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        // ----- Button -----

        public static bool Button(Rect position, string text) { return Button(position, GUIContent.Temp(text), activeSkin.button); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Temp(image), activeSkin.button); }
        public static bool Button(Rect position, GUIContent content) { return Button(position, content, activeSkin.button); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Temp(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Temp(image), style); }
        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            return DoButton(position, content, style.m_Ptr);
        }

        static bool DoButton(Rect position, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoButton(ref position, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);

        // ----- RepeatButton -----

        public static bool RepeatButton(Rect position, string text)
        {
            return DoRepeatButton(position, GUIContent.Temp(text), activeSkin.button, FocusType.Native);
        }
        public static bool RepeatButton(Rect position, Texture image)
        {
            return DoRepeatButton(position, GUIContent.Temp(image), activeSkin.button, FocusType.Native);
        }
        public static bool RepeatButton(Rect position, GUIContent content)
        {
            return DoRepeatButton(position, content, activeSkin.button, FocusType.Native);
        }
        public static bool RepeatButton(Rect position, string text, GUIStyle style)
        {
            return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native);
        }
        public static bool RepeatButton(Rect position, Texture image, GUIStyle style)
        {
            return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Native);
        }
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style)
        {
            return DoRepeatButton(position, content, style, FocusType.Native);
        }

        internal static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(repeatButtonHint, focusType, position);
            Event evt = Event.current;
            switch (evt.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(evt.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        evt.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    evt.Use();
                    return position.Contains(evt.mousePosition);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return id == GUIUtility.hotControl && position.Contains(evt.mousePosition);
                default:
                    return false;
            }
        }

        // ----- Toggle -----

        public static bool Toggle(Rect position, bool value, string text)
        {
            return Toggle(position, value, GUIContent.Temp(text), activeSkin.toggle);
        }
        public static bool Toggle(Rect position, bool value, Texture image)
        {
            return Toggle(position, value, GUIContent.Temp(image), activeSkin.toggle);
        }
        public static bool Toggle(Rect position, bool value, GUIContent content)
        {
            return Toggle(position, value, content, activeSkin.toggle);
        }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(text), style);
        }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(image), style);
        }
        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(toggleHint, FocusType.Native, position);
            return DoToggle(position, id, value, content, style.m_Ptr);
        }
        public static bool Toggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
        {
            return DoToggle(position, id, value, content, style.m_Ptr);
        }

        internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content,
                                                  IntPtr style);

        // ----- Toolbar and selection grid -----

        public static int Toolbar(Rect position, int selected, string[] texts)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), activeSkin.button);
        }
        public static int Toolbar(Rect position, int selected, Texture[] images)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), activeSkin.button);
        }
        public static int Toolbar(Rect position, int selected, GUIContent[] contents)
        {
            return Toolbar(position, selected, contents, activeSkin.button);
        }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), style);
        }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), style);
        }
        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle firstStyle, midStyle, lastStyle;
            FindStyles(ref style, out firstStyle, out midStyle, out lastStyle, kToolbarFirst, kToolbarMid, kToolbarLast);
            return DoButtonGrid(position, selected, contents, contents.Length, style, firstStyle, midStyle, lastStyle);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null);
        }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null);
        }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount)
        {
            return SelectionGrid(position, selected, contents, xCount, null);
        }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style);
        }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style);
        }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = activeSkin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        internal static void FindStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle,
                                        out GUIStyle lastStyle, string first, string mid, string last)
        {
            if (style == null)
                style = skin.button;
            string baseName = style.name;
            midStyle = skin.FindStyle(baseName + mid) ?? style;
            firstStyle = skin.FindStyle(baseName + first) ?? midStyle;
            lastStyle = skin.FindStyle(baseName + last) ?? midStyle;
        }

        internal static int CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                                  GUIStyle lastStyle)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Mathf.Max(firstStyle.margin.right, lastStyle.margin.left);
            int midGap = Mathf.Max(midStyle.margin.left, midStyle.margin.right);
            return Mathf.Max(firstStyle.margin.right, midStyle.margin.left) +
                   Mathf.Max(midStyle.margin.right, lastStyle.margin.left) + midGap * (xCount - 3);
        }

        static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                                GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (xCount <= 0)
            {
                Debug.LogWarning("SelectionGrid: xCount must be positive.");
                return selected;
            }

            int id = GUIUtility.GetControlID(buttonGridHint, FocusType.Native, position);
            int rows = count / xCount;
            if (count % xCount != 0)
                rows++;

            float totalHorizSpacing = CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle);
            float totalVerticalSpacing = Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - totalHorizSpacing) / xCount;
            float elemHeight = (position.height - totalVerticalSpacing) / rows;
            if (style.fixedWidth != 0)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                elemHeight = style.fixedHeight;

            Event evt = Event.current;
            switch (evt.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(evt.mousePosition))
                    {
                        Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style,
                                                      firstStyle, midStyle, lastStyle, false);
                        if (GetButtonGridMouseSelection(rects, evt.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            evt.Use();
                        }
                    }
                    break;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        evt.Use();
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        evt.Use();
                        Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style,
                                                      firstStyle, midStyle, lastStyle, false);
                        GUI.changed = true;
                        return GetButtonGridMouseSelection(rects, evt.mousePosition, true);
                    }
                    break;
                case EventType.Repaint:
                    RepaintButtonGrid(position, selected, contents, xCount, elemWidth, elemHeight, id, style,
                                      firstStyle, midStyle, lastStyle);
                    break;
            }
            return selected;
        }

        static void RepaintButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, float elemWidth,
                                      float elemHeight, int id, GUIStyle style, GUIStyle firstStyle,
                                      GUIStyle midStyle, GUIStyle lastStyle)
        {
            int count = contents.Length;
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            position = new Rect(0, 0, position.width, position.height);
            Vector2 mouse = Event.current.mousePosition;
            bool held = GUIUtility.hotControl == id;
            Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle,
                                          lastStyle, false);
            int mouseOverSel = GetButtonGridMouseSelection(rects, mouse, held);
            GUIUtility.mouseUsed |= position.Contains(mouse);

            bool hoverAllowed = (GUI.enabled || held) && (held || GUIUtility.hotControl == 0);
            GUIStyle selectedStyle = null;
            for (int i = 0; i < count; ++i)
            {
                GUIStyle cellStyle = i == 0 ? firstStyle : midStyle;
                if (i == count - 1)
                    cellStyle = lastStyle;
                if (count == 1)
                    cellStyle = style;
                if (i == selected)
                {
                    selectedStyle = cellStyle;
                    continue;
                }
                cellStyle.Draw(rects[i], contents[i], i == mouseOverSel && hoverAllowed, held && GUI.enabled, false,
                               false);
            }
            if (selected >= 0 && selected < count)
                selectedStyle.Draw(rects[selected], contents[selected], selected == mouseOverSel && hoverAllowed, held,
                                   true, false);
            if (mouseOverSel >= 0)
                GUI.tooltip = contents[mouseOverSel].tooltip;
            GUIClip.Pop();
        }

        internal static Rect[] CalcMouseRects(Rect position, int count, int xCount, float elemWidth, float elemHeight,
                                              GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                              GUIStyle lastStyle, bool addBorders)
        {
            Rect[] rects = new Rect[count];
            float x = position.x;
            float y = position.y;
            int column = 0;
            GUIStyle current = count > 1 ? firstStyle : style;
            for (int i = 0; i < count; ++i)
            {
                Rect cell = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    cell = current.margin.Add(cell);
                float right = Mathf.Round(cell.xMax);
                cell.x = Mathf.Round(cell.x);
                cell.width = right - cell.x;
                rects[i] = cell;

                GUIStyle next = i == count - 2 ? lastStyle : midStyle;
                x += elemWidth + Mathf.Max(current.margin.right, next.margin.left);
                current = next;
                column++;
                if (column >= xCount)
                {
                    column = 0;
                    y += elemHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                    x = position.x;
                }
            }
            return rects;
        }

        internal static int GetButtonGridMouseSelection(Rect[] buttonRects, Vector2 mousePos, bool findNearest)
        {
            for (int i = 0; i < buttonRects.Length; ++i)
                if (buttonRects[i].Contains(mousePos))
                    return i;
            if (!findNearest)
                return -1;

            float best = 10000000.0f;
            int bestIndex = -1;
            for (int i = 0; i < buttonRects.Length; ++i)
            {
                Rect r = buttonRects[i];
                Vector2 nearest = new Vector2(Mathf.Clamp(mousePos.x, r.xMin, r.xMax),
                                              Mathf.Clamp(mousePos.y, r.yMin, r.yMax));
                float distance = (mousePos - nearest).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    bestIndex = i;
                }
            }
            return bestIndex;
        }

        // ----- Windows -----

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoWindow(id, clientRect, func, content, skin.window, skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, skin, true);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin);
        }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin);
        }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoModalWindow(id, clientRect, func, content, skin.window, skin);
        }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, skin);
        }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, skin);
        }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content,
                                       GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, content, style, skin);
        }

        internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
                                      GUISkin skin, bool forceRectOnLayout)
        {
            return INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout);
        }

        static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style,
                                  GUISkin skin)
        {
            return INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title,
                                                  GUIStyle style, GUISkin skin, bool forceRectOnLayout);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func,
                                                       GUIContent content, GUIStyle style, GUISkin skin);

        /// Runs a window's function with the skin it was declared under; the
        /// engine calls it by name.
        internal static void CallWindowDelegate(WindowFunction func, int id, GUISkin _skin, int forceRect, float width,
                                                float height, GUIStyle style)
        {
            GUILayoutUtility.SelectLayoutCache(id, true);
            GUISkin saved = skin;
            if (Event.current.type == EventType.Layout)
            {
                if (forceRect != 0)
                    GUILayoutUtility.BeginWindow(id, style, new GUILayoutOption[] { GUILayout.Width(width),
                                                                                    GUILayout.Height(height) });
                else
                    GUILayoutUtility.BeginWindow(id, style, null);
            }
            // An exception from the window function must not leave the
            // window's skin current for the rest of the pass.
            try
            {
                skin = _skin;
                func(id);
                if (Event.current.type == EventType.Layout)
                    GUILayoutUtility.Layout();
            }
            finally
            {
                skin = saved;
            }
        }

        public static void DragWindow(Rect position) { INTERNAL_CALL_DragWindow(ref position); }
        public static void DragWindow() { DragWindow(new Rect(0, 0, 10000, 10000)); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DragWindow(ref Rect position);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToFront(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToBack(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusWindow(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UnfocusWindow();

        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            object layoutState = GUILayoutUtility.SaveWindowState();
            Matrix4x4 savedMatrix = matrix;
            Internal_BeginWindows();
            matrix = savedMatrix;
            GUILayoutUtility.RestoreWindowState(layoutState);
        }

        internal static void EndWindows()
        {
            object layoutState = GUILayoutUtility.SaveWindowState();
            Internal_EndWindows();
            GUILayoutUtility.RestoreWindowState(layoutState);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_BeginWindows();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_EndWindows();

        // ----- Named controls -----

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetNextControlName(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetNameOfFocusedControl();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusControl(string name);
    }
}
