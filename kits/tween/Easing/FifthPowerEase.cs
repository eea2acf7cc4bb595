/// The second fifth-power family: the quintic formulas under ease kinds of
/// their own (32-34), as functions of their own.
public static class FifthPowerEase
{
    public static float In(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        return QuinticEase.In(t, b, c, d, overshootOrAmplitude, period);
    }

    public static float Out(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        return QuinticEase.Out(t, b, c, d, overshootOrAmplitude, period);
    }

    public static float InOut(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        return QuinticEase.InOut(t, b, c, d, overshootOrAmplitude, period);
    }
}
