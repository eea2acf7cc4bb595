using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a Vector4 member component by component; whole numbers do not apply.
public class Vector4Plugin : ValuePlugin<Vector4>
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Vector4)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Vector4)};

    public Vector4Plugin(Vector4 endValue) : base(endValue, false) { }
    public Vector4Plugin(Vector4 endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public Vector4Plugin(Vector4 endValue, bool isRelative) : base(endValue, isRelative) { }
    public Vector4Plugin(Vector4 endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public Vector4Plugin(Vector4 endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    protected override Vector4 Convert(object value) { return (Vector4)value; }
    protected override Vector4 Add(Vector4 a, Vector4 b) { return a + b; }
    protected override Vector4 Subtract(Vector4 a, Vector4 b) { return a - b; }
    protected override Vector4 Scale(Vector4 value, float factor) { return value * factor; }

    protected override float DurationForSpeed(float speed)
    {
        Vector4 c = change;
        return Positive((float)Math.Sqrt(c.x * c.x + c.y * c.y + c.z * c.z + c.w * c.w) / speed);
    }

    protected override void ApplyAt(float elapsed)
    {
        float p = Ease(elapsed, 0, 1);
        WriteTyped(new Vector4(typedStart.x + change.x * p, typedStart.y + change.y * p, typedStart.z + change.z * p,
                               typedStart.w + change.w * p));
    }
}
