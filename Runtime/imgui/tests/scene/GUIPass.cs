using System;
using System.Reflection;
using VeltoEngine;

namespace GUISceneCheck
{
    /// Beside the window's script, drawing nothing: an OnGUI body that throws
    /// once and leaves through ExitGUI once, wrappers of the GUI state's own
    /// event record left to the collector, key events made from descriptions,
    /// the queued events popped in Update, named controls and focus, state
    /// objects, and a group left open at the end of a pass.
    public class GUIPass : MonoBehaviour
    {
        static readonly string[] KeyDescriptions = {
            "^a", "#left", "a", "", "[enter]", "enter", "return", "space", "&%f5", "[3]", "#A", "Escape", "#$",
            "^^", "backspace", "F3", "keypad5", "page up", "[=]", "equals", "tab", "delete"
        };
        bool m_Thrown, m_Exited, m_Collected, m_Finalized, m_Rebuilt;
        int m_AfterCollect;
        int m_RebuildCollections;

        void Start()
        {
            foreach (string description in KeyDescriptions)
            {
                Event e = Event.KeyboardEvent(description);
                Debug.Log("GUIPass: key '" + description + "' " + (int)e.type + " " + (int)e.keyCode + " " +
                          (int)e.character + " " + (int)e.modifiers);
            }
            Debug.Log("GUIPass: query " + (GUIUtility.QueryStateObject(typeof(string), 424242) == null ? "null" : "kept"));
            object kept = GUIUtility.GetStateObject(typeof(System.Text.StringBuilder), 31);
            Debug.Log("GUIPass: state objects " + (GUIUtility.GetStateObject(typeof(System.Text.StringBuilder), 31) == kept) +
                      " " + (GUIUtility.QueryStateObject(typeof(System.Text.StringBuilder), 31) == kept) + " " +
                      (GUIUtility.QueryStateObject(typeof(string), 31) == null));
        }

        void Update()
        {
            Event popped = new Event();
            while (Event.PopEvent(popped))
                Debug.Log("GUIPass: frame " + Time.frameCount + " popped " + (int)popped.rawType + " at " +
                          popped.mousePosition.x + " " + popped.mousePosition.y);
        }

        void OnGUI()
        {
            Event current = Event.current;
            if (!m_Thrown && Time.frameCount == 3 && current.type == EventType.Repaint)
            {
                m_Thrown = true;
                throw new InvalidOperationException("GUIPass thrown on purpose");
            }
            if (!m_Exited && Time.frameCount == 4 && current.type == EventType.Repaint)
            {
                m_Exited = true;
                Debug.Log("GUIPass: frame " + Time.frameCount + " exiting");
                GUIUtility.ExitGUI();
            }
            if (!m_Collected && Time.frameCount == 2 && current.type == EventType.Repaint)
            {
                // Wrappers of the state's record, made from its pointer, do not own it.
                IntPtr record = (IntPtr)typeof(Event).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance)
                                                     .GetValue(current);
                for (int i = 0; i < 50; ++i)
                    new Event(record);
                GC.Collect();
                GC.WaitForPendingFinalizers();
                m_Collected = true;
                Debug.Log("GUIPass: frame " + Time.frameCount + " collected, type " + (int)current.type);
            }
            if (m_Collected && current.type == EventType.Repaint)
                ++m_AfterCollect;
            if (!m_Finalized && Time.frameCount == 7 && current.type == EventType.Repaint)
                FinalizeRecords();
            if (!m_Rebuilt && Time.frameCount == 8 && current.type == EventType.Repaint)
                CollectWhileALabelDraws();
            if (Time.frameCount == 5 && current.type == EventType.Repaint)
                GUI.BeginGroup(new Rect(10, 20, 50, 50));
            if (Time.frameCount == 6 && current.type == EventType.Repaint)
            {
                // The group left open in the frame before is gone.
                Vector2 origin = GUIUtility.GUIToScreenPoint(Vector2.zero);
                Debug.Log("GUIPass: frame 6 origin " + origin.x + " " + origin.y);
                Focus();
            }
            if (current.type == EventType.Repaint)
                Debug.Log("GUIPass: frame " + Time.frameCount + " repaints after collect " + m_AfterCollect);
        }

        /// Styles, style states, offsets and contents made and dropped, then a
        /// collection: their finalizers free the native records on the
        /// runtime's finalizer thread.
        void FinalizeRecords()
        {
            for (int i = 0; i < 200; ++i)
            {
                GUIStyle style = new GUIStyle();
                style.margin = new RectOffset(i, i, i, i);
                style.normal.textColor = Color.red;
                new GUIStyle(style);
                new RectOffset();
                new GUIContent("dropped " + i);
            }
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            m_Finalized = true;
            Debug.Log("GUIPass: frame " + Time.frameCount + " finalized records");
        }

        /// A label whose text only its content holds, in characters the font
        /// lacks at a large size: the font texture is rebuilt while the label
        /// draws, and the rebuild callback forces a collection, which may move
        /// the young string. The label draws the text it was given.
        void CollectWhileALabelDraws()
        {
            Font font = GUI.skin.font;
            Font.FontTextureRebuildCallback kept = font.textureRebuildCallback;
            font.textureRebuildCallback = () => { ++m_RebuildCollections; GC.Collect(); };
            System.Text.StringBuilder text = new System.Text.StringBuilder();
            for (char c = '\u0410'; c < '\u0450'; ++c)
                text.Append(c);
            for (char c = '\u0391'; c < '\u03aa'; ++c)
                text.Append(c);
            GUIContent content = new GUIContent(text.ToString());
            GUIStyle style = new GUIStyle(GUI.skin.label);
            style.fontSize = 90;
            style.wordWrap = true;
            GUI.Label(new Rect(0, 0, Screen.width, Screen.height), content, style);
            font.textureRebuildCallback = kept;
            m_Rebuilt = true;
            Debug.Log("GUIPass: frame " + Time.frameCount + " label drawn, rebuild collections " + m_RebuildCollections +
                      ", text kept " + (content.text == text.ToString()));
        }

        /// Three named keyboard controls; focus moves by name and by ID.
        void Focus()
        {
            int[] ids = new int[3];
            string[] names = { "first", "second", "third" };
            for (int i = 0; i < 3; ++i)
            {
                GUI.SetNextControlName(names[i]);
                ids[i] = GUIUtility.GetControlID(FocusType.Keyboard);
            }
            Debug.Log("GUIPass: focus none '" + GUI.GetNameOfFocusedControl() + "' " + GUIUtility.keyboardControl);
            GUI.FocusControl("second");
            Debug.Log("GUIPass: focus second '" + GUI.GetNameOfFocusedControl() + "' " + (GUIUtility.keyboardControl == ids[1]));
            GUIUtility.keyboardControl = ids[2];
            Debug.Log("GUIPass: focus third '" + GUI.GetNameOfFocusedControl() + "'");
            GUI.FocusControl("missing");
            Debug.Log("GUIPass: focus missing '" + GUI.GetNameOfFocusedControl() + "' " + GUIUtility.keyboardControl);
            GUIUtility.keyboardControl = 0;
        }
    }
}
