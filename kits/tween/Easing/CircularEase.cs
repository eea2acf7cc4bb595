using System;

/// Circular eases; square roots are taken in double and rounded to float.
public static class CircularEase
{
    public static float In(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        float root = (float)Math.Sqrt(1 - (double)u * u);
        return (float)(-(double)c * ((double)root - 1) + b);
    }

    public static float Out(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        float v = (float)((double)u - 1);
        float root = (float)Math.Sqrt(1 - (double)v * v);
        return (float)((double)c * root + b);
    }

    public static float InOut(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / ((double)d * 0.5));
        if (u < 1)
        {
            float inner = (float)Math.Sqrt(1 - (double)u * u);
            return (float)(-(double)c * 0.5 * ((double)inner - 1) + b);
        }
        float v = (float)((double)u - 2);
        float outer = (float)Math.Sqrt(1 - (double)v * v);
        return (float)((double)c * 0.5 * ((double)outer + 1) + b);
    }
}
