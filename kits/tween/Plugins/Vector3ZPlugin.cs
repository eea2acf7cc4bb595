using VeltoEngine;

/// Tweens the z of a Vector3 member (axis id 3).
public class Vector3ZPlugin : Vector3XPlugin
{
    public Vector3ZPlugin(float endValue) : base(endValue) { }
    public Vector3ZPlugin(float endValue, EaseKind easeType) : base(endValue, easeType) { }
    public Vector3ZPlugin(float endValue, bool isRelative) : base(endValue, isRelative) { }
    public Vector3ZPlugin(float endValue, EaseKind easeType, bool isRelative) : base(endValue, easeType, isRelative) { }
    public Vector3ZPlugin(float endValue, AnimationCurve easeCurve, bool isRelative)
        : base(endValue, easeCurve, isRelative) { }

    public override int axisId
    {
        get { return 3; }
    }

    protected override float Component(Vector3 value)
    {
        return value.z;
    }

    protected override Vector3 WithComponent(Vector3 value, float component)
    {
        value.z = component;
        return value;
    }
}
