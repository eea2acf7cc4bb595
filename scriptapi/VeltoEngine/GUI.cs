using System;

namespace VeltoEngine
{
    /// Immediate-mode GUI controls.
    public class GUI
    {
        public delegate void WindowFunction(int id);

        internal static void CallWindowDelegate(WindowFunction func, int id, GUISkin _skin, int forceRect, float width,
                                                float height, GUIStyle style)
        {
            if (func != null)
                func(id);
        }
    }
}
