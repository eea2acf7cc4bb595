using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using Json;
using VeltoEngine;

namespace GameProbes
{
    /// The value converters both ways. convert-values.txt gives values
    /// ("TYPE c1 c2 ..." with float bits in hex, integers in decimal); the
    /// probe writes each one's JSON text to convert-written.txt. It reads the
    /// texts of convert-texts.txt ("TYPE HEX") and writes the values read to
    /// convert-read.txt in the same component form. Then ToJson of a sample
    /// object, twice, to convert-object.txt, and the curves (CurveRoundTrip).
    public class ConvertProbe : MonoBehaviour
    {
        public enum Mood
        {
            Calm,
            Wild,
        }

        public class Unwritable
        {
        }

        public class Sample
        {
            public Vector3 position = new Vector3(1, 0, -2.5f);
            public Color tint = new Color(1, 0, 0, 1);
            public string label = "say \"hi\"";
            public string missing = null;
            public int count = 7;
            public float ratio = 0.25f;
            public bool on = true;
            public Mood mood = Mood.Wild;
            public Unwritable other = new Unwritable();
            public Rect Area { get { return new Rect(1, 2, 3, 4); } }
            public int WriteOnly { set { } }
        }

        void Start()
        {
            StringBuilder written = new StringBuilder();
            foreach (string line in ProbeFiles.Lines("convert-values.txt"))
            {
                string[] words = line.Split(' ');
                written.Append(words[0]).Append('\t').Append(ProbeFiles.Hex(Write(words).Print())).Append('\n');
            }
            File.WriteAllText(ProbeFiles.PathOf("convert-written.txt"), written.ToString());

            StringBuilder read = new StringBuilder();
            foreach (string line in ProbeFiles.Lines("convert-texts.txt"))
            {
                string[] words = line.Split(' ');
                JSONObject node = JSONObject.Create(Encoding.UTF8.GetString(ProbeFiles.FromHex(words[1])));
                read.Append(words[0]).Append('\t').Append(string.Join(" ", Read(words[0], node))).Append('\n');
            }
            File.WriteAllText(ProbeFiles.PathOf("convert-read.txt"), read.ToString());

            Sample sample = new Sample();
            string first = JSONTemplates.ToJson(sample).Print();
            string second = JSONTemplates.ToJson(sample).Print();
            File.WriteAllText(ProbeFiles.PathOf("convert-object.txt"), first + "\n" + second + "\n");
            CurveRoundTrip.Run();
            Debug.Log("ConvertProbe done");
        }

        internal static float F(string bits)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(bits, NumberStyles.HexNumber)), 0);
        }

        static int I(string text)
        {
            return int.Parse(text, CultureInfo.InvariantCulture);
        }

        static JSONObject Write(string[] w)
        {
            switch (w[0])
            {
                case "Vector2": return JSONTemplates.FromVector2(new Vector2(F(w[1]), F(w[2])));
                case "Vector3": return JSONTemplates.FromVector3(new Vector3(F(w[1]), F(w[2]), F(w[3])));
                case "Vector4": return JSONTemplates.FromVector4(new Vector4(F(w[1]), F(w[2]), F(w[3]), F(w[4])));
                case "Quaternion": return JSONTemplates.FromQuaternion(new Quaternion(F(w[1]), F(w[2]), F(w[3]), F(w[4])));
                case "Color": return JSONTemplates.FromColor(new Color(F(w[1]), F(w[2]), F(w[3]), F(w[4])));
                case "Rect": return JSONTemplates.FromRect(new Rect(F(w[1]), F(w[2]), F(w[3]), F(w[4])));
                case "RectOffset": return JSONTemplates.FromRectOffset(new RectOffset(I(w[1]), I(w[2]), I(w[3]), I(w[4])));
                case "LayerMask":
                    LayerMask mask = new LayerMask();
                    mask.value = I(w[1]);
                    return JSONTemplates.FromLayerMask(mask);
                case "Matrix4x4":
                    Matrix4x4 m = new Matrix4x4();
                    for (int i = 0; i < 16; i++)
                        m[i / 4, i % 4] = F(w[1 + i]);
                    return JSONTemplates.FromMatrix4x4(m);
            }
            throw new ArgumentException("no such type " + w[0]);
        }

        static string S(int value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        static string B(float value)
        {
            return ProbeFiles.FloatBits(value);
        }

        static string[] Read(string type, JSONObject node)
        {
            switch (type)
            {
                case "Vector2": { Vector2 v = JSONTemplates.ToVector2(node); return new[] { B(v.x), B(v.y) }; }
                case "Vector3": { Vector3 v = JSONTemplates.ToVector3(node); return new[] { B(v.x), B(v.y), B(v.z) }; }
                case "Vector4":
                    { Vector4 v = JSONTemplates.ToVector4(node); return new[] { B(v.x), B(v.y), B(v.z), B(v.w) }; }
                case "Quaternion":
                    { Quaternion q = JSONTemplates.ToQuaternion(node); return new[] { B(q.x), B(q.y), B(q.z), B(q.w) }; }
                case "Color": { Color c = JSONTemplates.ToColor(node); return new[] { B(c.r), B(c.g), B(c.b), B(c.a) }; }
                case "Rect": { Rect r = JSONTemplates.ToRect(node); return new[] { B(r.x), B(r.y), B(r.width), B(r.height) }; }
                case "RectOffset":
                    {
                        RectOffset o = JSONTemplates.ToRectOffset(node);
                        return new[] { S(o.left), S(o.right), S(o.top), S(o.bottom) };
                    }
                case "LayerMask": return new[] { S(JSONTemplates.ToLayerMask(node).value) };
                case "Matrix4x4":
                    {
                        Matrix4x4 m = JSONTemplates.ToMatrix4x4(node);
                        List<string> elements = new List<string>();
                        for (int i = 0; i < 16; i++)
                            elements.Add(B(m[i / 4, i % 4]));
                        return elements.ToArray();
                    }
            }
            throw new ArgumentException("no such type " + type);
        }
    }
}
