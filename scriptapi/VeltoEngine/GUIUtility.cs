using System;

namespace VeltoEngine
{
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
}
