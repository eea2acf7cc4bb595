using System.Globalization;
using VeltoEngine;

namespace Demo
{
    /// The demo's immediate-mode GUI, in the built-in skin, on a box: a label
    /// showing the frame count, a button that counts its taps, and below them
    /// an area laid out automatically, with a label and a text field that
    /// edits through the on-screen keyboard. Logs each counted tap and each
    /// change of the field's text. The rectangles are GUI pixels, y down.
    public class GUIDemo : MonoBehaviour
    {
        public Rect boxRect = new Rect(16, 16, 336, 292);
        public Rect labelRect = new Rect(28, 28, 240, 40);
        public Rect buttonRect = new Rect(28, 76, 240, 64);
        public Rect areaRect = new Rect(28, 152, 312, 140);
        public string areaTitle = "Your name";
        public string text = "Rider";

        int m_Taps;
        int m_ShownFrame = -1;
        string m_FrameText = "";
        string m_TapsText = "";

        void Start()
        {
            m_TapsText = TapsText();
        }

        string TapsText()
        {
            return "Taps: " + m_Taps.ToString(CultureInfo.InvariantCulture);
        }

        void OnGUI()
        {
            // One text a frame, however many events the frame has.
            if (Time.frameCount != m_ShownFrame)
            {
                m_ShownFrame = Time.frameCount;
                m_FrameText = "Frame " + m_ShownFrame.ToString(CultureInfo.InvariantCulture);
            }
            GUI.Box(boxRect, GUIContent.none);
            GUI.Label(labelRect, m_FrameText);
            if (GUI.Button(buttonRect, m_TapsText))
            {
                ++m_Taps;
                m_TapsText = TapsText();
                Debug.Log("GUIDemo: frame " + Time.frameCount.ToString(CultureInfo.InvariantCulture) + " taps " +
                          m_Taps.ToString(CultureInfo.InvariantCulture));
            }

            GUILayout.BeginArea(areaRect);
            GUILayout.Label(areaTitle);
            string typed = GUILayout.TextField(text);
            GUILayout.EndArea();
            if (typed != text)
            {
                text = typed;
                Debug.Log("GUIDemo: frame " + Time.frameCount.ToString(CultureInfo.InvariantCulture) + " text '" +
                          text + "'");
            }
        }
    }
}
