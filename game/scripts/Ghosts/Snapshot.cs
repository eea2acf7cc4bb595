using Rider;

namespace Ghosts
{
    /// One sample of a ghost: the rider at one fixed step.
    public class Snapshot
    {
        public string animation = VornAnimator.startLoopName;
        /// The step number the sample was taken at.
        public float time;
        public float x;
        public float y;
        public float angle;
        public float timeScale = 1f;
    }
}
