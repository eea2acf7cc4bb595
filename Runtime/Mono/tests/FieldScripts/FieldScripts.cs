using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Text;
using VeltoEngine;

namespace FieldTests
{
    public enum Mood { Calm = 3, Angry = 7 }
    public enum Tiny : byte { A = 1, B = 200 }
    public enum Wide : short { X = 1 }
    [Serializable] public enum WideSerializable : short { Y = 2 }

    [Serializable]
    public class Inner
    {
        public int number;
        public string label;
        public TextAsset asset;
        public Inner next;
    }

    [Serializable]
    public struct Pair
    {
        public float a;
        public int b;
    }

    public class NotSerializable { public int lost; }
    [Serializable] public abstract class AbstractThing { public int lost; }

    public class Base : MonoBehaviour
    {
        public int baseValue;
        private int basePrivate;
    }

    public class AllFields : Base
    {
        public bool flag;
        public int count;
        public float ratio;
        public double precise;
        public byte small;
        public string text;
        public Mood mood;
        public Tiny tiny;
        public Wide wide;
        public WideSerializable wideSerializable;
        public long skippedLong;
        public uint skippedUInt;
        public char skippedChar;
        public static int staticValue;
        public const int constant = 4;
        public readonly int fixedValue = 3;
        [NonSerialized] public int transientValue;
        private int hidden;
        [SerializeField] private int shown;
        public object anyObject;
        public DateTime when;
        public NotSerializable notSerializable;
        public AbstractThing abstractThing;
        public Action callback;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Quaternion rotation;
        public Rect area;
        public Matrix4x4 matrix;
        public Bounds box;
        public Color tint;
        public Color32 tint32;
        public LayerMask layers;
        public int[] numbers;
        public List<int> numberList;
        public string[] names;
        public List<string> nameList;
        public bool[] flags;
        public byte[] bytes;
        public Vector3[] points;
        public Mood[] moods;
        public int[][] jagged;
        public Inner inner;
        public Pair pair;
        public Inner[] inners;
        public List<Pair> pairs;
        public TextAsset asset;
        public VeltoEngine.Object anything;
        public TextAsset[] assets;
        public List<TextAsset> assetList;

        public int Hidden { get { return hidden; } set { hidden = value; } }
        public int Shown { get { return shown; } set { shown = value; } }

        public static void Fill(AllFields f, TextAsset first, TextAsset second)
        {
            f.baseValue = -12; f.flag = true; f.count = 123456; f.ratio = 0.25f; f.precise = 1.0 / 3.0;
            f.small = 250; f.text = "h\u00e9llo"; f.mood = Mood.Angry; f.tiny = Tiny.B; f.wide = Wide.X;
            f.hidden = 9; f.shown = 77; f.skippedLong = 5;
            f.v2 = new Vector2 { x = 1, y = 2 };
            f.v3 = new Vector3 { x = 3, y = 4, z = 5 };
            f.v4 = new Vector4 { x = 6, y = 7, z = 8, w = 9 };
            f.rotation = new Quaternion { x = 0.5f, y = 0.5f, z = 0.5f, w = 0.5f };
            f.area = new Rect(1, 2, 30, 40);
            f.matrix = new Matrix4x4 { m00 = 1, m11 = 1, m22 = 1, m33 = 1, m03 = 10, m13 = 20, m23 = 30 };
            f.box = new Bounds(new Vector3 { x = 1, y = 1, z = 1 }, new Vector3 { x = 4, y = 6, z = 8 });
            f.tint = new Color { r = 0.1f, g = 0.2f, b = 0.3f, a = 0.4f };
            f.tint32 = new Color32 { r = 1, g = 2, b = 3, a = 4 };
            f.layers = 0x505;
            f.numbers = new int[] { 1, -2, 3 };
            f.numberList = new List<int>(8) { 4, 5, 6 };
            f.names = new string[] { "a", "", "long name" };
            f.nameList = new List<string> { "x", "y" };
            f.flags = new bool[] { true, false, true };
            f.bytes = new byte[] { 1, 2, 3, 4, 5 };
            f.points = new Vector3[] { new Vector3 { x = 1 }, new Vector3 { y = 2 } };
            f.moods = new Mood[] { Mood.Calm, Mood.Angry };
            f.inner = new Inner { number = 42, label = "inside", asset = second };
            f.pair = new Pair { a = 1.5f, b = 2 };
            f.inners = new Inner[] { new Inner { number = 1, label = "one" }, new Inner { number = 2, label = "two", asset = second }, new Inner { number = 3, label = "three", asset = first } };
            f.pairs = new List<Pair> { new Pair { a = 9, b = 8 } };
            f.asset = first;
            f.anything = second;
            f.assets = new TextAsset[] { second, null, first };
            f.assetList = new List<TextAsset> { first };
        }

        static string S(object o)
        {
            if (o == null) return "<null>";
            // Floats by their bits: this runtime has no native number formatting.
            if (o is float) return "f" + BitConverter.ToInt32(BitConverter.GetBytes((float)o), 0);
            if (o is double) return "d" + BitConverter.DoubleToInt64Bits((double)o);
            if (o is VeltoEngine.Object) return ((VeltoEngine.Object)o).GetInstanceID().ToString();
            return o.ToString();
        }

        static string Seq<T>(IList<T> list, Func<T, string> each)
        {
            if (list == null) return "<null>";
            var b = new StringBuilder("[");
            for (int i = 0; i < list.Count; ++i) b.Append(i == 0 ? "" : ",").Append(each(list[i]));
            return b.Append("]").ToString();
        }

        static string V(Vector3 v) { return S(v.x) + "/" + S(v.y) + "/" + S(v.z); }
        static string I(Inner i) { return i == null ? "<null>" : S(i.number) + ":" + S(i.label) + ":" + S(i.asset); }

        public static string Describe(AllFields f)
        {
            var m = f.matrix;
            string[] parts = {
                S(f.baseValue), S(f.flag), S(f.count), S(f.ratio), S(f.precise), S(f.small), S(f.text), S(f.mood),
                S(f.tiny), S(f.wide), S(f.hidden), S(f.shown), S(f.skippedLong),
                S(f.v2.x) + "/" + S(f.v2.y), V(f.v3), S(f.v4.x) + "/" + S(f.v4.w),
                S(f.rotation.x) + "/" + S(f.rotation.w), S(f.area.x) + "/" + S(f.area.y) + "/" + S(f.area.width) + "/" + S(f.area.height),
                S(m.m00) + "/" + S(m.m03) + "/" + S(m.m13) + "/" + S(m.m23) + "/" + S(m.m30),
                V(f.box.center) + "|" + V(f.box.extents),
                S(f.tint.r) + "/" + S(f.tint.a), S(f.tint32.r) + "/" + S(f.tint32.a), S(f.layers.value),
                Seq(f.numbers, x => S(x)), Seq(f.numberList, x => S(x)), Seq(f.names, x => S(x)), Seq(f.nameList, x => S(x)),
                Seq(f.flags, x => S(x)), Seq(f.bytes, x => S(x)), Seq(f.points, V), Seq(f.moods, x => S(x)),
                I(f.inner), S(f.pair.a) + "/" + S(f.pair.b), Seq(f.inners, I), Seq(f.pairs, p => S(p.a) + "/" + S(p.b)),
                S(f.asset), S(f.anything), Seq(f.assets, x => S(x)), Seq(f.assetList, x => S(x)),
            };
            return string.Join(" ", parts);
        }

        /// What fields that were null before reading hold afterwards.
        public static string NullReport(AllFields f)
        {
            return S(f.text == null ? "null" : "'" + f.text + "'") + " " + S(f.numbers == null ? -1 : f.numbers.Length) + " " +
                   S(f.numberList == null ? -1 : f.numberList.Count) + " " + (f.inner == null ? "no-inner" : "inner") + " " +
                   S(f.assets == null ? -1 : f.assets.Length);
        }

        public static int[] Numbers(AllFields f) { return f.numbers; }
        public static void SetNumbers(AllFields f, int[] values) { f.numbers = values; }
        public static int ListCapacity(AllFields f) { return f.numberList == null ? -1 : f.numberList.Capacity; }
    }

    [SerializePrivateVariables]
    public class PrivateFields : Base
    {
        private int mine;
        public int Mine { get { return mine; } set { mine = value; } }
    }

    public class Callbacks : MonoBehaviour, ISerializationCallbackReceiver
    {
        public TextAsset asset;
        [NonSerialized] public int before;
        [NonSerialized] public int after;
        public void OnBeforeSerialize() { before++; }
        public void OnAfterDeserialize() { after++; }
        public static string Counts(Callbacks c) { return c.before + "/" + c.after; }
    }

    public class NumbersOnly : MonoBehaviour { public int a; public string b; public float[] c; }

    public class Forms : MonoBehaviour
    {
        public bool flag;
        public int after;
        public string text;
        public byte[] bytes;
        public string[] names;
        public Color32 tint32;
        public Matrix4x4 matrix;

        public static void Fill(Forms f)
        {
            f.flag = true; f.after = 0x01020304; f.text = "ab\0cd"; f.bytes = new byte[] { 1, 2, 3, 4, 5 };
            f.names = new string[] { "x", "y" };
            f.tint32 = new Color32 { r = 1, g = 2, b = 3, a = 4 };
            f.matrix = new Matrix4x4 { m03 = 7, m13 = 8, m23 = 9 };
        }
        public static string Text(Forms f) { return f.text == null ? "<null>" : f.text; }
    }

    // The same script at three points of its life: V2 adds a field, V3 drops one
    // and changes the type of another.
    public class LayoutV1 : MonoBehaviour { public int a = -1; public string b = "default b"; public float c = -1; }
    public class LayoutV2 : MonoBehaviour { public int a = -1; public int added = -1; public string b = "default b"; public float c = -1; }
    public class LayoutV3 : MonoBehaviour { public float a = -1; public float c = -1; }

    public class Layouts
    {
        public static void FillV1(LayoutV1 v) { v.a = 5; v.b = "stored"; v.c = 2.5f; }
        /// Tenths, as this runtime has no native number formatting.
        static string F(float f) { return ((int)Math.Round(f * 10)).ToString(); }
        public static string DescribeV1(LayoutV1 v) { return v.a + " " + v.b + " " + F(v.c); }
        public static string DescribeV2(LayoutV2 v) { return v.a + " " + v.added + " " + v.b + " " + F(v.c); }
        public static string DescribeV3(LayoutV3 v) { return F(v.a) + " " + F(v.c); }
    }

    public class RefObject : MonoBehaviour { public VeltoEngine.Object item; }
    public class RefComponent : MonoBehaviour { public Component item; }
    public class RefHelper
    {
        public static VeltoEngine.Object Item(RefObject r) { return r.item; }
        public static void SetItem(RefObject r, VeltoEngine.Object o) { r.item = o; }
        public static Component ItemOf(RefComponent r) { return r.item; }
    }

    public class EngineTypes : MonoBehaviour
    {
        public AnimationCurve curve;
        public Gradient gradient;
        public RectOffset offset;
        public RectOffset nullOffset;
        public Gradient[] gradients;
        public List<AnimationCurve> curves;
        public RectOffset[] offsets;

        public static void Fill(EngineTypes e)
        {
            e.curve = new AnimationCurve(new Keyframe(0, 1), new Keyframe(2, 5));
            e.gradient = new Gradient();
            e.gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color { r = 1, a = 1 }, 0), new GradientColorKey(new Color { g = 1, a = 1 }, 0.5f), new GradientColorKey(new Color { b = 1, a = 1 }, 1) },
                               new GradientAlphaKey[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(0.5f, 1) });
            e.offset = new RectOffset(1, 2, 3, 4);
            e.gradients = new Gradient[] { e.gradient, null, new Gradient() };
            e.curves = new List<AnimationCurve> { new AnimationCurve(new Keyframe(1, 1)), e.curve };
            e.offsets = new RectOffset[] { new RectOffset(5, 6, 7, 8), null };
        }

        static string B(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString(); }
        static string C(AnimationCurve c)
        {
            if (c == null) return "<null>";
            var b = new StringBuilder("curve");
            foreach (var k in c.keys) b.Append(" ").Append(B(k.time)).Append(":").Append(B(k.value));
            return b.ToString();
        }
        static string G(Gradient g)
        {
            if (g == null) return "<null>";
            var b = new StringBuilder("gradient");
            foreach (var k in g.colorKeys) b.Append(" c").Append(B(k.color.r)).Append("/").Append(B(k.color.g)).Append("/").Append(B(k.time));
            foreach (var k in g.alphaKeys) b.Append(" a").Append(B(k.alpha)).Append("/").Append(B(k.time));
            return b.ToString();
        }
        static string O(RectOffset o) { return o == null ? "<null>" : o.left + "," + o.right + "," + o.top + "," + o.bottom; }

        public static string Describe(EngineTypes e)
        {
            var b = new StringBuilder();
            b.Append(C(e.curve)).Append(" | ").Append(G(e.gradient)).Append(" | ").Append(O(e.offset)).Append(" | ").Append(O(e.nullOffset));
            if (e.gradients != null) foreach (var g in e.gradients) b.Append(" | ").Append(G(g));
            if (e.curves != null) foreach (var c in e.curves) b.Append(" | ").Append(C(c));
            if (e.offsets != null) foreach (var o in e.offsets) b.Append(" | ").Append(O(o));
            return b.ToString();
        }
        public static int ColorKeyCount(EngineTypes e) { return e.gradient.colorKeys.Length; }
    }

    /// Collects from inside every read and write of its fields, so that the
    /// objects made while reading move in the middle of a transfer.
    [Serializable]
    public class Collecting : ISerializationCallbackReceiver
    {
        public string label;
        public int[] values;
        public Inner inner;
        public void OnBeforeSerialize() { Churn(); }
        public void OnAfterDeserialize() { Churn(); }
        static object s_Keep;
        static void Churn()
        {
            for (int i = 0; i < 200; ++i) s_Keep = new byte[512];
            GC.Collect(0);
            GC.Collect();
        }
    }

    public class CollectorScript : MonoBehaviour
    {
        public Collecting first;
        public Collecting[] many;
        public string after;
        public List<string> names;
        public TextAsset asset;

        public static void Fill(CollectorScript c, TextAsset asset)
        {
            c.first = new Collecting { label = "first", values = new int[] { 1, 2 }, inner = new Inner { number = 7, label = "in", asset = asset } };
            c.many = new Collecting[40];
            for (int i = 0; i < c.many.Length; ++i)
                c.many[i] = new Collecting { label = "label " + i, values = new int[i % 5], inner = new Inner { number = i, label = new string('x', i) } };
            c.after = "after";
            c.names = new List<string>();
            for (int i = 0; i < 100; ++i) c.names.Add("name " + i);
            c.asset = asset;
        }

        public static string Describe(CollectorScript c)
        {
            var b = new StringBuilder();
            foreach (var m in new Collecting[] { c.first }.Concat(c.many))
                b.Append(m.label).Append(":").Append(m.values.Length).Append(":").Append(m.inner.number).Append(m.inner.label).Append(m.inner.asset == null ? 0 : m.inner.asset.GetInstanceID()).Append(";");
            b.Append(c.after).Append(string.Join(",", c.names.ToArray())).Append(c.asset.GetInstanceID());
            return b.ToString();
        }
    }

    public class Styles : MonoBehaviour
    {
        public GUIStyle style;
        public GUIStyle nullStyle;
        public GUIStyle[] styles;
        public static void Fill(Styles s)
        {
            s.style = new GUIStyle { name = "button", fontSize = 14, wordWrap = true, richText = false };
            s.styles = new GUIStyle[] { new GUIStyle { name = "a" }, null };
        }
        static string D(GUIStyle g) { return g == null ? "<null>" : g.name + "/" + g.fontSize + "/" + g.wordWrap + "/" + g.richText + "/" + g.stretchWidth; }
        public static string Describe(Styles s)
        {
            return D(s.style) + " " + D(s.nullStyle) + " " + (s.styles == null ? "<null>" : D(s.styles[0]) + " " + D(s.styles[1]));
        }
    }
}
