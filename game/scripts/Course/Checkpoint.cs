using Enums;
using Signals;
using Sound;
using VeltoEngine;

namespace Course
{
    /// Records the rider's progress: every contact announces the
    /// checkpoint's position, the first also plays its sign.
    public class Checkpoint : MonoBehaviour
    {
        public static readonly Signal touchedSignal = new Signal(typeof(Vector3));
        public static readonly Signal reachedSignal = new Signal();

        Pix2dSpriteAnimator animator;
        bool reached;

        void Awake()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (!other.gameObject.CompareTag(CourseNames.PlayerTag))
                return;
            touchedSignal.Send(transform.position);
            if (reached)
                return;
            PieceLog.Acted(gameObject, PieceLog.Passed);
            reachedSignal.Send();
            SoundManager.PlayOneShot(SoundId.Effect32, 1f, false);
            SoundManager.PlayOneShot(SoundId.Effect04, 1f, false);
            if (animator != null)
                animator.Play(Names.Clips.CheckpointReached);
            reached = true;
        }
    }
}
