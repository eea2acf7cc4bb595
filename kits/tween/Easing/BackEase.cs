/// Back eases: they overshoot by s (overshootOrAmplitude) before settling.
public static class BackEase
{
    public static float In(float t, float b, float c, float d, float s, float period)
    {
        float u = (float)((double)t / d);
        return (float)((double)c * u * u * (((double)s + 1) * u - s) + b);
    }

    public static float Out(float t, float b, float c, float d, float s, float period)
    {
        float u = (float)((double)t / d);
        float v = (float)((double)u - 1);
        return (float)((double)c * ((double)v * v * (((double)s + 1) * v + s) + 1) + b);
    }

    public static float InOut(float t, float b, float c, float d, float s, float period)
    {
        float wider = (float)((double)s * 1.525f);
        float u = (float)((double)t / ((double)d * 0.5));
        if (u < 1)
            return (float)((double)c * 0.5 * ((double)u * u * (((double)wider + 1) * u - wider)) + b);
        float v = (float)((double)u - 2);
        return (float)((double)c / 2 * ((double)v * v * (((double)wider + 1) * v + wider) + 2) + b);
    }
}
