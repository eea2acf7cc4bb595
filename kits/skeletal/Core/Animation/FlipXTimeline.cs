using System.Collections.Generic;

namespace Sinew
{
    /// Keys of (time, flag) for a bone's horizontal flip. Unlike attachments,
    /// a key exactly at lastTime is not applied again.
    public class FlipXTimeline : Timeline
    {
        public int boneIndex;
        public float[] frames;

        public FlipXTimeline(int frameCount) { frames = new float[frameCount << 1]; }

        public int FrameCount { get { return frames.Length >> 1; } }

        public void SetFrame(int frameIndex, float time, bool flip)
        {
            frameIndex *= 2;
            frames[frameIndex] = time;
            frames[frameIndex + 1] = flip ? 1 : 0;
        }

        public void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] frames = this.frames;
            if (time < frames[0])
            {
                if (lastTime > time) Apply(skeleton, lastTime, AttachmentTimeline.End, null, 0);
                return;
            }
            if (lastTime > time) lastTime = -1;
            int frameIndex = (time >= frames[frames.Length - 2] ? frames.Length : Animation.BinarySearch(frames, time, 2)) - 2;
            if (lastTime >= frames[frameIndex]) return;
            SetFlip(skeleton.bones[boneIndex], frames[frameIndex + 1] != 0);
        }

        protected virtual void SetFlip(Bone bone, bool flip) { bone.flipX = flip; }
    }
}
