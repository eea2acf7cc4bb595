using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Runs automatic layout across the events of a GUI pass: the Layout
    /// event records one entry per control, the passes then give each its
    /// rectangle, and every later event takes them back in the same order.
    public class GUILayoutUtility
    {
        /// The recorded tree of one behaviour or window.
        internal sealed class LayoutCache
        {
            internal GUILayoutGroup activeGroup;
            internal Stack groupStack;
            internal GUILayoutGroup areas;

            internal LayoutCache()
            {
                activeGroup = new GUILayoutGroup();
                groupStack = new Stack();
                groupStack.Push(activeGroup);
                areas = new GUILayoutGroup();
            }

            /// A holder sharing another cache's groups and stack.
            internal LayoutCache(LayoutCache other)
            {
                CopyFrom(other);
            }

            internal void CopyFrom(LayoutCache other)
            {
                activeGroup = other.activeGroup;
                groupStack = other.groupStack;
                areas = other.areas;
            }
        }

        static readonly Dictionary<int, LayoutCache> layoutCaches = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> windowLayoutCaches = new Dictionary<int, LayoutCache>();
        internal static LayoutCache current = new LayoutCache();
        internal static readonly Rect placeholderRect = new Rect(0, 0, 1, 1);
        static GUIStyle s_SpaceStyle;

        internal static GUIStyle spaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                    s_SpaceStyle = new GUIStyle();
                s_SpaceStyle.stretchWidth = false;
                return s_SpaceStyle;
            }
        }

        /// The space style for telling spaces apart in the passes, without
        /// the reset that reading spaceStyle makes.
        internal static GUIStyle spaceStyleNoReset { get { return s_SpaceStyle; } }

        internal static LayoutCache SelectLayoutCache(int id, bool isWindow)
        {
            Dictionary<int, LayoutCache> table = isWindow ? windowLayoutCaches : layoutCaches;
            LayoutCache cache;
            if (!table.TryGetValue(id, out cache))
            {
                cache = new LayoutCache();
                table[id] = cache;
            }
            current.CopyFrom(cache);
            return cache;
        }

        static void StartTree(LayoutCache cache, GUILayoutGroup root)
        {
            // The last layout event's tree is made again now: its margins go
            // back to the pool (the bottom of the stack is its root).
            foreach (object group in cache.groupStack)
                ((GUILayoutGroup)group).ReleaseMargins();
            cache.areas.ReleaseMargins();
            cache.activeGroup = root;
            cache.groupStack.Clear();
            cache.groupStack.Push(root);
            cache.areas = new GUILayoutGroup();
            current.CopyFrom(cache);
        }

        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectLayoutCache(instanceID, false);
            if (Event.current.type == EventType.Layout)
                StartTree(cache, new GUILayoutGroup());
            else
            {
                current.CopyFrom(cache);
                // Each later event hands the recorded entries out from the first
                // again, also when two come after one layout event.
                cache.activeGroup.ResetCursor();
                cache.areas.ResetCursor();
            }
        }

        internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOption[] options)
        {
            LayoutCache cache = SelectLayoutCache(windowID, true);
            if (Event.current.type == EventType.Layout)
            {
                GUILayoutGroup root = new GUILayoutGroup();
                root.style = style;
                root.windowID = windowID;
                if (options != null)
                    root.ApplyOptions(options);
                StartTree(cache, root);
            }
            else
                current.CopyFrom(cache);
        }

        // Holders reused by the window brackets, so that a steady frame
        // allocates nothing for them; one per level of nesting.
        static readonly List<LayoutCache> s_SavedStates = new List<LayoutCache>();
        static int s_SavedDepth;

        /// The layout groups a window bracket keeps apart from its caller's.
        internal static object SaveWindowState()
        {
            if (s_SavedDepth == s_SavedStates.Count)
                s_SavedStates.Add(new LayoutCache(current));
            LayoutCache saved = s_SavedStates[s_SavedDepth++];
            saved.CopyFrom(current);
            return saved;
        }

        internal static void RestoreWindowState(object state)
        {
            current.CopyFrom((LayoutCache)state);
            if (s_SavedDepth > 0)
                --s_SavedDepth;
        }

        internal static GUILayoutGroup BeginLayoutGroup(GUIStyle style, GUILayoutOption[] options, Type layoutType)
        {
            GUILayoutGroup g;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                g = CreateGroup(layoutType);
                g.style = style;
                if (options != null)
                    g.ApplyOptions(options);
                current.activeGroup.Add(g);
            }
            else
            {
                g = current.activeGroup.GetNext() as GUILayoutGroup;
                if (g == null)
                    throw new ArgumentException("GUILayout: a group was begun where the Layout event recorded a " +
                                                "control; mismatched Begin and End calls in event " + type);
                g.ResetCursor();
            }
            current.groupStack.Push(g);
            current.activeGroup = g;
            return g;
        }

        internal static void EndLayoutGroup()
        {
            if (current.groupStack.Count <= 1)
            {
                Debug.LogError("GUILayout: mismatched Begin and End calls.");
                return;
            }
            current.groupStack.Pop();
            current.activeGroup = (GUILayoutGroup)current.groupStack.Peek();
        }

        internal static GUILayoutGroup BeginLayoutArea(GUIStyle style, Type layoutType)
        {
            GUILayoutGroup g;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                g = CreateGroup(layoutType);
                g.style = style;
                current.areas.Add(g);
            }
            else
            {
                g = current.areas.GetNext() as GUILayoutGroup;
                if (g == null)
                    throw new ArgumentException("GUILayout: an area was begun where none was recorded in event " +
                                                type);
                g.ResetCursor();
            }
            current.groupStack.Push(g);
            current.activeGroup = g;
            return g;
        }

        internal static GUILayoutGroup CreateGroup(Type layoutType)
        {
            if (layoutType == typeof(GUILayoutGroup))
                return new GUILayoutGroup();
            if (layoutType == typeof(GUIScrollGroup))
                return new GUIScrollGroup();
            throw new ArgumentException("GUILayout: " + layoutType + " is not a layout group.");
        }

        internal static GUILayoutGroup activeGroup { get { return current.activeGroup; } }

        public static Rect GetRect(GUIContent content, GUIStyle style) { return DoGetRect(content, style, null); }

        public static Rect GetRect(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            return DoGetRect(content, style, options);
        }

        static Rect DoGetRect(GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            switch (Event.current.type)
            {
                case EventType.Layout:
                    if (style.heightDependsOnWidth)
                        current.activeGroup.Add(new LayoutWordWrapSizer(style, content, options));
                    else
                    {
                        Vector2 size = style.CalcSize(content);
                        current.activeGroup.Add(new GUILayoutEntry(size.x, size.x, size.y, size.y, style, options));
                    }
                    return placeholderRect;
                case EventType.Used:
                    return placeholderRect;
                default:
                    return current.activeGroup.GetNext().rect;
            }
        }

        public static Rect GetRect(float width, float height) { return DoGetRect(width, width, height, height, GUIStyle.none, null); }
        public static Rect GetRect(float width, float height, GUIStyle style)
        {
            return DoGetRect(width, width, height, height, style, null);
        }
        public static Rect GetRect(float width, float height, params GUILayoutOption[] options)
        {
            return DoGetRect(width, width, height, height, GUIStyle.none, options);
        }
        public static Rect GetRect(float width, float height, GUIStyle style, params GUILayoutOption[] options)
        {
            return DoGetRect(width, width, height, height, style, options);
        }
        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, null);
        }
        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, null);
        }
        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                   params GUILayoutOption[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, options);
        }
        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                   params GUILayoutOption[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, options);
        }

        static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                              GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    current.activeGroup.Add(new GUILayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options));
                    return placeholderRect;
                case EventType.Used:
                    return placeholderRect;
                default:
                    return current.activeGroup.GetNext().rect;
            }
        }

        public static Rect GetAspectRect(float aspect) { return DoGetAspectRect(aspect, null); }
        public static Rect GetAspectRect(float aspect, GUIStyle style) { return DoGetAspectRect(aspect, null); }
        public static Rect GetAspectRect(float aspect, params GUILayoutOption[] options)
        {
            return DoGetAspectRect(aspect, options);
        }
        public static Rect GetAspectRect(float aspect, GUIStyle style, params GUILayoutOption[] options)
        {
            return DoGetAspectRect(aspect, options);
        }

        static Rect DoGetAspectRect(float aspect, GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    if (!(aspect > 0))
                        Debug.LogError("GUILayout: the aspect ratio must be greater than 0; the rectangle gets no height.");
                    current.activeGroup.Add(new LayoutAspectEntry(aspect, options));
                    return placeholderRect;
                case EventType.Used:
                    return placeholderRect;
                default:
                    return current.activeGroup.GetNext().rect;
            }
        }

        public static Rect GetLastRect()
        {
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
                return placeholderRect;
            return current.activeGroup.GetLast();
        }

        internal static void Layout()
        {
            GUILayoutGroup root = current.activeGroup;
            if (root.windowID == -1)
            {
                root.CalcWidth();
                root.SetHorizontal(0, Mathf.Min(Screen.width, root.maxWidth));
                root.CalcHeight();
                root.SetVertical(0, Mathf.Min(Screen.height, root.maxHeight));
            }
            else
                LayoutIndependentGroup(root);
            LayoutAreas(current.areas);
        }

        internal static void LayoutFullScreen()
        {
            GUILayoutGroup root = current.activeGroup;
            root.CalcWidth();
            root.SetHorizontal(0, Screen.width);
            root.CalcHeight();
            root.SetVertical(0, Screen.height);
            LayoutAreas(current.areas);
        }

        internal static float LayoutToWidth(float width)
        {
            GUILayoutGroup root = current.activeGroup;
            if (root == null)
                return 0;
            if (root.windowID != -1)
            {
                LayoutIndependentGroup(root);
                return 0;
            }
            root.CalcWidth();
            root.SetHorizontal(0, width);
            root.CalcHeight();
            root.SetVertical(0, Mathf.Min(Screen.height, root.maxHeight));
            LayoutAreas(current.areas);
            return root.minHeight;
        }

        static void LayoutAreas(GUILayoutGroup holder)
        {
            foreach (GUILayoutEntry entry in holder.entries)
                LayoutIndependentGroup((GUILayoutGroup)entry);
            holder.ResetCursor();
        }

        static void LayoutIndependentGroup(GUILayoutGroup g)
        {
            if (!g.isWindow)
            {
                float minWidth = g.minWidth, maxWidth = g.maxWidth;
                g.CalcWidth();
                g.SetHorizontal(g.rect.x, Mathf.Clamp(g.maxWidth, minWidth, maxWidth));
                float minHeight = g.minHeight, maxHeight = g.maxHeight;
                g.CalcHeight();
                g.SetVertical(g.rect.y, Mathf.Clamp(g.maxHeight, minHeight, maxHeight));
                return;
            }
            g.CalcWidth();
            Rect r = Internal_GetWindowRect(g.windowID);
            g.SetHorizontal(r.x, Mathf.Clamp(r.width, g.minWidth, g.maxWidth));
            g.CalcHeight();
            g.SetVertical(r.y, Mathf.Clamp(r.height, g.minHeight, g.maxHeight));
            Internal_MoveWindow(g.windowID, g.rect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect Internal_GetWindowRect(int windowID);

        internal static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect GetWindowsBounds();
    }
}
