using VeltoEngine;

namespace GUISceneCheck
{
    /// An unstyled button at the same rect in two behaviours of different
    /// GUI depths: the front one (lower depth) takes a tap. Logs every event
    /// it sees and its clicks, with its depth.
    public class GUIDepth : MonoBehaviour
    {
        public static readonly Rect ButtonRect = new Rect(400, 700, 120, 40);
        public int depth;
        GUIStyle m_Style;

        void Start()
        {
            m_Style = new GUIStyle();
        }

        void OnGUI()
        {
            GUI.depth = depth;
            Debug.Log("GUIDepth " + depth + ": frame " + Time.frameCount + " event " + (int)Event.current.type);
            if (GUI.Button(ButtonRect, GUIContent.none, m_Style))
                Debug.Log("GUIDepth " + depth + ": frame " + Time.frameCount + " click");
        }
    }
}
