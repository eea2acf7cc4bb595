using VeltoEngine;

/// The shared part of the plug-ins of one value type: the typed start, end
/// and change, and the rules every value plug-in follows for them. A
/// relative plug-in's change is its end value, and its end becomes start +
/// change at startup (stored through the end setter, so ApplyEnd writes the
/// completed value); a relative from-tween starts at end + the given value.
public abstract class ValuePlugin<T> : TweenPlugin where T : struct
{
    protected T typedStart;
    protected T typedEnd;
    protected T change;

    protected ValuePlugin(object endValue, bool isRelative) : base(endValue, isRelative)
    {
    }

    protected ValuePlugin(object endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative)
    {
    }

    protected ValuePlugin(object endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative)
    {
    }

    /// A given value as the typed value (a cast or a numeric conversion).
    protected abstract T Convert(object value);
    protected abstract T Add(T a, T b);
    protected abstract T Subtract(T a, T b);
    protected abstract T Scale(T value, float factor);

    /// The object a given value is kept as; by default the typed value boxed again.
    protected virtual object Keep(object given, T typed)
    {
        return typed;
    }

    public override object endValue
    {
        get { return m_EndValue; }
        set
        {
            typedEnd = Convert(value);
            m_EndValue = Keep(value, typedEnd);
        }
    }

    public override object startValue
    {
        get { return m_StartValue; }
        set
        {
            if (tweener.isFrom && isRelative)
            {
                typedStart = Add(typedEnd, Convert(value));
                m_StartValue = Keep(null, typedStart);
            }
            else
            {
                typedStart = Convert(value);
                m_StartValue = Keep(value, typedStart);
            }
        }
    }

    protected override void ComputeChange()
    {
        if (isRelative && !tweener.isFrom)
        {
            change = typedEnd;
            endValue = Keep(null, Add(typedStart, typedEnd));
        }
        else
            change = Subtract(typedEnd, typedStart);
    }

    protected override void ApplyIncrement(int loops)
    {
        typedStart = Add(typedStart, Scale(change, loops));
    }

    /// A duration made positive.
    protected static float Positive(float duration)
    {
        return duration < 0 ? -duration : duration;
    }
}
