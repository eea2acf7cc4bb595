/// Quadratic eases.
public static class QuadraticEase
{
    public static float In(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        return (float)((double)c * u * u + b);
    }

    public static float Out(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        return (float)(-(double)c * u * ((double)u - 2) + b);
    }

    public static float InOut(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / ((double)d * 0.5));
        if (u < 1)
            return (float)((double)c * 0.5 * u * u + b);
        float v = (float)((double)u - 1);
        return (float)(-(double)c * 0.5 * ((double)v * ((double)v - 2) - 1) + b);
    }
}
