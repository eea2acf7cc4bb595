/// One entry of a sequence's timeline: a tween, a pause (interval) or a
/// callback, at a start time on the sequence's clock.
public class SequenceItem
{
    public TweenCallback callback;
    public TweenEventCallback eventCallback;
    public object[] eventParameters;
    public ABSTweenComponent tween;
    public SequenceItemKind kind;
    public float time;
    public float duration;

    /// A tween item; the sequence, not the manager, ends the child.
    public SequenceItem(float time, ABSTweenComponent tween)
    {
        this.time = time;
        this.tween = tween;
        kind = SequenceItemKind.Tween;
        tween.m_AutoKill = false;
    }

    public SequenceItem(float time, float duration)
    {
        this.time = time;
        this.duration = duration;
        kind = SequenceItemKind.Interval;
    }

    public SequenceItem(float time, TweenCallback callback, TweenEventCallback eventCallback, object[] eventParameters)
    {
        this.time = time;
        this.callback = callback;
        this.eventCallback = eventCallback;
        this.eventParameters = eventParameters;
        kind = SequenceItemKind.Callback;
    }

    /// A child's one loop (so a child of several loops takes the room of
    /// one), an interval's length, 0 for a callback.
    public float itemDuration
    {
        get { return kind == SequenceItemKind.Tween ? tween.duration : duration; }
    }
}
