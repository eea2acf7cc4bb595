using System;

/// Exponential eases. The in ease never quite reaches its end: at t = d it
/// gives b + c - 0.001c. Powers of two are taken in double and rounded to float.
public static class ExponentialEase
{
    public static float In(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        if (t == 0)
            return b;
        float u = (float)((double)t / d);
        float power = (float)Math.Pow(2.0, 10.0 * ((double)u - 1));
        return (float)((double)c * power + b - (double)c * 0.001f);
    }

    public static float Out(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        if (t == d)
            return (float)((double)b + c);
        float power = (float)Math.Pow(2.0, -10.0 * t / d);
        return (float)((double)c * (1 - (double)power) + b);
    }

    public static float InOut(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        if (t == 0)
            return b;
        if (t == d)
            return (float)((double)b + c);
        float u = (float)((double)t / ((double)d * 0.5));
        if (u < 1)
        {
            float rising = (float)Math.Pow(2.0, 10.0 * ((double)u - 1));
            return (float)((double)c * 0.5 * rising + b);
        }
        float falling = (float)Math.Pow(2.0, -10.0 * ((double)u - 1));
        return (float)((double)c * 0.5 * (2 - (double)falling) + b);
    }
}
