using System;

/// Elastic eases: a (overshootOrAmplitude) is the amplitude, raised to the
/// change when smaller, p the period (0: 0.3 d, or 0.45 d in and out). The
/// four-argument forms take amplitude and period 0.
public static class ElasticEase
{
    public static float In(float t, float b, float c, float d)
    {
        return In(t, b, c, d, 0, 0);
    }

    public static float Out(float t, float b, float c, float d)
    {
        return Out(t, b, c, d, 0, 0);
    }

    public static float InOut(float t, float b, float c, float d)
    {
        return InOut(t, b, c, d, 0, 0);
    }

    public static float In(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0)
            return b;
        float u = (float)((double)t / d);
        if (u == 1)
            return (float)((double)b + c);
        if (p == 0)
            p = (float)((double)d * 0.3f);
        float q = Shift(c, ref a, p);
        float v = (float)((double)u - 1);
        float power = (float)Math.Pow(2.0, 10.0 * v);
        float sine = (float)Math.Sin(((double)v * d - q) * EaseConstants.TwoPi / p);
        return (float)(-((double)a * power * sine) + b);
    }

    public static float Out(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0)
            return b;
        float u = (float)((double)t / d);
        if (u == 1)
            return (float)((double)b + c);
        if (p == 0)
            p = (float)((double)d * 0.3f);
        float q = Shift(c, ref a, p);
        float power = (float)Math.Pow(2.0, -10.0 * u);
        float sine = (float)Math.Sin(((double)u * d - q) * EaseConstants.TwoPi / p);
        return (float)((double)a * power * sine + c + b);
    }

    public static float InOut(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0)
            return b;
        float u = (float)((double)t / ((double)d * 0.5));
        if (u == 2)
            return (float)((double)b + c);
        if (p == 0)
            p = (float)((double)d * 0.45f);
        float q = Shift(c, ref a, p);
        float v = (float)((double)u - 1);
        if (u < 1)
        {
            float rising = (float)Math.Pow(2.0, 10.0 * v);
            float sine = (float)Math.Sin(((double)v * d - q) * EaseConstants.TwoPi / p);
            return (float)(-0.5 * ((double)a * rising * sine) + b);
        }
        float falling = (float)Math.Pow(2.0, -10.0 * v);
        float wave = (float)Math.Sin(((double)v * d - q) * EaseConstants.TwoPi / p);
        return (float)((double)a * falling * wave * 0.5 + c + b);
    }

    /// The phase shift; an amplitude below the change's size becomes the
    /// change, so the arcsine always gets -1..1.
    static float Shift(float c, ref float a, float p)
    {
        if (a == 0 || (0 < c && a < c) || (c < 0 && a < -c))
        {
            a = c;
            return (float)((double)p / 4);
        }
        float arcsine = (float)Math.Asin((double)c / a);
        return (float)((double)p / EaseConstants.TwoPi * arcsine);
    }
}
