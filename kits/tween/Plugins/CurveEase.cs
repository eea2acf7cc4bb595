using VeltoEngine;

/// The curve ease (kind 31): the curve's value at the elapsed fraction of
/// the time of its last key. The curve's own wrap modes decide outside its
/// keys; a curve without keys holds the start.
public class CurveEase
{
    public AnimationCurve curve;

    public CurveEase(AnimationCurve curve)
    {
        this.curve = curve;
    }

    public float Evaluate(float time, float start, float change, float duration, float overshootOrAmplitude,
                          float period)
    {
        int count = curve.length;
        if (count == 0)
            return start;
        float lastKeyTime = curve.keys[count - 1].time;
        return change * curve.Evaluate(time / duration * lastKeyTime) + start;
    }
}
