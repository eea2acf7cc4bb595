using System.Collections.Generic;

namespace Sinew
{
    /// Keys of draw orders: position i draws the slot of setup index map[i];
    /// a null map is the setup order. Applied on every call.
    public class DrawOrderTimeline : Timeline
    {
        public float[] frames;
        public int[][] drawOrders;

        public DrawOrderTimeline(int frameCount)
        {
            frames = new float[frameCount];
            drawOrders = new int[frameCount][];
        }

        public int FrameCount { get { return frames.Length; } }

        public void SetFrame(int frameIndex, float time, int[] drawOrder)
        {
            frames[frameIndex] = time;
            drawOrders[frameIndex] = drawOrder;
        }

        public void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] frames = this.frames;
            if (time < frames[0]) return;
            int frameIndex = time >= frames[frames.Length - 1] ? frames.Length - 1 : Animation.BinarySearch(frames, time) - 1;
            List<Slot> drawOrder = skeleton.drawOrder;
            List<Slot> slots = skeleton.slots;
            int[] map = drawOrders[frameIndex];
            if (map == null)
            {
                drawOrder.Clear();
                for (int i = 0, n = slots.Count; i < n; i++) drawOrder.Add(slots[i]);
            }
            else
            {
                for (int i = 0, n = map.Length; i < n; i++) drawOrder[i] = slots[map[i]];
            }
        }
    }
}
