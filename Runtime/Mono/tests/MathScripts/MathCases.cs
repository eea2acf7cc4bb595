using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;
using System.Text;
using VeltoEngine;

namespace MathTests
{
    /// Runs the rows of the reference table through the value types and
    /// Mathf and answers with what they computed, one line per row: the
    /// 32-bit words in hex, or "throws:<exception type>".
    public static class MathCases
    {
        public static string Run(string table)
        {
            StringBuilder results = new StringBuilder();
            foreach (string line in table.Split('\n'))
            {
                if (line.Length == 0)
                    continue;
                string[] columns = line.Split('|');
                Words input = new Words(columns[2]);
                Words output = new Words();
                try
                {
                    Evaluate(columns[0], input, output);
                    results.Append(output.ToString());
                }
                catch (Exception e)
                {
                    results.Append("throws:").Append(e.GetType().FullName);
                }
                results.Append('\n');
            }
            return results.ToString();
        }

        static void Evaluate(string op, Words a, Words o)
        {
            switch (op)
            {
                // Vector3
                case "Vector3.Lerp": o.V3(Vector3.Lerp(a.V3(), a.V3(), a.F())); break;
                case "Vector3.MoveTowards": o.V3(Vector3.MoveTowards(a.V3(), a.V3(), a.F())); break;
                case "Vector3.Cross": o.V3(Vector3.Cross(a.V3(), a.V3())); break;
                case "Vector3.Reflect": o.V3(Vector3.Reflect(a.V3(), a.V3())); break;
                case "Vector3.Normalize":
                {
                    Vector3 v = a.V3();
                    Vector3 byProperty = v.normalized, byStatic = Vector3.Normalize(v);
                    v.Normalize();
                    Agree(byProperty.Equals(v) && byStatic.Equals(v), op);
                    o.V3(v);
                    break;
                }
                case "Vector3.Project": o.V3(Vector3.Project(a.V3(), a.V3())); break;
                case "Vector3.Exclude": o.V3(Vector3.Exclude(a.V3(), a.V3())); break;
                case "Vector3.Angle": o.F(Vector3.Angle(a.V3(), a.V3())); break;
                case "Vector3.Distance": o.F(Vector3.Distance(a.V3(), a.V3())); break;
                case "Vector3.ClampMagnitude": o.V3(Vector3.ClampMagnitude(a.V3(), a.F())); break;
                case "Vector3.SmoothDamp":
                {
                    Vector3 current = a.V3(), target = a.V3(), velocity = a.V3();
                    o.V3(Vector3.SmoothDamp(current, target, ref velocity, a.F(), a.F(), a.F()));
                    o.V3(velocity);
                    break;
                }
                case "Vector3.Compare":
                {
                    Vector3 x = a.V3(), y = a.V3();
                    o.B(x == y); o.B(x != y); o.B(x.Equals(y)); o.I(x.GetHashCode());
                    break;
                }
                case "Vector3.Slerp": o.V3(Vector3.Slerp(a.V3(), a.V3(), a.F())); break;
                case "Vector3.RotateTowards": o.V3(Vector3.RotateTowards(a.V3(), a.V3(), a.F(), a.F())); break;
                case "Vector3.OrthoNormalize2":
                {
                    Vector3 normal = a.V3(), tangent = a.V3();
                    Vector3.OrthoNormalize(ref normal, ref tangent);
                    o.V3(normal); o.V3(tangent);
                    break;
                }
                case "Vector3.OrthoNormalize3":
                {
                    Vector3 normal = a.V3(), tangent = a.V3(), binormal = a.V3();
                    Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
                    o.V3(normal); o.V3(tangent); o.V3(binormal);
                    break;
                }
                case "Vector3.Index":
                {
                    Vector3 v = a.V3(), before = v;
                    int index = a.I();
                    try { v[index] = 9f; }
                    catch (IndexOutOfRangeException) { }
                    Agree(v.Equals(before), op);
                    o.F(v[index]);
                    break;
                }

                // Vector2 and Vector4
                case "Vector2.Normalize":
                {
                    Vector2 v = a.V2();
                    Vector2 byProperty = v.normalized;
                    v.Normalize();
                    Agree(byProperty.Equals(v), op);
                    o.V2(v);
                    break;
                }
                case "Vector2.MoveTowards": o.V2(Vector2.MoveTowards(a.V2(), a.V2(), a.F())); break;
                case "Vector2.Angle": o.F(Vector2.Angle(a.V2(), a.V2())); break;
                case "Vector2.ClampMagnitude": o.V2(Vector2.ClampMagnitude(a.V2(), a.F())); break;
                case "Vector2.Compare":
                {
                    Vector2 x = a.V2(), y = a.V2();
                    o.B(x == y); o.I(x.GetHashCode());
                    break;
                }
                case "Vector2.Index": { Vector2 v = a.V2(); o.F(v[a.I()]); break; }
                case "Vector4.Normalize":
                {
                    Vector4 v = a.V4();
                    Vector4 byProperty = v.normalized, byStatic = Vector4.Normalize(v);
                    v.Normalize();
                    Agree(byProperty.Equals(v) && byStatic.Equals(v), op);
                    o.V4(v);
                    break;
                }
                case "Vector4.MoveTowards": o.V4(Vector4.MoveTowards(a.V4(), a.V4(), a.F())); break;
                case "Vector4.Project": o.V4(Vector4.Project(a.V4(), a.V4())); break;
                case "Vector4.Compare":
                {
                    Vector4 x = a.V4(), y = a.V4();
                    o.B(x == y); o.B(x != y); o.I(x.GetHashCode());
                    break;
                }
                case "Vector4.Index": { Vector4 v = a.V4(); o.F(v[a.I()]); break; }

                // Quaternion
                case "Quaternion.Multiply": o.Q(a.Q() * a.Q()); break;
                case "Quaternion.Rotate": o.V3(a.Q() * a.V3()); break;
                case "Quaternion.Compare":
                {
                    Quaternion x = a.Q(), y = a.Q();
                    o.B(x == y); o.B(x.Equals(y)); o.I(x.GetHashCode());
                    break;
                }
                case "Quaternion.Angle": o.F(Quaternion.Angle(a.Q(), a.Q())); break;
                case "Quaternion.AngleAxis": o.Q(Quaternion.AngleAxis(a.F(), a.V3())); break;
                case "Quaternion.AxisAngle": o.Q(Quaternion.AxisAngle(a.V3(), a.F())); break;
                case "Quaternion.FromToRotation": o.Q(Quaternion.FromToRotation(a.V3(), a.V3())); break;
                case "Quaternion.LookRotation": o.Q(Quaternion.LookRotation(a.V3(), a.V3())); break;
                case "Quaternion.Slerp": o.Q(Quaternion.Slerp(a.Q(), a.Q(), a.F())); break;
                case "Quaternion.UnclampedSlerp": o.Q(Quaternion.UnclampedSlerp(a.Q(), a.Q(), a.F())); break;
                case "Quaternion.Lerp": o.Q(Quaternion.Lerp(a.Q(), a.Q(), a.F())); break;
                case "Quaternion.Inverse": o.Q(Quaternion.Inverse(a.Q())); break;
                case "Quaternion.Euler":
                {
                    Vector3 euler = a.V3();
                    Quaternion fromFloats = Quaternion.Euler(euler.x, euler.y, euler.z);
                    Quaternion set = new Quaternion();
                    set.eulerAngles = euler;
                    Agree(fromFloats.Equals(Quaternion.Euler(euler)) && fromFloats.Equals(set), op);
                    o.Q(fromFloats);
                    break;
                }
                case "Quaternion.EulerAngles": o.V3(a.Q().eulerAngles); break;
                case "Quaternion.ToAngleAxis":
                {
                    float angle;
                    Vector3 axis;
                    a.Q().ToAngleAxis(out angle, out axis);
                    o.F(angle); o.V3(axis);
                    break;
                }
                case "Quaternion.RotateTowards": o.Q(Quaternion.RotateTowards(a.Q(), a.Q(), a.F())); break;
                case "Quaternion.Index": { Quaternion q = a.Q(); o.F(q[a.I()]); break; }

                // Matrix4x4
                case "Matrix4x4.Multiply": o.M(a.M() * a.M()); break;
                case "Matrix4x4.MultiplyPoint": o.V3(a.M().MultiplyPoint(a.V3())); break;
                case "Matrix4x4.MultiplyVector": o.V3(a.M().MultiplyVector(a.V3())); break;
                case "Matrix4x4.MultiplyVector4": o.V4(a.M() * a.V4()); break;
                case "Matrix4x4.Invert":
                {
                    Matrix4x4 m = a.M();
                    Matrix4x4 inverse;
                    o.B(Matrix4x4.Invert(m, out inverse));
                    o.M(inverse);
                    o.M(m.inverse);
                    break;
                }
                case "Matrix4x4.TRS": o.M(Matrix4x4.TRS(a.V3(), a.Q(), a.V3())); break;
                case "Matrix4x4.Ortho": o.M(Matrix4x4.Ortho(a.F(), a.F(), a.F(), a.F(), a.F(), a.F())); break;
                case "Matrix4x4.Perspective": o.M(Matrix4x4.Perspective(a.F(), a.F(), a.F(), a.F())); break;
                case "Matrix4x4.IsIdentity": o.B(a.M().isIdentity); break;
                case "Matrix4x4.Compare":
                {
                    Matrix4x4 x = a.M(), y = a.M();
                    o.B(x == y); o.B(x.Equals(y)); o.I(x.GetHashCode());
                    break;
                }
                case "Matrix4x4.Index": { Matrix4x4 m = a.M(); o.F(m[a.I(), a.I()]); break; }

                // Bounds, rays and planes
                case "Bounds.Contains": o.B(a.Bounds().Contains(a.V3())); break;
                case "Bounds.SqrDistance": o.F(a.Bounds().SqrDistance(a.V3())); break;
                case "Bounds.IntersectRay":
                {
                    Bounds box = a.Bounds();
                    Ray ray = new Ray(a.V3(), a.V3());
                    float distance;
                    bool hit = box.IntersectRay(ray, out distance);
                    Agree(hit == box.IntersectRay(ray), op);
                    o.B(hit);
                    o.F(distance);
                    break;
                }
                case "Bounds.Encapsulate": { Bounds box = a.Bounds(); box.Encapsulate(a.V3()); o.Bounds(box); break; }
                case "Bounds.EncapsulateBounds": { Bounds box = a.Bounds(); box.Encapsulate(a.Bounds()); o.Bounds(box); break; }
                case "Bounds.Intersects": o.B(a.Bounds().Intersects(a.Bounds())); break;
                case "Bounds.Expand": { Bounds box = a.Bounds(); box.Expand(a.F()); o.Bounds(box); break; }
                case "Bounds.SetMin": { Bounds box = a.Bounds(); box.min = a.V3(); o.Bounds(box); break; }
                case "Ray.GetPoint":
                {
                    Ray ray = new Ray(a.V3(), a.V3());
                    o.V3(ray.GetPoint(a.F()));
                    break;
                }
                case "Plane.Raycast":
                {
                    Plane plane = new Plane(a.V3(), a.V3());
                    Ray ray = new Ray(a.V3(), a.V3());
                    float enter;
                    o.B(plane.Raycast(ray, out enter));
                    o.F(enter); o.V3(plane.normal); o.F(plane.distance);
                    break;
                }
                case "Plane.Sides":
                {
                    Plane plane = new Plane(a.V3(), a.V3());
                    Vector3 p0 = a.V3(), p1 = a.V3();
                    o.F(plane.GetDistanceToPoint(p0)); o.B(plane.GetSide(p0)); o.B(plane.SameSide(p0, p1));
                    break;
                }
                case "Plane.ThreePoints":
                {
                    Plane plane = new Plane(a.V3(), a.V3(), a.V3());
                    o.V3(plane.normal); o.F(plane.distance);
                    break;
                }

                // Rect
                case "Rect.Contains":
                {
                    Rect r = a.Rect();
                    Vector2 p = a.V2();
                    o.B(r.Contains(p)); o.B(r.Contains(new Vector3(p.x, p.y, 0f), true));
                    break;
                }
                case "Rect.Overlaps":
                {
                    Rect r = a.Rect(), other = a.Rect();
                    o.B(r.Overlaps(other)); o.B(r.Overlaps(other, true));
                    break;
                }
                case "Rect.OrderMinMax": o.Rect(Rect.OrderMinMax(a.Rect())); break;
                case "Rect.Setters":
                {
                    Rect r = a.Rect();
                    float v = a.F();
                    Rect xMin = r, yMin = r, xMax = r, yMax = r, center = r;
                    xMin.xMin = v; yMin.yMin = v; xMax.xMax = v; yMax.yMax = v;
                    center.center = new Vector2(v, v);
                    o.Rect(xMin); o.Rect(yMin); o.Rect(xMax); o.Rect(yMax); o.Rect(center);
                    break;
                }
                case "Rect.Normalized":
                {
                    Rect r = a.Rect();
                    Vector2 p = a.V2();
                    o.V2(Rect.NormalizedToPoint(r, p)); o.V2(Rect.PointToNormalized(r, p));
                    break;
                }
                case "Rect.Compare":
                {
                    Rect x = a.Rect(), y = a.Rect();
                    o.B(x == y); o.B(x != y); o.B(x.Equals(y)); o.I(x.GetHashCode());
                    break;
                }

                // Color and Color32
                case "Color.ToColor32": o.Color32((Color32)a.Color()); break;
                case "Color32.ToColor": o.Color((Color)a.Color32()); break;
                case "Color32.Lerp": o.Color32(Color32.Lerp(a.Color32(), a.Color32(), a.F())); break;
                case "Color.Lerp": o.Color(Color.Lerp(a.Color(), a.Color(), a.F())); break;
                case "Color.Grayscale": o.F(a.Color().grayscale); break;
                case "Color.Linear": o.Color(a.Color().linear); break;
                case "Color.Gamma": o.Color(a.Color().gamma); break;
                case "Color.Compare":
                {
                    Color x = a.Color(), y = a.Color();
                    o.B(x == y); o.B(x.Equals(y)); o.I(x.GetHashCode());
                    break;
                }
                case "Color.Index": { Color c = a.Color(); o.F(c[a.I()]); break; }

                // Mathf
                case "Mathf.Approximately": o.B(Mathf.Approximately(a.F(), a.F())); break;
                case "Mathf.InverseLerp": o.F(Mathf.InverseLerp(a.F(), a.F(), a.F())); break;
                case "Mathf.LerpAngle": o.F(Mathf.LerpAngle(a.F(), a.F(), a.F())); break;
                case "Mathf.DeltaAngle": o.F(Mathf.DeltaAngle(a.F(), a.F())); break;
                case "Mathf.MoveTowards": o.F(Mathf.MoveTowards(a.F(), a.F(), a.F())); break;
                case "Mathf.MoveTowardsAngle": o.F(Mathf.MoveTowardsAngle(a.F(), a.F(), a.F())); break;
                case "Mathf.SmoothStep": o.F(Mathf.SmoothStep(a.F(), a.F(), a.F())); break;
                case "Mathf.Gamma": o.F(Mathf.Gamma(a.F(), a.F(), a.F())); break;
                case "Mathf.Repeat": o.F(Mathf.Repeat(a.F(), a.F())); break;
                case "Mathf.PingPong": o.F(Mathf.PingPong(a.F(), a.F())); break;
                case "Mathf.SmoothDamp":
                {
                    float current = a.F(), target = a.F(), velocity = a.F();
                    o.F(Mathf.SmoothDamp(current, target, ref velocity, a.F(), a.F(), a.F()));
                    o.F(velocity);
                    break;
                }
                case "Mathf.SmoothDampAngle":
                {
                    float current = a.F(), target = a.F(), velocity = a.F();
                    o.F(Mathf.SmoothDampAngle(current, target, ref velocity, a.F(), a.F(), a.F()));
                    o.F(velocity);
                    break;
                }
                case "Mathf.LineIntersection":
                case "Mathf.LineSegmentIntersection":
                {
                    Vector2 p1 = a.V2(), p2 = a.V2(), p3 = a.V2(), p4 = a.V2();
                    Vector2 result = new Vector2(-7f, -7f);
                    o.B(op == "Mathf.LineIntersection" ? Mathf.LineIntersection(p1, p2, p3, p4, ref result)
                                                       : Mathf.LineSegmentIntersection(p1, p2, p3, p4, ref result));
                    o.V2(result);
                    break;
                }
                case "Mathf.Rounding":
                {
                    float v = a.F();
                    o.F(Mathf.Ceil(v)); o.F(Mathf.Floor(v)); o.F(Mathf.Round(v));
                    o.I(Mathf.CeilToInt(v)); o.I(Mathf.FloorToInt(v)); o.I(Mathf.RoundToInt(v));
                    break;
                }
                case "Mathf.PowerOfTwo":
                {
                    int v = a.I();
                    o.I(Mathf.ClosestPowerOfTwo(v)); o.I(Mathf.NextPowerOfTwo(v)); o.B(Mathf.IsPowerOfTwo(v));
                    break;
                }
                case "Mathf.ColorSpace":
                {
                    float v = a.F();
                    o.F(Mathf.GammaToLinearSpace(v)); o.F(Mathf.LinearToGammaSpace(v));
                    break;
                }
                case "Mathf.PerlinNoise": o.F(Mathf.PerlinNoise(a.F(), a.F())); break;
                case "Mathf.AbsInt": o.I(Mathf.Abs(a.I())); break;
                case "Mathf.MinMaxLists":
                {
                    float x = a.F(), y = a.F(), z = a.F();
                    o.F(Mathf.Min(x, y, z)); o.F(Mathf.Max(new float[] { x, y, z }));
                    o.F(Mathf.Min(x, y)); o.F(Mathf.Max(x, y));
                    break;
                }
                default: throw new NotSupportedException(op);
            }
        }

        /// The forms of one operation give the same answer.
        static void Agree(bool same, string op)
        {
            if (!same)
                throw new InvalidOperationException(op + ": its forms disagree");
        }

        /// The zero-view message of LookRotation goes to the engine's log.
        public static int LookRotationOfZero()
        {
            Quaternion q = Quaternion.LookRotation(Vector3.zero);
            return q.Equals(Quaternion.identity) ? 1 : 0;
        }

        /// The text forms go through the shared formatter.
        public static string Texts()
        {
            return new Vector3(1f, 2.2f, -3f).ToString() + "|" + new Vector2(0.5f, 1f).ToString("0.00") + "|" +
                   new Color32(1, 2, 3, 4).ToString() + "|" + new Bounds(Vector3.zero, Vector3.one).ToString() + "|" +
                   new Rect(1f, 2f, 3f, 4f).ToString() + "|" + new Ray(Vector3.zero, Vector3.up).ToString();
        }
    }

    /// 32-bit words of a row: read in order, or collected for the answer.
    sealed class Words
    {
        [StructLayout(LayoutKind.Explicit)]
        struct Bits
        {
            [FieldOffset(0)] public float value;
            [FieldOffset(0)] public uint word;
        }

        readonly List<uint> m_Words = new List<uint>();
        int m_Next;

        public Words()
        {
        }

        public Words(string hexWords)
        {
            foreach (string word in hexWords.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries))
                m_Words.Add(uint.Parse(word, NumberStyles.HexNumber, CultureInfo.InvariantCulture));
        }

        public float F() { Bits b = new Bits(); b.word = m_Words[m_Next++]; return b.value; }
        public int I() { return unchecked((int)m_Words[m_Next++]); }
        public byte Byte() { return (byte)m_Words[m_Next++]; }
        public Vector2 V2() { return new Vector2(F(), F()); }
        public Vector3 V3() { return new Vector3(F(), F(), F()); }
        public Vector4 V4() { return new Vector4(F(), F(), F(), F()); }
        public Quaternion Q() { return new Quaternion(F(), F(), F(), F()); }
        public Color Color() { return new Color(F(), F(), F(), F()); }
        public Color32 Color32() { return new Color32(Byte(), Byte(), Byte(), Byte()); }
        public Rect Rect() { return new Rect(F(), F(), F(), F()); }

        public Bounds Bounds()
        {
            Bounds box = new Bounds();
            box.center = V3();
            box.extents = V3();
            return box;
        }

        public Matrix4x4 M()
        {
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; i++)
                m[i] = F();
            return m;
        }

        public void F(float v) { Bits b = new Bits(); b.value = v; m_Words.Add(b.word); }
        public void I(int v) { m_Words.Add(unchecked((uint)v)); }
        public void B(bool v) { m_Words.Add(v ? 1u : 0u); }
        public void V2(Vector2 v) { F(v.x); F(v.y); }
        public void V3(Vector3 v) { F(v.x); F(v.y); F(v.z); }
        public void V4(Vector4 v) { F(v.x); F(v.y); F(v.z); F(v.w); }
        public void Q(Quaternion q) { F(q.x); F(q.y); F(q.z); F(q.w); }
        public void Color(Color c) { F(c.r); F(c.g); F(c.b); F(c.a); }
        public void Color32(Color32 c) { I(c.r); I(c.g); I(c.b); I(c.a); }
        public void Rect(Rect r) { F(r.x); F(r.y); F(r.width); F(r.height); }
        public void Bounds(Bounds b) { V3(b.center); V3(b.extents); }

        public void M(Matrix4x4 m)
        {
            for (int i = 0; i < 16; i++)
                F(m[i]);
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            foreach (uint word in m_Words)
            {
                if (text.Length > 0)
                    text.Append(' ');
                text.Append(word.ToString("x8", CultureInfo.InvariantCulture));
            }
            return text.ToString();
        }
    }
}
