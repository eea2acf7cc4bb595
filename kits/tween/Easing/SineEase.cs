using System;

/// Sine eases; the cosine and sine are taken in double and rounded to float.
public static class SineEase
{
    public static float In(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        float cosine = (float)Math.Cos((double)u * EaseConstants.HalfPi);
        return (float)(-(double)c * cosine + c + b);
    }

    public static float Out(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        float sine = (float)Math.Sin((double)u * EaseConstants.HalfPi);
        return (float)((double)c * sine + b);
    }

    public static float InOut(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float cosine = (float)Math.Cos((double)EaseConstants.Pi * t / d);
        return (float)(-(double)c * 0.5 * ((double)cosine - 1) + b);
    }
}
