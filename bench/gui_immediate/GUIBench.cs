using System;
using VeltoEngine;

namespace GUIBenchScene
{
    /// An OnGUI with an empty body: the dispatch bench's listeners.
    public class EmptyGUI : MonoBehaviour
    {
        void OnGUI() { }
    }

    /// The immediate-mode GUI bench's behaviour. Its OnGUI draws what the
    /// mode asks (bench/gui_immediate.cpp sets it through SetMode):
    /// 0 nothing; 1 fifty labels and fifty buttons at fixed rectangles with
    /// string arguments; 2 the count's labels and buttons laid out by
    /// GUILayout in a vertical group (the rectangles noted on each repaint);
    /// 3 the same controls drawn by GUI calls at the rectangles mode 2 found;
    /// 4 one text field at FieldRect (the bench taps it to open the keyboard).
    /// The managed bytes the main thread allocates inside the body are
    /// counted by event type.
    public class GUIBench : MonoBehaviour
    {
        static int s_Mode;
        static int s_Count = 100;
        static Rect[] s_Rects = new Rect[0];
        static long s_LayoutBytes, s_RepaintBytes, s_Mark;
        static readonly string[] s_Texts = MakeTexts();
        public static readonly Rect FieldRect = new Rect(20, 20, 300, 40);
        static string s_Field = "typed";

        static string[] MakeTexts()
        {
            string[] texts = new string[400];
            for (int i = 0; i < texts.Length; ++i)
                texts[i] = "Item " + i;
            return texts;
        }

        /// The mode and the control count; resets the byte counters.
        public static int SetMode(int mode)
        {
            s_Mode = mode % 10;
            s_Count = Math.Min(mode / 10, 400);
            if (s_Rects.Length != s_Count)
                s_Rects = new Rect[s_Count];
            s_LayoutBytes = s_RepaintBytes = 0;
            return s_Mode;
        }

        /// Bytes the main thread allocated since the last call with which 1;
        /// with which 0 it marks the start.
        public static int AllocatedSince(int which)
        {
            long now = GC.GetAllocatedBytesForCurrentThread();
            if (which == 0)
            {
                s_Mark = now;
                return 0;
            }
            return (int)(now - s_Mark);
        }

        /// 1 while the on-screen keyboard shows.
        public static int KeyboardVisible(int which)
        {
            return TouchScreenKeyboard.visible ? 1 : 0;
        }

        /// Bytes allocated inside the bodies since SetMode: 0 layout, 1 repaint.
        public static int BodyBytes(int which)
        {
            return (int)(which == 0 ? s_LayoutBytes : s_RepaintBytes);
        }

        void OnGUI()
        {
            if (s_Mode == 0)
                return;
            EventType type = Event.current.type;
            long before = GC.GetAllocatedBytesForCurrentThread();
            switch (s_Mode)
            {
                case 1:
                    for (int i = 0; i < 50; ++i)
                    {
                        GUI.Label(new Rect(10, 10 + 12 * i, 150, 20), "Label");
                        GUI.Button(new Rect(170, 10 + 12 * i, 150, 20), "Button");
                    }
                    break;
                case 2:
                    GUILayout.BeginVertical();
                    for (int i = 0; i < s_Count; ++i)
                    {
                        if (i % 2 == 0)
                            GUILayout.Label(s_Texts[i]);
                        else
                            GUILayout.Button(s_Texts[i]);
                        if (type == EventType.Repaint)
                            s_Rects[i] = GUILayoutUtility.GetLastRect();
                    }
                    GUILayout.EndVertical();
                    break;
                case 4:
                    s_Field = GUI.TextField(FieldRect, s_Field);
                    break;
                case 3:
                    for (int i = 0; i < s_Count; ++i)
                    {
                        if (i % 2 == 0)
                            GUI.Label(s_Rects[i], s_Texts[i]);
                        else
                            GUI.Button(s_Rects[i], s_Texts[i]);
                    }
                    break;
            }
            long spent = GC.GetAllocatedBytesForCurrentThread() - before;
            if (type == EventType.Layout)
                s_LayoutBytes += spent;
            else if (type == EventType.Repaint)
                s_RepaintBytes += spent;
        }
    }
}
