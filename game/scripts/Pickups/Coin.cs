using Cameras;
using Course;
using Enums;
using Prizes;
using Rider;
using Screens;
using Signals;
using VeltoEngine;

namespace Pickups
{
    /// A coin on the course: collected once, glinting while idle, and drawn
    /// to the rider while the magnet prize runs.
    public class Coin : MonoBehaviour
    {
        const PrizeKind MagnetKind = (PrizeKind)5;
        const float MagnetSpeed = 40f;

        public Pix2dSpriteAnimator animator;
        public TouchRelay trigger;
        public float variationInterval;
        public float idleTimer;
        public bool available = true;
        /// The coin's number on its course, given by the level piece builder.
        public float number = -1f;
        public bool attracted;

        public static readonly Signal Collected = new Signal();
        public static readonly Signal SecondSignal = new Signal();

        void Start()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            animator.ClipCompleted = OnClipCompleted;
            trigger = GetComponent<TouchRelay>();
            if (trigger != null)
                trigger.touched.AddListener(gameObject, nameof(OnTouched));
            variationInterval = Random.Range(0.6f, 1f);
            if (Application.loadedLevelName == Literals.CoinScene)
                SetAvailable(true);
        }

        public void OnTouched()
        {
            if (!available)
                return;
            // Taken at once: the coin stays shown for its collect clip, and
            // the rider's board, wheels and tumbles touch it again meanwhile.
            available = false;
            PieceLog.Acted(gameObject, PieceLog.Taken);
            Collected.Send();
            animator.Play(Literals.CollectClip);
        }

        public void OnClipCompleted(Pix2dSpriteAnimator played, Pix2dSpriteAnimationClip clip)
        {
            if (clip.name == Literals.CollectClip)
            {
                animator.StopAndResetFrame();
                SetAvailable(false);
            }
            else if (clip.name == Literals.VariationClip)
            {
                animator.Play(Literals.IdleClip);
            }
        }

        public void SetAvailable(bool on)
        {
            available = on;
            Renderer shown = GetComponent<Renderer>();
            if (shown != null)
                shown.enabled = on;
            Collider2D body = GetComponent<Collider2D>();
            if (body != null)
                body.enabled = on;
        }

        public void Respawn()
        {
            SecondSignal.Send();
            animator.Play(Literals.IdleClip);
        }

        void Update()
        {
            if (animator == null || animator.Paused || !animator.IsPlaying(Literals.IdleClip) || !available)
                return;
            if (idleTimer <= variationInterval)
            {
                idleTimer += Time.deltaTime;
                return;
            }
            animator.Play(Literals.VariationClip);
            idleTimer = 0f;
        }

        /// The magnet: only while its prize runs does a coin in view move.
        void LateUpdate()
        {
            if (PrizeHandler.ActiveKind != MagnetKind)
                return;
            attracted = FollowCamera.IsInView(transform);
            if (attracted)
                transform.position = Vector3.MoveTowards(transform.position, BodyMotion.BodyPosition,
                                                         MagnetSpeed * Time.deltaTime);
        }
    }
}
