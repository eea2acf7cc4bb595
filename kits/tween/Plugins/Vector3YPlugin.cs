using VeltoEngine;

/// Tweens the y of a Vector3 member (axis id 2).
public class Vector3YPlugin : Vector3XPlugin
{
    public Vector3YPlugin(float endValue) : base(endValue) { }
    public Vector3YPlugin(float endValue, EaseKind easeType) : base(endValue, easeType) { }
    public Vector3YPlugin(float endValue, bool isRelative) : base(endValue, isRelative) { }
    public Vector3YPlugin(float endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public Vector3YPlugin(float endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    public override int axisId
    {
        get { return 2; }
    }

    protected override float Component(Vector3 value)
    {
        return value.y;
    }

    protected override Vector3 WithComponent(Vector3 value, float component)
    {
        value.y = component;
        return value;
    }
}
