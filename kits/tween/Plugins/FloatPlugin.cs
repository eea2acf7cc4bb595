using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

/// Tweens a number: a float member, or an int one (which takes the value floored).
public class FloatPlugin : ValuePlugin<float>
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(float), typeof(int)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(float)};

    public FloatPlugin(float endValue) : base(endValue, false) { }
    public FloatPlugin(float endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public FloatPlugin(float endValue, bool isRelative) : base(endValue, isRelative) { }
    public FloatPlugin(float endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public FloatPlugin(float endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    /// Any boxed number converts; null gives 0.
    protected override float Convert(object value) { return ToFloat(value); }
    protected override float Add(float a, float b) { return a + b; }
    protected override float Subtract(float a, float b) { return a - b; }
    protected override float Scale(float value, float factor) { return value * factor; }

    internal static float ToFloat(object value)
    {
        return System.Convert.ToSingle(value, CultureInfo.InvariantCulture);
    }

    protected override float DurationForSpeed(float speed)
    {
        return Positive(change / speed);
    }

    protected override void ApplyAt(float elapsed)
    {
        float value = Ease(elapsed, typedStart, change);
        if (tweener.wholeNumbers)
            value = Whole(value);
        WriteFloat(value);
    }
}
