namespace Sinew
{
    /// One animation playing, or queued, on a track.
    public class TrackEntry
    {
        internal TrackEntry next, previous;
        internal Animation animation;
        internal bool loop;
        internal float delay, time, lastTime = -1, endTime, timeScale = 1;
        internal float mixTime, mixDuration, mix = 1;

        public event TrackDelegate Start;
        public event TrackDelegate End;
        public event EventDelegate Event;
        public event CompleteDelegate Complete;

        public Animation Animation { get { return animation; } }
        public float Delay { get { return delay; } set { delay = value; } }
        public float Time { get { return time; } set { time = value; } }
        public float LastTime { get { return lastTime; } set { lastTime = value; } }
        public float EndTime { get { return endTime; } set { endTime = value; } }
        public float TimeScale { get { return timeScale; } set { timeScale = value; } }
        public float Mix { get { return mix; } set { mix = value; } }
        public bool Loop { get { return loop; } set { loop = value; } }

        internal void OnStart(AnimationState state, int index) { if (Start != null) Start(state, index); }
        internal void OnEnd(AnimationState state, int index) { if (End != null) End(state, index); }
        internal void OnEvent(AnimationState state, int index, Event e) { if (Event != null) Event(state, index, e); }
        internal void OnComplete(AnimationState state, int index, int loopCount) { if (Complete != null) Complete(state, index, loopCount); }

        public override string ToString() { return animation == null ? AnimationState.NoneText : animation.name; }
    }
}
