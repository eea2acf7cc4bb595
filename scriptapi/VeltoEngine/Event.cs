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
}
