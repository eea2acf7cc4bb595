using Course;
using Screens;
using VeltoEngine;

namespace Intro
{
    /// A figure beside the start: cheers when the countdown shows and goes
    /// back to idling at the countdown's trigger frame.
    public class IntroCharacter : MonoBehaviour
    {
        public SkeletonAnimationHelper animator;

        void Awake()
        {
            animator = GetComponent<SkeletonAnimationHelper>();
            CountdownSprite.shownSignal.AddListener(gameObject, nameof(OnCountdownShown));
            CountdownSprite.frameReachedSignal.AddListener(gameObject, nameof(OnCountdownFrame));
        }

        void Start()
        {
            animator.Play(IntroAnimations.Idle, true, false, 0f);
        }

        public void OnCountdownShown()
        {
            animator.Play(IntroAnimations.Cue, false, false, 0f);
        }

        public void OnCountdownFrame()
        {
            animator.Play(IntroAnimations.Idle, true, true, 0f);
        }
    }
}
