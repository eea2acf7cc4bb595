using VeltoEngine;

namespace GUISceneCheck
{
    /// A label and a button with no style of their own: they draw with the
    /// built-in skin. Logs the skin's name once and the button's clicks.
    public class GUIDefaults : MonoBehaviour
    {
        public static readonly Rect LabelRect = new Rect(40, 300, 200, 30);
        public static readonly Rect ButtonRect = new Rect(40, 350, 160, 40);
        bool m_Logged;

        void OnGUI()
        {
            if (!m_Logged)
            {
                m_Logged = true;
                GUISkin skin = GUI.skin;
                Debug.Log("GUIDefaults: skin " + (skin == null ? "null" : skin.name) + " label " +
                          (skin == null ? "-" : skin.label.name) + " button " + (skin == null ? "-" : skin.button.name));
            }
            GUI.Label(LabelRect, "Wide");
            if (GUI.Button(ButtonRect, "Go"))
                Debug.Log("GUIDefaults: frame " + Time.frameCount + " click");
        }
    }
}
