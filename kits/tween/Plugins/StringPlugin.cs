using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a string member character by character: the end text's first k
/// characters replace the start's (or follow it, when relative), k eased
/// from 0 to the end text's length and rounded, halves to even.
public class StringPlugin : TweenPlugin
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(string)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(string)};

    string m_TypedStart;
    string m_TypedEnd;
    float m_Change;

    public StringPlugin(string endValue) : base(endValue, false) { }
    public StringPlugin(string endValue, EaseKind easeType) : base(endValue, easeType, false) { }
    public StringPlugin(string endValue, bool isRelative) : base(endValue, isRelative) { }
    public StringPlugin(string endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public StringPlugin(string endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    static string TextOf(object value)
    {
        return value == null ? "" : value.ToString();
    }

    public override object endValue
    {
        get { return m_EndValue; }
        set
        {
            m_TypedEnd = TextOf(value);
            m_EndValue = m_TypedEnd;
        }
    }

    public override object startValue
    {
        get { return m_StartValue; }
        set
        {
            m_TypedStart = tweener.isFrom && isRelative ? m_TypedEnd + TextOf(value) : TextOf(value);
            m_StartValue = m_TypedStart;
        }
    }

    protected override void ComputeChange()
    {
        m_Change = m_TypedEnd.Length;
    }

    protected override void ApplyIncrement(int loops)
    {
        if (loops <= 0)
        {
            int keep = m_TypedStart.Length + loops * m_TypedEnd.Length;
            m_TypedStart = m_TypedStart.Substring(0, Math.Max(0, Math.Min(keep, m_TypedStart.Length)));
            return;
        }
        for (int i = 0; i < loops; ++i)
            m_TypedStart += m_TypedEnd;
    }

    protected override float DurationForSpeed(float speed)
    {
        float duration = m_Change / speed;
        return duration < 0 ? -duration : duration;
    }

    /// Overshooting eases ask for counts outside 0 … the end text's length;
    /// the count is held inside it.
    protected override void ApplyAt(float elapsed)
    {
        double eased = Math.Round((double)Ease(elapsed, 0, m_Change));
        int count = eased >= m_TypedEnd.Length ? m_TypedEnd.Length : eased >= 0 ? (int)eased : 0;
        if (isRelative)
        {
            WriteTyped(m_TypedStart + m_TypedEnd.Substring(0, count));
            return;
        }
        string rest = count < m_Change && count < m_TypedStart.Length ? m_TypedStart.Substring(count) : "";
        WriteTyped(m_TypedEnd.Substring(0, count) + rest);
    }
}
