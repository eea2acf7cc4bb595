using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens the x of a Vector3 member and leaves its other components as they
/// are, so the x, y and z plug-ins (axis ids 1, 2, 3) can drive one member
/// together. The member's whole vector arrives as the start value (as the
/// end value, for a from-tween); the number given is the other end.
public class Vector3XPlugin : TweenPlugin
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Vector3)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(float)};

    protected float typedStart;
    protected float typedEnd;
    protected float change;

    public Vector3XPlugin(float endValue) : base(endValue, false) { }
    public Vector3XPlugin(float endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public Vector3XPlugin(float endValue, bool isRelative) : base(endValue, isRelative) { }
    public Vector3XPlugin(float endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public Vector3XPlugin(float endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    public override int axisId
    {
        get { return 1; }
    }

    /// The driven component of a vector.
    protected virtual float Component(Vector3 value)
    {
        return value.x;
    }

    protected virtual Vector3 WithComponent(Vector3 value, float component)
    {
        value.x = component;
        return value;
    }

    public override object startValue
    {
        get { return m_StartValue; }
        set
        {
            if (tweener.isFrom)
            {
                typedStart = isRelative ? typedEnd + FloatPlugin.ToFloat(value) : FloatPlugin.ToFloat(value);
                m_StartValue = typedStart;
            }
            else
            {
                m_StartValue = value;
                typedStart = Component((Vector3)value);
            }
        }
    }

    public override object endValue
    {
        get { return m_EndValue; }
        set
        {
            if (tweener.isFrom)
            {
                m_EndValue = value;
                typedEnd = Component((Vector3)value);
            }
            else
            {
                typedEnd = FloatPlugin.ToFloat(value);
                m_EndValue = typedEnd;
            }
        }
    }

    protected override void ComputeChange()
    {
        if (isRelative && !tweener.isFrom)
        {
            change = typedEnd;
            endValue = typedStart + typedEnd;
        }
        else
            change = typedEnd - typedStart;
    }

    protected override void ApplyIncrement(int loops)
    {
        typedStart += change * loops;
    }

    protected override float DurationForSpeed(float speed)
    {
        float duration = change / speed;
        return duration < 0 ? -duration : duration;
    }

    protected override void ApplyAt(float elapsed)
    {
        float component = Ease(elapsed, typedStart, change);
        if (tweener.wholeNumbers)
            component = Whole(component);
        WriteVector3(WithComponent(ReadVector3(), component));
    }

    internal override void ApplyEnd()
    {
        WriteVector3(WithComponent(ReadVector3(), typedEnd));
    }

    internal override void ApplyStart()
    {
        WriteVector3(WithComponent(ReadVector3(), typedStart));
    }
}
