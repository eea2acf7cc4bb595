using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game III (the skeletal animation front):
    /// the play call, playing nothing yet.
    public class SkeletonAnimationHelper : MonoBehaviour
    {
        public void Play(string animationName, bool loop, bool queue, float delay)
        {
        }
    }
}
