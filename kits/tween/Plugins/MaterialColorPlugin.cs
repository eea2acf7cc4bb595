using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a colour property of a Material target, by its name in the
/// material's shader ("_Color" unless ColorProperty names another). The
/// colour is interpolated with Color.Lerp, so eases that overshoot stop at
/// the start and end colours.
public class MaterialColorPlugin : ValuePlugin<Color>
{
    public static readonly List<Type> targetTypes = new List<Type> {typeof(Material)};
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Color)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Color)};

    string m_ColorName = "_Color";
    float m_Change;
    Color m_ColorChange;

    public MaterialColorPlugin(Color endValue) : base(endValue, false) { skipAccessor = true; }
    public MaterialColorPlugin(Color endValue, EaseKind easeType) : base(endValue, easeType, false) { skipAccessor = true; }
    public MaterialColorPlugin(Color endValue, bool isRelative) : base(endValue, isRelative) { skipAccessor = true; }
    public MaterialColorPlugin(Color endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative)
    {
        skipAccessor = true;
    }
    public MaterialColorPlugin(Color endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative)
    {
        skipAccessor = true;
    }

    public MaterialColorPlugin ColorProperty(MaterialColorName name)
    {
        m_ColorName = name.ToString();
        return this;
    }

    public MaterialColorPlugin ColorProperty(string name)
    {
        m_ColorName = name;
        return this;
    }

    internal override bool AcceptsTarget(object target)
    {
        return target is Material && (Material)target != null;
    }

    protected override object ReadValue()
    {
        return ((Material)tweener.target).GetColor(m_ColorName);
    }

    protected override void WriteValue(object value)
    {
        ((Material)tweener.target).SetColor(m_ColorName, (Color)value);
    }

    protected override Color Convert(object value) { return (Color)value; }
    protected override Color Add(Color a, Color b) { return a + b; }
    protected override Color Subtract(Color a, Color b) { return a - b; }
    protected override Color Scale(Color value, float factor) { return value * factor; }

    protected override void ComputeChange()
    {
        m_Change = 1;
        if (isRelative && !tweener.isFrom)
            endValue = typedStart + typedEnd;
        m_ColorChange = typedEnd - typedStart;
    }

    protected override void ApplyIncrement(int loops)
    {
        Color shift = m_ColorChange * loops;
        typedStart = typedStart + shift;
        typedEnd = typedEnd + shift;
    }

    protected override float DurationForSpeed(float speed)
    {
        return Positive(m_Change / speed);
    }

    protected override void ApplyAt(float elapsed)
    {
        float p = Ease(elapsed, 0, m_Change);
        ((Material)tweener.target).SetColor(m_ColorName, Color.Lerp(typedStart, typedEnd, p));
    }
}
