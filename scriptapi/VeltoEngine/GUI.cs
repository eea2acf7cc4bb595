using System;

namespace VeltoEngine
{
    /// An input or layout event of the immediate-mode GUI.
    public sealed class Event
    {
        internal IntPtr m_Ptr;

        static Event s_Current;
        static Event s_MasterEvent;

        public static Event current { get { return s_Current; } }

        /// The engine's step that makes its own event the current one.
        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
        }
    }

    /// The frame's immediate-mode GUI pass.
    public class GUIUtility
    {
        internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
        }

        internal static void EndGUI(int layoutType)
        {
        }
    }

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

    /// The set of styles of the immediate-mode GUI.
    public sealed class GUISkin : ScriptableObject
    {
    }

    /// The mouse messages to scene objects under the mouse.
    internal class SendMouseEvents
    {
        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
        }
    }
}
