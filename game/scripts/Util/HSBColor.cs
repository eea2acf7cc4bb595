using System.Globalization;
using VeltoEngine;

namespace Util
{
    /// A colour as hue (a fraction of a turn: 0 and 1 red, 1/3 green, 2/3
    /// blue), saturation, brightness and alpha. No range is enforced; the
    /// conversion to RGBA clamps its result.
    public struct HSBColor
    {
        public float h;
        public float s;
        public float b;
        public float a;

        const float kOneOver360 = 0.0027777778f;

        public HSBColor(float h, float s, float b, float a)
        {
            this.h = h;
            this.s = s;
            this.b = b;
            this.a = a;
        }

        public HSBColor(float h, float s, float b) : this(h, s, b, 1f)
        {
        }

        public HSBColor(Color col)
        {
            this = FromColor(col);
        }

        public static HSBColor FromColor(Color color)
        {
            HSBColor result = new HSBColor(0f, 0f, 0f, color.a);
            float r = color.r, g = color.g, bl = color.b;
            float max = Mathf.Max(r, Mathf.Max(g, bl));
            if (max <= 0)
                return result;
            float min = Mathf.Min(r, Mathf.Min(g, bl));
            float dif = max - min;
            if (max > min)
            {
                // Green is tested first, so a tie with green counts as green and a blue-red tie as blue.
                if (g == max)
                    result.h = (bl - r) / dif * 60f + 120f;
                else if (bl == max)
                    result.h = (r - g) / dif * 60f + 240f;
                else if (bl > g)
                    result.h = (g - bl) / dif * 60f + 360f;
                else
                    result.h = (g - bl) / dif * 60f;
                if (result.h < 0)
                    result.h = result.h + 360f;
            }
            else
            {
                result.h = 0;
            }
            result.h *= kOneOver360;
            result.s = dif / max;
            result.b = max;
            return result;
        }

        public static Color ToColor(HSBColor hsb)
        {
            float r = hsb.b;
            float g = hsb.b;
            float bl = hsb.b;
            if (hsb.s != 0)
            {
                float max = hsb.b;
                float dif = hsb.b * hsb.s;
                float min = hsb.b - dif;
                float h = hsb.h * 360f;
                if (h < 60f)
                {
                    r = max;
                    g = h * dif / 60f + min;
                    bl = min;
                }
                else if (h < 120f)
                {
                    r = -(h - 120f) * dif / 60f + min;
                    g = max;
                    bl = min;
                }
                else if (h < 180f)
                {
                    r = min;
                    g = max;
                    bl = (h - 120f) * dif / 60f + min;
                }
                else if (h < 240f)
                {
                    r = min;
                    g = -(h - 240f) * dif / 60f + min;
                    bl = max;
                }
                else if (h < 300f)
                {
                    r = (h - 240f) * dif / 60f + min;
                    g = min;
                    bl = max;
                }
                else if (h <= 360f)
                {
                    r = max;
                    g = min;
                    bl = -(h - 360f) * dif / 60f + min;
                }
                else
                {
                    // Past a full turn, or not a number.
                    r = 0;
                    g = 0;
                    bl = 0;
                }
            }
            return new Color(Mathf.Clamp01(r), Mathf.Clamp01(g), Mathf.Clamp01(bl), hsb.a);
        }

        public static Color ToColor(float h, float s, float b, float a)
        {
            return ToColor(new HSBColor(h, s, b, a));
        }

        public Color ToColor()
        {
            return ToColor(this);
        }

        /// Black never lends its hue or saturation, grey never its hue, and a
        /// hue goes the shorter way round the circle.
        public static HSBColor Lerp(HSBColor a, HSBColor b, float t)
        {
            float h, s;
            if (a.b == 0)
            {
                h = b.h;
                s = b.s;
            }
            else if (b.b == 0)
            {
                h = a.h;
                s = a.s;
            }
            else
            {
                if (a.s == 0)
                {
                    h = b.h;
                }
                else if (b.s == 0)
                {
                    h = a.h;
                }
                else
                {
                    float angle = Mathf.LerpAngle(a.h * 360f, b.h * 360f, t);
                    while (angle < 0f)
                        angle += 360f;
                    while (angle > 360f)
                        angle -= 360f;
                    h = angle / 360f;
                }
                s = Mathf.Lerp(a.s, b.s, t);
            }
            return new HSBColor(h, s, Mathf.Lerp(a.b, b.b, t), Mathf.Lerp(a.a, b.a, t));
        }

        public override string ToString()
        {
            return Literals.HueLabel + h.ToString(CultureInfo.InvariantCulture) + Literals.SaturationLabel +
                   s.ToString(CultureInfo.InvariantCulture) + Literals.BrightnessLabel +
                   b.ToString(CultureInfo.InvariantCulture);
        }
    }
}
