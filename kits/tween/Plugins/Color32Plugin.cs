using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens a Color32 member as a Color (channels 0 … 1), written back as
/// bytes, each channel clamped, times 255 and truncated. A given Color32 is
/// kept as it came: a round trip through Color could lose a step.
public class Color32Plugin : ColorPlugin
{
    public static readonly new List<Type> memberTypes = new List<Type> {typeof(Color32)};
    public static readonly new List<Type> valueTypes = new List<Type> {typeof(Color32)};

    public Color32Plugin(Color32 endValue) : base((Color)endValue) { m_EndValue = endValue; }
    public Color32Plugin(Color32 endValue, EaseKind easeType) : base((Color)endValue, easeType) { m_EndValue = endValue; }
    public Color32Plugin(Color32 endValue, bool isRelative) : base((Color)endValue, isRelative) { m_EndValue = endValue; }
    public Color32Plugin(Color32 endValue, EaseKind easeType, bool isRelative) : base((Color)endValue, easeType, isRelative)
    {
        m_EndValue = endValue;
    }
    public Color32Plugin(Color32 endValue, AnimationCurve easeCurve, bool isRelative)
        : base((Color)endValue, easeCurve, isRelative)
    {
        m_EndValue = endValue;
    }

    protected override Color Convert(object value)
    {
        return value is Color ? (Color)value : (Color)(Color32)value;
    }

    protected override object Keep(object given, Color typed)
    {
        return given is Color32 ? given : (Color32)typed;
    }

    protected override void ApplyAt(float elapsed)
    {
        WriteTyped((Color32)ColorAt(elapsed));
    }
}
