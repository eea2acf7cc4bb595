using Enums;
using Game;
using Hud;
using Signals;
using Sound;
using VeltoEngine;

namespace Course
{
    /// The start sign: shown when a run is reset; tells when its animation
    /// reaches the frame at which the run starts. Hidden while the race is
    /// paused, so the pause panel stands alone; shown again on resuming if
    /// it still counts.
    public class CountdownSprite : MonoBehaviour
    {
        public static readonly Signal shownSignal = new Signal();
        public static readonly Signal frameReachedSignal = new Signal();
        /// The frame of the sign's animation at which the run starts.
        public const int StartFrame = 48;

        Pix2dSpriteAnimator animator;
        bool frameReached;

        void Awake()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            animator.ClipCompleted = HideSign;
            GameController.RunReset.AddListener(gameObject, nameof(Show));
            PauseButton.PauseChanged.AddListener(gameObject, nameof(SetPaused));
        }

        public void SetPaused(bool paused)
        {
            Renderer shown = GetComponent<Renderer>();
            if (shown != null)
                shown.enabled = !paused && animator.Playing;
        }

        public void Show()
        {
            shownSignal.Send();
            Renderer shown = GetComponent<Renderer>();
            if (shown != null)
                shown.enabled = true;
            animator.Play(animator.DefaultClip);
            SoundManager.PlayOneShot(SoundId.Effect03, 1f, false);
        }

        void HideSign(Pix2dSpriteAnimator finishedAnimator, Pix2dSpriteAnimationClip clip)
        {
            Renderer shown = GetComponent<Renderer>();
            if (shown != null)
                shown.enabled = false;
            animator.StopAndResetFrame();
        }

        void Update()
        {
            if (!frameReached && animator.Playing && animator.CurrentFrame >= StartFrame)
            {
                frameReachedSignal.Send();
                frameReached = true;
            }
        }
    }
}
