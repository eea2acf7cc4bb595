using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a Rect member: x, y, width and height.
public class RectPlugin : ValuePlugin<Rect>
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Rect)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Rect)};

    public RectPlugin(Rect endValue) : base(endValue, false) { }
    public RectPlugin(Rect endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public RectPlugin(Rect endValue, bool isRelative) : base(endValue, isRelative) { }
    public RectPlugin(Rect endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public RectPlugin(Rect endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    protected override Rect Convert(object value) { return (Rect)value; }

    protected override Rect Add(Rect a, Rect b)
    {
        return new Rect(a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height);
    }

    protected override Rect Subtract(Rect a, Rect b)
    {
        return new Rect(a.x - b.x, a.y - b.y, a.width - b.width, a.height - b.height);
    }

    protected override Rect Scale(Rect value, float factor)
    {
        return new Rect(value.x * factor, value.y * factor, value.width * factor, value.height * factor);
    }

    /// The end moves with the start.
    protected override void ApplyIncrement(int loops)
    {
        Rect shift = Scale(change, loops);
        typedStart = Add(typedStart, shift);
        typedEnd = Add(typedEnd, shift);
    }

    /// Only the size counts: the length of the width and height changes.
    protected override float DurationForSpeed(float speed)
    {
        float width = typedEnd.width - typedStart.width;
        float height = typedEnd.height - typedStart.height;
        return Positive((float)Math.Sqrt(width * width + height * height) / speed);
    }

    protected override void ApplyAt(float elapsed)
    {
        float p = Ease(elapsed, 0, 1);
        WriteTyped(new Rect(typedStart.x + change.x * p, typedStart.y + change.y * p,
                            typedStart.width + change.width * p, typedStart.height + change.height * p));
    }
}
