using VeltoEngine;

namespace GUISceneCheck
{
    /// An unstyled modal window, open for a few frames only: a tap elsewhere
    /// while it is open reaches nothing behind it. Logs the frames it is open
    /// and every event its function sees.
    public class GUIModal : MonoBehaviour
    {
        public static readonly Rect ModalRect = new Rect(400, 900, 200, 100);
        public int firstFrame = 29;
        public int lastFrame = 33;
        GUIStyle m_Style;

        void Start()
        {
            m_Style = new GUIStyle();
        }

        void OnGUI()
        {
            int frame = Time.frameCount;
            if (frame < firstFrame || frame > lastFrame)
                return;
            if (Event.current.type == EventType.Repaint)
                Debug.Log("GUIModal: frame " + frame + " open");
            GUI.ModalWindow(9, ModalRect, DoModal, "", m_Style);
        }

        void DoModal(int id)
        {
            Debug.Log("GUIModal: frame " + Time.frameCount + " modal event " + (int)Event.current.type + " raw " +
                      (int)Event.current.rawType);
        }
    }
}
