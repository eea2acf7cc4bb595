using System.Collections.Generic;

namespace Sinew
{
    /// Whole vertex arrays of one attachment per key, written into the slot's
    /// deform buffer while that attachment is shown.
    public class FfdTimeline : CurveTimeline
    {
        public int slotIndex;
        public Attachment attachment;
        public float[] frames;
        public float[][] frameVertices;

        public FfdTimeline(int frameCount) : base(frameCount)
        {
            frames = new float[frameCount];
            frameVertices = new float[frameCount][];
        }

        public void SetFrame(int frameIndex, float time, float[] vertices)
        {
            frames[frameIndex] = time;
            frameVertices[frameIndex] = vertices;
        }

        public override void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            Slot slot = skeleton.slots[slotIndex];
            if (slot.Attachment != attachment) return;
            float[] frames = this.frames;
            if (time < frames[0])
            {
                slot.deformCount = 0;
                return;
            }
            float[][] frameVertices = this.frameVertices;
            int vertexCount = frameVertices[0].Length;
            float[] vertices = slot.deformVertices;
            if (vertices.Length != vertexCount) alpha = 1;
            if (vertices.Length < vertexCount)
            {
                vertices = new float[vertexCount];
                slot.deformVertices = vertices;
            }
            slot.deformCount = vertexCount;

            if (time >= frames[frames.Length - 1])
            {
                float[] lastVertices = frameVertices[frames.Length - 1];
                if (alpha < 1)
                    for (int j = 0; j < vertexCount; j++)
                        vertices[j] += (lastVertices[j] - vertices[j]) * alpha;
                else
                    System.Array.Copy(lastVertices, 0, vertices, 0, vertexCount);
                return;
            }
            int frameIndex = Animation.BinarySearch(frames, time);
            float percent = GetCurvePercent(frameIndex - 1, SegmentPercent(frames, frameIndex, 1, time));
            float[] prev = frameVertices[frameIndex - 1], next = frameVertices[frameIndex];
            if (alpha < 1)
            {
                for (int j = 0; j < vertexCount; j++)
                {
                    float value = prev[j] + (next[j] - prev[j]) * percent;
                    vertices[j] += (value - vertices[j]) * alpha;
                }
            }
            else
            {
                for (int j = 0; j < vertexCount; j++)
                    vertices[j] = prev[j] + (next[j] - prev[j]) * percent;
            }
        }
    }
}
