using System;
using System.Collections.Generic;

namespace Util
{
    /// A named, timed list of frames: which frame to show at a time since the
    /// sequence started, and what happens past its end.
    [Serializable]
    public class FrameSequence
    {
        public const int WrapOnce = 0;
        public const int WrapLoop = 1;
        /// The owner moves on to nextSequenceName.
        public const int WrapChain = 2;

        public string sequenceName;
        public string nextSequenceName = "";
        public List<AnimationFrame> frames = new List<AnimationFrame>();
        /// Seconds; kept by UpdateDuration.
        public float totalDuration;
        public int wrapMode = WrapOnce;

        public FrameSequence(string name)
        {
            sequenceName = name;
        }

        public void UpdateDuration()
        {
            totalDuration = 0;
            foreach (AnimationFrame frame in frames)
                totalDuration += frame.duration;
        }

        /// The frame number at time t; a boundary belongs to the next frame.
        /// Past the end, the last frame; without frames, 0.
        public int FrameAt(float t)
        {
            if (frames.Count == 0)
                return 0;
            if (wrapMode == WrapLoop)
                t = (float)((double)t % (double)totalDuration);
            float sum = 0;
            foreach (AnimationFrame frame in frames)
            {
                sum += frame.duration;
                if (t < sum)
                    return frame.value;
            }
            return frames[frames.Count - 1].value;
        }

        /// True when t is past the end; then corrects t by the wrap mode
        /// (loop: back by one total; once: held at the end; chain: unchanged).
        public bool PassEnd(ref float t)
        {
            if (!(t > totalDuration))
                return false;
            if (wrapMode == WrapLoop)
                t -= totalDuration;
            else if (wrapMode == WrapOnce)
                t = totalDuration;
            return true;
        }
    }
}
