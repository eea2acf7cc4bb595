using Course;
using Enums;
using Game;
using Signals;
using VeltoEngine;

namespace Pickups
{
    /// A boost refill on the course; it comes back when the rider dies.
    public class BoostPickupA : MonoBehaviour
    {
        public Pix2dSpriteAnimator animator;
        public static readonly Signal Picked = new Signal();

        void Start()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            animator.ClipCompleted = OnClipCompleted;
            Screens.TouchRelay trigger = GetComponent<Screens.TouchRelay>();
            if (trigger != null)
                trigger.touched.AddListener(gameObject, nameof(OnTouched));
            GameController.PlayerDied.AddListener(gameObject, nameof(OnPlayerDied));
        }

        public void OnTouched()
        {
            PieceLog.Acted(gameObject, PieceLog.Taken);
            Picked.Send();
            animator.Play(Literals.BoostATouched);
        }

        /// Hides after any clip.
        public void OnClipCompleted(Pix2dSpriteAnimator played, Pix2dSpriteAnimationClip clip)
        {
            animator.StopAndResetFrame();
            GetComponent<Renderer>().enabled = false;
        }

        public void OnPlayerDied(Death death)
        {
            Reset();
        }

        public void Reset()
        {
            GetComponent<Renderer>().enabled = true;
            animator.Play(Literals.BoostAIdle);
        }

        public void PlayIdle()
        {
            animator.Play(Literals.BoostAIdle);
        }
    }
}
