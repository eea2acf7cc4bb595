/// Cubic eases.
public static class CubicEase
{
    public static float In(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        return (float)((double)c * u * u * u + b);
    }

    public static float Out(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        float v = (float)((double)u - 1);
        return (float)((double)c * ((double)v * v * v + 1) + b);
    }

    public static float InOut(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / ((double)d * 0.5));
        if (u < 1)
            return (float)((double)c * 0.5 * u * u * u + b);
        float v = (float)((double)u - 2);
        return (float)((double)c * 0.5 * ((double)v * v * v + 2) + b);
    }
}
