using System;
using System.Collections.Generic;
using VeltoEngine;

/// Tweens an int (or float) member through whole numbers: each value is
/// rounded, halves to even.
public class IntegerPlugin : FloatPlugin
{
    public static readonly new List<Type> memberTypes = new List<Type> {typeof(float), typeof(int)};
    public static readonly new List<Type> valueTypes = new List<Type> {typeof(int)};

    public IntegerPlugin(float endValue) : base(endValue) { }
    public IntegerPlugin(float endValue, EaseKind easeType) : base(endValue, easeType) { }
    public IntegerPlugin(float endValue, bool isRelative) : base(endValue, isRelative) { }
    public IntegerPlugin(float endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public IntegerPlugin(float endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    protected override void ApplyAt(float elapsed)
    {
        WriteFloat((float)Math.Round((double)Ease(elapsed, typedStart, change)));
    }
}
