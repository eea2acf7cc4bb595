using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The window rectangles the layout reads; the automatic layout itself
    /// joins the begin and end steps here.
    public class GUILayoutUtility
    {
        internal static void SelectLayoutCache(int instanceID, bool isWindow) { }
        internal static void Begin(int instanceID) { }
        internal static void Layout() { }
        internal static void LayoutFullScreen() { }
        internal static void BeginWindow(int windowID, GUIStyle style, bool fixedSize, float width, float height) { }

        /// The layout groups a window bracket keeps apart from its caller's.
        internal static object SaveWindowState() { return null; }
        internal static void RestoreWindowState(object state) { }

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
