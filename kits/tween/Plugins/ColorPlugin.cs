using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a Color member channel by channel; a full change takes 1 / speed seconds.
public class ColorPlugin : ValuePlugin<Color>
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Color)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Color)};

    public ColorPlugin(Color endValue) : base(endValue, false) { }
    public ColorPlugin(Color endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public ColorPlugin(Color endValue, bool isRelative) : base(endValue, isRelative) { }
    public ColorPlugin(Color endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public ColorPlugin(Color endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    protected override Color Convert(object value) { return (Color)value; }
    protected override Color Add(Color a, Color b) { return a + b; }
    protected override Color Subtract(Color a, Color b) { return a - b; }
    protected override Color Scale(Color value, float factor) { return value * factor; }

    /// The end moves with the start.
    protected override void ApplyIncrement(int loops)
    {
        Color shift = change * loops;
        typedStart = typedStart + shift;
        typedEnd = typedEnd + shift;
    }

    protected override float DurationForSpeed(float speed)
    {
        return Positive(1 / speed);
    }

    protected Color ColorAt(float elapsed)
    {
        float p = Ease(elapsed, 0, 1);
        return new Color(typedStart.r + change.r * p, typedStart.g + change.g * p, typedStart.b + change.b * p,
                         typedStart.a + change.a * p);
    }

    protected override void ApplyAt(float elapsed)
    {
        WriteTyped(ColorAt(elapsed));
    }
}
