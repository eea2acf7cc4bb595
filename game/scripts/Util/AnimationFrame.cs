using System;

namespace Util
{
    /// One entry of a frame sequence: the frame number shown, for how long.
    [Serializable]
    public class AnimationFrame
    {
        public int value;
        /// Seconds.
        public float duration;
    }
}
