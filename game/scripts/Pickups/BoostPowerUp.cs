using Course;
using Enums;
using Game;
using Signals;
using System.Collections;
using VeltoEngine;

namespace Pickups
{
    /// Unlimited boost for seven seconds of game time after each touch.
    public class BoostPowerUp : MonoBehaviour
    {
        const float Seconds = 7f;

        public Pix2dSpriteAnimator animator;
        public static readonly Signal Started = new Signal();
        public static readonly Signal Ended = new Signal();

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
            animator.Play(Literals.PowerUpTouched);
            StartCoroutine(Literals.PowerUpTimer);
        }

        IEnumerator PowerUpTimer()
        {
            Started.Send();
            float t = Seconds;
            while (t >= 0f)
            {
                yield return null;
                t -= Time.deltaTime;
            }
            Ended.Send();
        }

        public void OnClipCompleted(Pix2dSpriteAnimator played, Pix2dSpriteAnimationClip clip)
        {
            if (clip.name != Literals.PowerUpTouched)
                return;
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
            animator.Play(Literals.PowerUpIdle);
        }

        public void PlayIdle()
        {
            animator.Play(Literals.PowerUpIdle);
        }
    }
}
