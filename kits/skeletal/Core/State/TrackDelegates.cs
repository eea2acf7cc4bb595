namespace Sinew
{
    public delegate void TrackDelegate(AnimationState state, int trackIndex);
    public delegate void EventDelegate(AnimationState state, int trackIndex, Event e);
    public delegate void CompleteDelegate(AnimationState state, int trackIndex, int loopCount);
}
