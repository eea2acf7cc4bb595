using System;
using VeltoEngine;

namespace GUILayoutCheck
{
    /// Random layouts: each frame a seeded random tree of rows, columns,
    /// controls, spaces and size options (the same calls in every event of
    /// the frame), laid out in an area below the screen. Every rectangle the
    /// layout hands back must be finite.
    public class LayoutFuzz : MonoBehaviour
    {
        int m_Rects, m_NonFinite, m_Frames;

        static GUILayoutOption RandomOption(System.Random random)
        {
            float size = (float)(random.NextDouble() * 400 - 20);
            switch (random.Next(8))
            {
                case 0: return GUILayout.Width(size);
                case 1: return GUILayout.MinWidth(size);
                case 2: return GUILayout.MaxWidth(size);
                case 3: return GUILayout.Height(size);
                case 4: return GUILayout.MinHeight(size);
                case 5: return GUILayout.MaxHeight(size);
                case 6: return GUILayout.ExpandWidth(random.Next(2) == 0);
                default: return GUILayout.ExpandHeight(random.Next(2) == 0);
            }
        }

        static GUILayoutOption[] RandomOptions(System.Random random)
        {
            GUILayoutOption[] options = new GUILayoutOption[random.Next(4)];
            for (int i = 0; i < options.Length; ++i)
                options[i] = RandomOption(random);
            return options;
        }

        void Count()
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Rect r = GUILayoutUtility.GetLastRect();
            ++m_Rects;
            if (float.IsNaN(r.x) || float.IsInfinity(r.x) || float.IsNaN(r.y) || float.IsInfinity(r.y) ||
                float.IsNaN(r.width) || float.IsInfinity(r.width) || float.IsNaN(r.height) || float.IsInfinity(r.height))
                ++m_NonFinite;
        }

        void OnGUI()
        {
            System.Random random = new System.Random(Time.frameCount);
            GUILayout.BeginArea(new Rect(0, 2000, 700, 300));
            int depth = 0;
            for (int i = 0; i < 40; ++i)
            {
                switch (random.Next(9))
                {
                    case 0:
                        GUILayout.BeginHorizontal(RandomOptions(random));
                        ++depth;
                        break;
                    case 1:
                        GUILayout.BeginVertical(GUI.skin.box, RandomOptions(random));
                        ++depth;
                        break;
                    case 2:
                        if (depth > 0)
                        {
                            GUILayout.EndVertical();
                            --depth;
                            Count();
                        }
                        break;
                    case 3: GUILayout.Label("label " + i, RandomOptions(random)); Count(); break;
                    case 4: GUILayout.Button("b", RandomOptions(random)); Count(); break;
                    case 5: GUILayout.Space(random.Next(-5, 30)); Count(); break;
                    case 6: GUILayout.FlexibleSpace(); Count(); break;
                    case 7: GUILayout.Box("", RandomOptions(random)); Count(); break;
                    default: GUILayout.Label("a longer label that wraps " + i, GUILayout.MaxWidth(60)); Count(); break;
                }
            }
            while (depth-- > 0)
                GUILayout.EndHorizontal();
            GUILayout.EndArea();
            if (Event.current.type == EventType.Repaint && ++m_Frames % 20 == 0)
                Debug.Log("LayoutFuzz: " + m_Frames + " frames " + m_Rects + " rects " + m_NonFinite + " not finite");
        }
    }
}
