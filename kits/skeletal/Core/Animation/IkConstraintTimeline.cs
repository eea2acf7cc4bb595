using System.Collections.Generic;

namespace Sinew
{
    /// Keys of (time, mix, bend direction) for one IK constraint. The bend
    /// direction is not blended: the key at or before time sets it.
    public class IkConstraintTimeline : CurveTimeline
    {
        public const int Stride = 3;
        public int ikConstraintIndex;
        public float[] frames;

        public IkConstraintTimeline(int frameCount) : base(frameCount) { frames = new float[frameCount * Stride]; }

        public void SetFrame(int frameIndex, float time, float mix, int bendDirection)
        {
            frameIndex *= Stride;
            frames[frameIndex] = time;
            frames[frameIndex + 1] = mix;
            frames[frameIndex + 2] = bendDirection;
        }

        public override void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] frames = this.frames;
            if (time < frames[0]) return;
            IkConstraint constraint = skeleton.ikConstraints[ikConstraintIndex];
            if (time >= frames[frames.Length - Stride])
            {
                constraint.mix += (frames[frames.Length - 2] - constraint.mix) * alpha;
                constraint.bendDirection = (int)frames[frames.Length - 1];
                return;
            }
            int i = Animation.BinarySearch(frames, time, Stride);
            float prevMix = frames[i - 2];
            float percent = GetCurvePercent(i / Stride - 1, SegmentPercent(frames, i, Stride, time));
            float mix = prevMix + (frames[i + 1] - prevMix) * percent;
            constraint.mix += (mix - constraint.mix) * alpha;
            constraint.bendDirection = (int)frames[i - 1];
        }
    }
}
