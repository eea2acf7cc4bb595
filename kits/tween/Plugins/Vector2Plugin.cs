using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a Vector2 member component by component.
public class Vector2Plugin : ValuePlugin<Vector2>
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Vector2)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Vector2)};

    public Vector2Plugin(Vector2 endValue) : base(endValue, false) { }
    public Vector2Plugin(Vector2 endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public Vector2Plugin(Vector2 endValue, bool isRelative) : base(endValue, isRelative) { }
    public Vector2Plugin(Vector2 endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public Vector2Plugin(Vector2 endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    protected override Vector2 Convert(object value) { return (Vector2)value; }
    protected override Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    protected override Vector2 Subtract(Vector2 a, Vector2 b) { return a - b; }
    protected override Vector2 Scale(Vector2 value, float factor) { return value * factor; }

    protected override float DurationForSpeed(float speed)
    {
        return Positive(change.magnitude / speed);
    }

    protected override void ApplyAt(float elapsed)
    {
        float p = Ease(elapsed, 0, 1);
        Vector2 value = new Vector2(typedStart.x + change.x * p, typedStart.y + change.y * p);
        if (tweener.wholeNumbers)
            value = new Vector2(Whole(value.x), Whole(value.y));
        WriteTyped(value);
    }
}
