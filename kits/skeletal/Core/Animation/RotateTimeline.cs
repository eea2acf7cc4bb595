using System.Collections.Generic;

namespace Sinew
{
    /// Keys of (time, angle); the angle adds to the bone's setup rotation and
    /// always turns the short way.
    public class RotateTimeline : CurveTimeline
    {
        public const int Stride = 2;
        public int boneIndex;
        public float[] frames;

        public RotateTimeline(int frameCount) : base(frameCount) { frames = new float[frameCount * Stride]; }

        public void SetFrame(int frameIndex, float time, float angle)
        {
            frameIndex *= Stride;
            frames[frameIndex] = time;
            frames[frameIndex + 1] = angle;
        }

        public override void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] frames = this.frames;
            if (time < frames[0]) return;
            Bone bone = skeleton.bones[boneIndex];
            float amount;
            if (time >= frames[frames.Length - Stride])
            {
                amount = WrapAngle(bone.data.rotation + frames[frames.Length - 1] - bone.rotation);
                bone.rotation += amount * alpha;
                return;
            }
            int i = Animation.BinarySearch(frames, time, Stride);
            float prevAngle = frames[i - 1];
            float percent = GetCurvePercent(i / Stride - 1, SegmentPercent(frames, i, Stride, time));
            amount = WrapAngle(frames[i + 1] - prevAngle);
            amount = WrapAngle(bone.data.rotation + (prevAngle + amount * percent) - bone.rotation);
            bone.rotation += amount * alpha;
        }
    }
}
