using System.Reflection;
using VeltoEngine;

namespace GUILayoutCheck
{
    /// Adds the engine's user authorization dialog to a game object, keeps it
    /// disabled so it never draws by itself, and runs its start-up and one
    /// GUI message by hand in an early frame: logs the window rectangle it
    /// chose, whether the GUI skin around its GUI message stayed the same,
    /// and the pending mode it saw (none is pending in the player, so the
    /// window shows the unknown-mode text and no buttons).
    public class AuthorizationDialogProbe : MonoBehaviour
    {
        public const int DrawFrame = 2;
        Component m_Dialog;

        static object Field(Component dialog, string name)
        {
            return dialog.GetType().GetField(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(dialog);
        }

        static void Call(Component dialog, string name)
        {
            dialog.GetType().GetMethod(name, BindingFlags.NonPublic | BindingFlags.Instance).Invoke(dialog, null);
        }

        void Start()
        {
            GameObject holder = new GameObject("Authorization dialog probe");
            // The data holds no script asset for the dialog (the manager's
            // own path goes through the built-in script), so it is added by
            // its class.
            m_Dialog = holder.AddComponent(typeof(MonoBehaviour).Assembly.GetType("VeltoEngine.UserAuthorizationDialog"));
            if (m_Dialog == null)
            {
                Debug.Log("AuthDialog: not added");
                return;
            }
            ((Behaviour)m_Dialog).enabled = false;
            Call(m_Dialog, "Start");
            Rect r = (Rect)Field(m_Dialog, "m_WindowRect");
            Debug.Log("AuthDialog: start " + Screen.width + " " + Screen.height + " rect " + r.x + " " + r.y + " " +
                      r.width + " " + r.height + " icon " + (Field(m_Dialog, "m_RequestIcon") != null));
        }

        void OnGUI()
        {
            if (m_Dialog == null || Time.frameCount != DrawFrame)
                return;
            GUISkin before = GUI.skin;
            Call(m_Dialog, "OnGUI");
            GUISkin after = GUI.skin;
            Rect r = (Rect)Field(m_Dialog, "m_WindowRect");
            Debug.Log("AuthDialog: gui " + Event.current.type + " skin kept " + ReferenceEquals(before, after) +
                      " rect " + r.x + " " + r.y + " " + r.width + " " + r.height + " mode " +
                      typeof(Application).GetMethod("GetUserAuthorizationRequestMode", BindingFlags.NonPublic | BindingFlags.Static).Invoke(null, null));
        }
    }
}
