using Enums;
using Game;
using Rider;
using Signals;
using Sound;
using VeltoEngine;

namespace Course
{
    /// A course item picked up once (again after a death): announces its
    /// kind, and pauses its animation while the rider is far away.
    public class Collectible : MonoBehaviour
    {
        public static float farDistance = 100f;
        public static readonly Signal itemSignal = new Signal(typeof(ItemKind));

        /// Frames between two distance tests, plus one.
        const int kTestEvery = 10;

        public readonly Signal collectedSignal = new Signal();
        public ItemKind kind;
        Pix2dSpriteAnimator animator;
        bool collected;
        int frameCounter;

        void Awake()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            GameController.PlayerDied.AddListener(gameObject, nameof(OnPlayerDeath));
            SetKind((int)kind);
        }

        /// Kinds 0-2 add their own behaviour component; others nothing.
        public void SetKind(int value)
        {
            switch (value)
            {
                case 0: gameObject.AddComponent<CoinItem>(); break;
                case 1: gameObject.AddComponent<GemItem>(); break;
                case 2: gameObject.AddComponent<StarItem>(); break;
            }
        }

        public void OnPlayerDeath(Death died)
        {
            collected = false;
        }

        void Update()
        {
            if (frameCounter > kTestEvery)
            {
                float distance = Vector3.Distance(BodyMotion.BodyPosition, transform.position);
                if (animator != null)
                    animator.Paused = distance >= farDistance;
                frameCounter = 0;
            }
            frameCounter += 1;
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (!other.gameObject.CompareTag(CourseNames.PlayerTag) || collected)
                return;
            collected = true;
            PieceLog.Acted(gameObject, PieceLog.Taken);
            collectedSignal.Send();
            itemSignal.Send(kind);
            if (kind == ItemKind.Bonus)
                SoundManager.PlayOneShot(SoundId.PickupBonus, 0.2f, false);
            else
                SoundManager.PlayOneShot(SoundId.Pickup, 1f, false);
        }
    }
}
