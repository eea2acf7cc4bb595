// Every ease evaluates in double from its float arguments and rounds to float
// at each assignment and on return: the runtime evaluates float expressions
// in single precision, and a product of three floats (c * u * u + b) then
// differs in the last bit for about a fifth of the inputs.

/// The linear ease.
public static class LinearEase
{
    public static float Apply(float t, float b, float c, float d, float overshootOrAmplitude, float period)
    {
        return (float)((double)c * t / d + b);
    }
}
