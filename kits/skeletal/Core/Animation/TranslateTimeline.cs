using System.Collections.Generic;

namespace Sinew
{
    /// Keys of (time, x, y) added to the bone's setup position.
    public class TranslateTimeline : CurveTimeline
    {
        public const int Stride = 3;
        public int boneIndex;
        public float[] frames;

        public TranslateTimeline(int frameCount) : base(frameCount) { frames = new float[frameCount * Stride]; }

        public void SetFrame(int frameIndex, float time, float x, float y)
        {
            frameIndex *= Stride;
            frames[frameIndex] = time;
            frames[frameIndex + 1] = x;
            frames[frameIndex + 2] = y;
        }

        /// The keyed x and y for time; false before the first key.
        protected bool Sample(float time, out float x, out float y)
        {
            float[] frames = this.frames;
            x = y = 0;
            if (time < frames[0]) return false;
            if (time >= frames[frames.Length - Stride])
            {
                x = frames[frames.Length - 2];
                y = frames[frames.Length - 1];
                return true;
            }
            int i = Animation.BinarySearch(frames, time, Stride);
            float prevX = frames[i - 2], prevY = frames[i - 1];
            float percent = GetCurvePercent(i / Stride - 1, SegmentPercent(frames, i, Stride, time));
            x = prevX + (frames[i + 1] - prevX) * percent;
            y = prevY + (frames[i + 2] - prevY) * percent;
            return true;
        }

        public override void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float x, y;
            if (!Sample(time, out x, out y)) return;
            Bone bone = skeleton.bones[boneIndex];
            bone.x += (bone.data.x + x - bone.x) * alpha;
            bone.y += (bone.data.y + y - bone.y) * alpha;
        }
    }
}
