using System.Collections.Generic;

/// What the manager tells about one of its tweens: the tween, its targets
/// when asked (a snapshot) and whether it is a sequence; the flags are read
/// from the tween each time.
public class TweenInfo
{
    public ABSTweenComponent tween;
    public List<object> targets;
    public bool isSequence;

    public TweenInfo(ABSTweenComponent tween)
    {
        this.tween = tween;
        targets = tween.GetTweenTargets();
        isSequence = tween is Sequence;
    }

    public bool isPaused
    {
        get { return tween.isPaused; }
    }

    public bool isComplete
    {
        get { return tween.isComplete; }
    }

    public bool isEnabled
    {
        get { return tween.enabled; }
    }
}
