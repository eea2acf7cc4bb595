using System;
using System.Collections;
using System.Reflection;
using VeltoEngine;

namespace GUILayoutFuzz
{
    /// Reads an input as a tree of layout groups and entries with random
    /// sizes, styles' margins and options (fixed, minimum and maximum sizes,
    /// expansion), lays the tree out in both passes as a layout event and a
    /// repaint do, and checks that every entry's rectangle is finite. The
    /// layout classes are the engine module's own, reached by reflection.
    public static class Driver
    {
        static readonly float[] kSizes = {0f, 1f, 7.5f, 20f, 100f, 333.3f, 5000f, 1e6f, -4f};
        const int MaxEntries = 200;
        const int MaxDepth = 6;

        static Type s_Entry, s_Group, s_Aspect;
        static ConstructorInfo s_EntryMaker, s_AspectMaker;
        static GUIStyle[] s_Styles;
        static string s_Fault = "";
        static byte[] s_Data;
        static int s_At, s_Entries;

        public static void Setup()
        {
            Assembly engine = typeof(GUILayout).Assembly;
            s_Entry = engine.GetType("VeltoEngine.GUILayoutEntry", true);
            s_Group = engine.GetType("VeltoEngine.GUILayoutGroup", true);
            s_Aspect = engine.GetType("VeltoEngine.LayoutAspectEntry", true);
            s_EntryMaker = s_Entry.GetConstructor(new[] {typeof(float), typeof(float), typeof(float), typeof(float),
                                                         typeof(GUIStyle), typeof(GUILayoutOption[])});
            s_AspectMaker = s_Aspect.GetConstructor(new[] {typeof(float), typeof(GUILayoutOption[])});
            s_Styles = new GUIStyle[3];
            s_Styles[0] = GUIStyle.none;
            s_Styles[1] = new GUIStyle();
            s_Styles[1].margin = new RectOffset(4, 6, 2, 8);
            s_Styles[2] = new GUIStyle();
            s_Styles[2].margin = new RectOffset(20, 0, 0, 20);
            s_Styles[2].padding = new RectOffset(3, 3, 3, 3);
        }

        public static string Fault() { return s_Fault; }

        static int Next() { return s_At < s_Data.Length ? s_Data[s_At++] : 0; }
        static float Size() { return kSizes[Next() % kSizes.Length]; }

        static GUILayoutOption[] Options()
        {
            int count = Next() % 4;
            GUILayoutOption[] options = new GUILayoutOption[count];
            for (int i = 0; i < count; ++i)
            {
                switch (Next() % 8)
                {
                    case 0: options[i] = GUILayout.Width(Size()); break;
                    case 1: options[i] = GUILayout.MinWidth(Size()); break;
                    case 2: options[i] = GUILayout.MaxWidth(Size()); break;
                    case 3: options[i] = GUILayout.Height(Size()); break;
                    case 4: options[i] = GUILayout.MinHeight(Size()); break;
                    case 5: options[i] = GUILayout.MaxHeight(Size()); break;
                    case 6: options[i] = GUILayout.ExpandWidth((Next() & 1) != 0); break;
                    default: options[i] = GUILayout.ExpandHeight((Next() & 1) != 0); break;
                }
            }
            return options;
        }

        static object MakeGroup(int depth)
        {
            object group = Activator.CreateInstance(s_Group);
            s_Group.GetField("isVertical").SetValue(group, (Next() & 1) != 0);
            s_Group.GetField("spacing").SetValue(group, Size());
            s_Group.GetMethod("ApplyOptions").Invoke(group, new object[] {Options()});
            MethodInfo add = s_Group.GetMethod("Add");
            int children = Next() % 6;
            for (int i = 0; i < children && s_Entries < MaxEntries && s_At < s_Data.Length; ++i)
            {
                ++s_Entries;
                int kind = Next() % 4;
                object child;
                if (kind == 0 && depth < MaxDepth)
                    child = MakeGroup(depth + 1);
                else if (kind == 1)
                    child = s_AspectMaker.Invoke(new object[] {Size(), Options()});
                else
                    child = s_EntryMaker.Invoke(new object[] {Size(), Size(), Size(), Size(),
                                                              s_Styles[Next() % s_Styles.Length], Options()});
                add.Invoke(group, new object[] {child});
            }
            return group;
        }

        static bool Finite(float f) { return !float.IsNaN(f) && !float.IsInfinity(f); }

        static bool AllFinite(object entry, out Rect bad)
        {
            bad = (Rect)s_Entry.GetField("rect").GetValue(entry);
            if (!Finite(bad.x) || !Finite(bad.y) || !Finite(bad.width) || !Finite(bad.height))
                return false;
            if (!s_Group.IsInstanceOfType(entry))
                return true;
            foreach (object child in (IList)s_Group.GetField("entries").GetValue(entry))
            {
                if (!AllFinite(child, out bad))
                    return false;
            }
            return true;
        }

        public static int Run(byte[] data)
        {
            s_Data = data;
            s_At = 0;
            s_Entries = 0;
            object root = MakeGroup(0);
            float width = Size(), height = Size();
            s_Entry.GetMethod("CalcWidth").Invoke(root, null);
            s_Entry.GetMethod("SetHorizontal").Invoke(root, new object[] {0f, width});
            s_Entry.GetMethod("CalcHeight").Invoke(root, null);
            s_Entry.GetMethod("SetVertical").Invoke(root, new object[] {0f, height});
            Rect bad;
            if (!AllFinite(root, out bad))
            {
                s_Fault = "a rectangle is not finite: " + bad + " in " + root;
                return 1;
            }
            return 0;
        }
    }
}
