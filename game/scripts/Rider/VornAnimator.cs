using VeltoEngine;

namespace Rider
{
    /// Placeholder of the rider's animation selector (this issue builds it
    /// once the skeletal animation runtime has landed): the clip names and
    /// the Play call the controller makes, with no behaviour yet.
    public class VornAnimator : MonoBehaviour
    {
        public static string CurrentAnimationName = "";

        public string startLoopName = "ride-start";
        public string activeLoopName = "ride";
        public string pushOffName = "push-off";

        public void Play(string animationName, bool loop, bool queue, float delay)
        {
        }
    }
}
