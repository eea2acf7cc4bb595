using Enums;
using Sound;
using VeltoEngine;

namespace Course
{
    /// Plays its animation once, with a sound that never overlaps itself,
    /// then removes its game object.
    public class OneShotEffect : MonoBehaviour
    {
        static bool soundPlaying;

        Pix2dSpriteAnimator animator;

        void Awake()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            animator.ClipCompleted = Finish;
        }

        void Start()
        {
            PieceLog.Acted(gameObject, PieceLog.Played);
            animator.Play(animator.DefaultClip);
            if (!soundPlaying)
            {
                SoundManager.PlayOneShot(SoundId.Effect15, 1f, false);
                soundPlaying = true;
            }
        }

        void Finish(Pix2dSpriteAnimator finishedAnimator, Pix2dSpriteAnimationClip clip)
        {
            soundPlaying = false;
            Destroy(gameObject);
        }
    }
}
