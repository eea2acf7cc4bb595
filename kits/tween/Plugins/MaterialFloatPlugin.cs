using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a float property of a Material target, by its name in the
/// material's shader (ShaderProperty, set before the tween starts). The
/// tween's member name only names the member for the overwrite check.
public class MaterialFloatPlugin : FloatPlugin
{
    public static readonly List<Type> targetTypes = new List<Type> {typeof(Material)};
    public static readonly new List<Type> memberTypes = new List<Type> {typeof(Color)};
    public static readonly new List<Type> valueTypes = new List<Type> {typeof(float)};

    string m_ShaderProperty;

    public MaterialFloatPlugin(float endValue) : base(endValue) { skipAccessor = true; }
    public MaterialFloatPlugin(float endValue, EaseKind easeType) : base(endValue, easeType) { skipAccessor = true; }
    public MaterialFloatPlugin(float endValue, bool isRelative) : base(endValue, isRelative) { skipAccessor = true; }
    public MaterialFloatPlugin(float endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative)
    {
        skipAccessor = true;
    }
    public MaterialFloatPlugin(float endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative)
    {
        skipAccessor = true;
    }

    public MaterialFloatPlugin ShaderProperty(string name)
    {
        m_ShaderProperty = name;
        return this;
    }

    internal override bool AcceptsTarget(object target)
    {
        return target is Material && (Material)target != null;
    }

    protected override object ReadValue()
    {
        return ((Material)tweener.target).GetFloat(m_ShaderProperty);
    }

    protected override void WriteValue(object value)
    {
        ((Material)tweener.target).SetFloat(m_ShaderProperty, ToFloat(value));
    }

    protected override void ApplyAt(float elapsed)
    {
        ((Material)tweener.target).SetFloat(m_ShaderProperty, Ease(elapsed, typedStart, change));
    }
}
