using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a Quaternion member through Euler angles in degrees. The end is
/// given as a rotation or as Euler angles (which may hold full turns); the
/// tween takes the shorter way round unless it keeps full turns.
public class QuaternionPlugin : ValuePlugin<Vector3>
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Quaternion)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Vector3), typeof(Quaternion)};

    bool m_KeepFullTurns;

    public QuaternionPlugin(Quaternion endValue) : base(endValue, false) { }
    public QuaternionPlugin(Quaternion endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public QuaternionPlugin(Quaternion endValue, bool isRelative) : base(endValue, isRelative) { }
    public QuaternionPlugin(Quaternion endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public QuaternionPlugin(Quaternion endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }
    public QuaternionPlugin(Vector3 endValue) : base(endValue, false) { }
    public QuaternionPlugin(Vector3 endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public QuaternionPlugin(Vector3 endValue, bool isRelative) : base(endValue, isRelative) { }
    public QuaternionPlugin(Vector3 endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public QuaternionPlugin(Vector3 endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    public QuaternionPlugin KeepFullTurns()
    {
        return KeepFullTurns(true);
    }

    /// The change is then end - start, whole turns and all.
    public QuaternionPlugin KeepFullTurns(bool keep)
    {
        m_KeepFullTurns = keep;
        return this;
    }

    /// A rotation gives its Euler angles; Euler angles stay as they are.
    protected override Vector3 Convert(object value)
    {
        return value is Quaternion ? ((Quaternion)value).eulerAngles : (Vector3)value;
    }

    protected override object Keep(object given, Vector3 typed)
    {
        return given is Quaternion ? given : Quaternion.Euler(typed);
    }

    protected override Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    protected override Vector3 Subtract(Vector3 a, Vector3 b) { return a - b; }
    protected override Vector3 Scale(Vector3 value, float factor) { return value * factor; }

    protected override void ComputeChange()
    {
        if (isRelative && !tweener.isFrom)
        {
            base.ComputeChange();
            return;
        }
        if (m_KeepFullTurns)
        {
            change = typedEnd - typedStart;
            return;
        }
        Vector3 end = new Vector3(WithinTurn(typedEnd.x), WithinTurn(typedEnd.y), WithinTurn(typedEnd.z));
        Vector3 turn = end - typedStart;
        change = new Vector3(ShorterWay(turn.x), ShorterWay(turn.y), ShorterWay(turn.z));
    }

    // Above a turn, the remainder (the dividend's sign); below 0 left alone.
    static float WithinTurn(float angle)
    {
        return angle > 360 ? angle % 360 : angle;
    }

    static float ShorterWay(float angle)
    {
        if (Math.Abs(angle) <= 180)
            return angle;
        return angle > 0 ? angle - 360 : angle + 360;
    }

    protected override float DurationForSpeed(float speed)
    {
        return Positive(change.magnitude / (speed * 360));
    }

    protected override void ApplyAt(float elapsed)
    {
        float p = Ease(elapsed, 0, 1);
        WriteQuaternion(Quaternion.Euler(new Vector3(typedStart.x + change.x * p, typedStart.y + change.y * p,
                                                     typedStart.z + change.z * p)));
    }
}
