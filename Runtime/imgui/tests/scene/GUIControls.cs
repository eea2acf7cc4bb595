using System;
using VeltoEngine;

namespace GUISceneCheck
{
    /// Only when VELTO_GUI_CONTROLS is set: the other behaviours are switched
    /// off and this one draws, with the built-in skin, a toolbar of three
    /// buttons, a 2 x 2 selection grid and a repeat button at fixed
    /// rectangles. Logs the mouse events it sees, each new selection and each
    /// event on which the repeat button reports true.
    public class GUIControls : MonoBehaviour
    {
        // GUI pixels, y down; the check holds the same numbers.
        public static readonly Rect ToolbarRect = new Rect(40, 400, 300, 40);
        public static readonly Rect GridRect = new Rect(40, 460, 200, 100);
        public static readonly Rect RepeatRect = new Rect(40, 600, 140, 40);
        static readonly string[] ToolbarTexts = { "A", "B", "C" };
        static readonly string[] GridTexts = { "1", "2", "3", "4" };

        bool m_On;
        int m_Toolbar, m_Grid;

        void Start()
        {
            m_On = Environment.GetEnvironmentVariable("VELTO_GUI_CONTROLS") != null;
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
            int type = (int)current.type;
            if (type == 0 || type == 1)
                Debug.Log("GUIControls: frame " + Time.frameCount + " event " + type + " at " + current.mousePosition.x +
                          " " + current.mousePosition.y);
            int toolbar = GUI.Toolbar(ToolbarRect, m_Toolbar, ToolbarTexts);
            if (toolbar != m_Toolbar)
            {
                m_Toolbar = toolbar;
                Debug.Log("GUIControls: frame " + Time.frameCount + " toolbar " + toolbar);
            }
            int grid = GUI.SelectionGrid(GridRect, m_Grid, GridTexts, 2);
            if (grid != m_Grid)
            {
                m_Grid = grid;
                Debug.Log("GUIControls: frame " + Time.frameCount + " grid " + grid);
            }
            if (GUI.RepeatButton(RepeatRect, "Hold"))
                Debug.Log("GUIControls: frame " + Time.frameCount + " repeat " + type);
        }
    }
}
