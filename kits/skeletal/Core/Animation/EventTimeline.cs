using System.Collections.Generic;

namespace Sinew
{
    /// Fires every key with lastTime < key time <= time, in key order; across
    /// a wrap, the keys to the end and then those from the start.
    public class EventTimeline : Timeline
    {
        public float[] frames;
        public Event[] events;

        public EventTimeline(int frameCount)
        {
            frames = new float[frameCount];
            events = new Event[frameCount];
        }

        public int FrameCount { get { return frames.Length; } }

        public void SetFrame(int frameIndex, float time, Event e)
        {
            frames[frameIndex] = time;
            events[frameIndex] = e;
        }

        public void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            if (firedEvents == null) return;
            float[] frames = this.frames;
            int frameCount = frames.Length;
            if (lastTime > time)
            {
                Apply(skeleton, lastTime, AttachmentTimeline.End, firedEvents, alpha);
                lastTime = -1;
            }
            else if (lastTime >= frames[frameCount - 1])
                return;
            if (time < frames[0]) return;
            int frameIndex;
            if (lastTime < frames[0])
                frameIndex = 0;
            else
            {
                frameIndex = Animation.BinarySearch(frames, lastTime);
                float frameTime = frames[frameIndex];
                while (frameIndex > 0 && frames[frameIndex - 1] == frameTime) frameIndex--;
            }
            for (; frameIndex < frameCount && time >= frames[frameIndex]; frameIndex++)
                firedEvents.Add(events[frameIndex]);
        }
    }
}
