using System.Collections.Generic;

namespace Sinew
{
    /// Keys of attachment names (null for none) for one slot. A key exactly
    /// at lastTime is applied again.
    public class AttachmentTimeline : Timeline
    {
        /// The largest int rounded to a float: "the end" of a wrapped pass.
        internal const float End = 2147483648f;

        public int slotIndex;
        public float[] frames;
        public string[] attachmentNames;

        public AttachmentTimeline(int frameCount)
        {
            frames = new float[frameCount];
            attachmentNames = new string[frameCount];
        }

        public int FrameCount { get { return frames.Length; } }

        public void SetFrame(int frameIndex, float time, string attachmentName)
        {
            frames[frameIndex] = time;
            attachmentNames[frameIndex] = attachmentName;
        }

        public void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] frames = this.frames;
            if (time < frames[0])
            {
                if (lastTime > time) Apply(skeleton, lastTime, End, null, 0);
                return;
            }
            if (lastTime > time) lastTime = -1;
            int frameIndex = time >= frames[frames.Length - 1] ? frames.Length - 1 : Animation.BinarySearch(frames, time) - 1;
            if (frames[frameIndex] < lastTime) return;
            string name = attachmentNames[frameIndex];
            skeleton.slots[slotIndex].Attachment = name == null ? null : skeleton.GetAttachment(slotIndex, name);
        }
    }
}
