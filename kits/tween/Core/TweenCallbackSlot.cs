using System.Runtime.CompilerServices;

/// One callback of a tween: the plain callback when set, else the event
/// callback with a new TweenEvent carrying eventParameters; never both.
public class TweenCallbackSlot
{
    public TweenCallback callback;
    public TweenEventCallback eventCallback;
    public object[] eventParameters;

    /// Something to call.
    public bool isSet
    {
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        get { return callback != null || eventCallback != null; }
    }

    public void CopyFrom(TweenCallbackSlot other)
    {
        callback = other.callback;
        eventCallback = other.eventCallback;
        eventParameters = other.eventParameters;
    }

    public void Clear()
    {
        callback = null;
        eventCallback = null;
        eventParameters = null;
    }

    /// Calls the slot for the tween (and the plug-in, for the plug-in-updated slot).
    public void Fire(ABSTweenComponent tween, TweenPlugin plugin)
    {
        if (callback != null)
            callback();
        else if (eventCallback != null)
            eventCallback(new TweenEvent(tween, eventParameters, plugin));
    }
}
