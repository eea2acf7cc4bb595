using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// An RGBA colour of floats, nominally 0..1 and never clamped; laid out
    /// like the engine's ColorRGBAf.
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public Color(float r, float g, float b)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            a = 1f;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return r;
                    case 1: return g;
                    case 2: return b;
                    case 3: return a;
                    default: throw new IndexOutOfRangeException("Invalid Vector3 index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: r = value; break;
                    case 1: g = value; break;
                    case 2: b = value; break;
                    case 3: a = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Vector3 index!");
                }
            }
        }

        public float grayscale { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return 0.299f * r + 0.587f * g + 0.114f * b; } }

        /// The colour channels decoded from gamma space; alpha as it is.
        public Color linear
        {
            get
            {
                float linearR = Mathf.GammaToLinearSpace(r);
                float linearG = Mathf.GammaToLinearSpace(g);
                float linearB = Mathf.GammaToLinearSpace(b);
                return new Color(linearR, linearG, linearB, a);
            }
        }

        /// The colour channels encoded into gamma space; alpha as it is.
        public Color gamma
        {
            get
            {
                float gammaR = Mathf.LinearToGammaSpace(r);
                float gammaG = Mathf.LinearToGammaSpace(g);
                float gammaB = Mathf.LinearToGammaSpace(b);
                return new Color(gammaR, gammaG, gammaB, a);
            }
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public Color RGBMultiplied(float multiplier)
        {
            return new Color(r * multiplier, g * multiplier, b * multiplier, a);
        }

        /// The multiplier's alpha is ignored.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public Color RGBMultiplied(Color multiplier)
        {
            return new Color(r * multiplier.r, g * multiplier.g, b * multiplier.b, a);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public Color AlphaMultiplied(float multiplier)
        {
            return new Color(r, g, b, a * multiplier);
        }

        /// t is clamped to 0..1.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Color Lerp(Color a, Color b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
        }

        public static Color red { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color green { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(0f, 1f, 0f, 1f); } }
        public static Color blue { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(0f, 0f, 1f, 1f); } }
        public static Color white { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color black { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(0f, 0f, 0f, 1f); } }
        /// (1, 235/255, 4/255, 1), not (1, 1, 0, 1).
        public static Color yellow { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(1f, 0.921568632f, 0.0156862754f, 1f); } }
        public static Color cyan { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(0f, 1f, 1f, 1f); } }
        public static Color magenta { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(1f, 0f, 1f, 1f); } }
        public static Color gray { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color grey { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color clear { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return new Color(0f, 0f, 0f, 0f); } }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Color operator +(Color a, Color b)
        {
            return new Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Color operator -(Color a, Color b)
        {
            return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Color operator *(Color a, Color b)
        {
            return new Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Color operator *(Color a, float d)
        {
            return new Color(a.r * d, a.g * d, a.b * d, a.a * d);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Color operator *(float d, Color a)
        {
            return new Color(a.r * d, a.g * d, a.b * d, a.a * d);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Color operator /(Color a, float d)
        {
            return new Color(a.r / d, a.g / d, a.b / d, a.a / d);
        }

        /// Tolerant, as four-component vectors.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static bool operator ==(Color lhs, Color rhs)
        {
            return (Vector4)lhs == (Vector4)rhs;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static bool operator !=(Color lhs, Color rhs)
        {
            return (Vector4)lhs != (Vector4)rhs;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static implicit operator Vector4(Color c)
        {
            return new Vector4(c.r, c.g, c.b, c.a);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static implicit operator Color(Vector4 v)
        {
            return new Color(v.x, v.y, v.z, v.w);
        }

        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
        }

        public override int GetHashCode()
        {
            return ((Vector4)this).GetHashCode();
        }

        public override string ToString()
        {
            return StringFormatter.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", new object[] { r, g, b, a });
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public string ToString(string format)
        {
            return StringFormatter.Format(Color32.textFormat,
                                          new object[] { r.ToString(format), g.ToString(format), b.ToString(format),
                                                         a.ToString(format) });
        }
    }
}
