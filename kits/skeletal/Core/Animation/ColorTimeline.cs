using System.Collections.Generic;

namespace Sinew
{
    /// Keys of (time, r, g, b, a) for one slot's colour.
    public class ColorTimeline : CurveTimeline
    {
        public const int Stride = 5;
        public int slotIndex;
        public float[] frames;

        public ColorTimeline(int frameCount) : base(frameCount) { frames = new float[frameCount * Stride]; }

        public void SetFrame(int frameIndex, float time, float r, float g, float b, float a)
        {
            frameIndex *= Stride;
            frames[frameIndex] = time;
            frames[frameIndex + 1] = r;
            frames[frameIndex + 2] = g;
            frames[frameIndex + 3] = b;
            frames[frameIndex + 4] = a;
        }

        public override void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] frames = this.frames;
            if (time < frames[0]) return;
            float r, g, b, a;
            if (time >= frames[frames.Length - Stride])
            {
                int last = frames.Length - Stride;
                r = frames[last + 1];
                g = frames[last + 2];
                b = frames[last + 3];
                a = frames[last + 4];
            }
            else
            {
                int i = Animation.BinarySearch(frames, time, Stride);
                float prevR = frames[i - 4], prevG = frames[i - 3], prevB = frames[i - 2], prevA = frames[i - 1];
                float percent = GetCurvePercent(i / Stride - 1, SegmentPercent(frames, i, Stride, time));
                r = prevR + (frames[i + 1] - prevR) * percent;
                g = prevG + (frames[i + 2] - prevG) * percent;
                b = prevB + (frames[i + 3] - prevB) * percent;
                a = prevA + (frames[i + 4] - prevA) * percent;
            }
            Slot slot = skeleton.slots[slotIndex];
            if (alpha < 1)
            {
                slot.r += (r - slot.r) * alpha;
                slot.g += (g - slot.g) * alpha;
                slot.b += (b - slot.b) * alpha;
                slot.a += (a - slot.a) * alpha;
            }
            else
            {
                slot.r = r;
                slot.g = g;
                slot.b = b;
                slot.a = a;
            }
        }
    }
}
