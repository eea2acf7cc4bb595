using VeltoEngine;

namespace Screens
{
    /// A thin front for the skeletal animation on the same object: the
    /// screens play, queue and clear the character's animations through it.
    public class SkeletonAnimationHelper : MonoBehaviour
    {
        /// Not an animation: the command that empties every track.
        public const string ClearName = "clear";

        SkeletonAnimation skeletonAnimation;
        Sinew.Skeleton skeleton;

        void Start()
        {
            Find();
        }

        // Another object's Start may play through this one before its own
        // Start has run (the engine fixes no order between objects), so the
        // first call finds the animation.
        void Find()
        {
            skeletonAnimation = GetComponent<SkeletonAnimation>();
            skeleton = skeletonAnimation != null ? skeletonAnimation.skeleton : null;
        }

        /// Queued animations follow track 0's after the delay; others replace it at once.
        public void Play(string name, bool loop, bool queue, float delay)
        {
            if (skeletonAnimation == null)
                Find();
            Sinew.AnimationState state = skeletonAnimation.state;
            if (name == ClearName)
                state.ClearTracks();
            else if (queue)
                state.AddAnimation(0, name, loop, delay);
            else
                state.SetAnimation(0, name, loop);
        }

        /// Null while track 0 is empty.
        public string CurrentAnimation() { return skeletonAnimation.AnimationName; }

        public float TimeScale() { return skeletonAnimation.timeScale; }

        public Sinew.Skeleton Skeleton() { return skeleton; }
    }
}
