/// Bounce eases: four parabolas, split at float literals of 1/2.75, 2/2.75
/// and 2.5/2.75 (a time exactly on a split takes the later parabola). The
/// last two arguments are ignored; one bounce function calls another with -1
/// for both.
public static class BounceEase
{
    public static float Out(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float u = (float)((double)t / d);
        if (u < 0.36363637f)
            return (float)((double)c * (7.5625f * (double)u * u) + b);
        float v;
        if (u < 0.72727275f)
        {
            v = (float)((double)u - 0.54545456f);
            return (float)((double)c * (7.5625f * (double)v * v + 0.75f) + b);
        }
        if (u < 0.90909094f)
        {
            v = (float)((double)u - 0.8181818f);
            return (float)((double)c * (7.5625f * (double)v * v + 0.9375f) + b);
        }
        v = (float)((double)u - 0.95454544f);
        return (float)((double)c * (7.5625f * (double)v * v + 0.984375f) + b);
    }

    public static float In(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        float bounced = Out((float)((double)d - t), 0, c, d, -1, -1);
        return (float)((double)c - bounced + b);
    }

    public static float InOut(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        if (t < (double)d * 0.5)
            return (float)((double)In((float)((double)t * 2), 0, c, d, -1, -1) * 0.5 + b);
        float outward = Out((float)((double)t * 2 - d), 0, c, d, -1, -1);
        return (float)((double)outward * 0.5 + (double)c * 0.5 + b);
    }
}
