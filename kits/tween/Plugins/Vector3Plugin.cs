using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a Vector3 member component by component.
public class Vector3Plugin : ValuePlugin<Vector3>
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Vector3)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Vector3)};

    public Vector3Plugin(Vector3 endValue) : base(endValue, false) { }
    public Vector3Plugin(Vector3 endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public Vector3Plugin(Vector3 endValue, bool isRelative) : base(endValue, isRelative) { }
    public Vector3Plugin(Vector3 endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public Vector3Plugin(Vector3 endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    protected override Vector3 Convert(object value) { return (Vector3)value; }
    protected override Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    protected override Vector3 Subtract(Vector3 a, Vector3 b) { return a - b; }
    protected override Vector3 Scale(Vector3 value, float factor) { return value * factor; }

    protected override float DurationForSpeed(float speed)
    {
        return Positive(change.magnitude / speed);
    }

    protected override void ApplyAt(float elapsed)
    {
        float p = Ease(elapsed, 0, 1);
        Vector3 value = new Vector3(typedStart.x + change.x * p, typedStart.y + change.y * p, typedStart.z + change.z * p);
        if (tweener.wholeNumbers)
            value = new Vector3(Whole(value.x), Whole(value.y), Whole(value.z));
        WriteVector3(value);
    }
}
