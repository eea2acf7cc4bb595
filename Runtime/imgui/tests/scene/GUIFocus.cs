using System;
using VeltoEngine;

namespace GUISceneCheck
{
    /// Only when VELTO_GUI_FOCUS is set: the other behaviours are switched off
    /// and this one names five controls: three that take keyboard focus, one
    /// passive and one requested while the GUI is disabled, between them. The
    /// scenario's Tab presses move the focus over them; the F key focuses
    /// "three" by name. Each repaint logs the focused name when it changed.
    public class GUIFocus : MonoBehaviour
    {
        bool m_On;
        string m_Logged;

        void Start()
        {
            m_On = Environment.GetEnvironmentVariable("VELTO_GUI_FOCUS") != null;
            if (!m_On)
                return;
            foreach (MonoBehaviour behaviour in GetComponents<MonoBehaviour>())
            {
                if (behaviour != this)
                    behaviour.enabled = false;
            }
        }

        void OnGUI()
        {
            if (!m_On)
                return;
            Event current = Event.current;
            if (current.type == EventType.KeyDown && current.keyCode == KeyCode.F)
            {
                GUI.FocusControl("three");
                current.Use();
            }
            GUI.SetNextControlName("one");
            GUIUtility.GetControlID(FocusType.Keyboard);
            GUI.SetNextControlName("passive");
            GUIUtility.GetControlID(FocusType.Passive);
            GUI.SetNextControlName("two");
            GUIUtility.GetControlID(FocusType.Keyboard);
            GUI.enabled = false;
            GUI.SetNextControlName("disabled");
            GUIUtility.GetControlID(FocusType.Keyboard);
            GUI.enabled = true;
            GUI.SetNextControlName("three");
            GUIUtility.GetControlID(FocusType.Keyboard);
            if (current.type == EventType.Repaint && GUI.GetNameOfFocusedControl() != m_Logged)
            {
                m_Logged = GUI.GetNameOfFocusedControl();
                Debug.Log("GUIFocus: frame " + Time.frameCount + " focused '" + m_Logged + "'");
            }
        }
    }
}
