using VeltoEngine;

namespace Pickups
{
    /// Now and then plays a short variation of an idle sprite animation.
    public class IdleVariation : MonoBehaviour
    {
        public Pix2dSpriteAnimator animator;
        public float variationInterval;
        public float idleTimer;

        void Start()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            animator.ClipCompleted = OnClipCompleted;
            variationInterval = Random.Range(0.6f, 1f);
        }

        void Update()
        {
            if (animator.Paused || !animator.IsPlaying(Literals.IdleClip))
                return;
            if (idleTimer <= variationInterval)
            {
                idleTimer += Time.deltaTime;
                return;
            }
            animator.Play(Literals.VariationClip);
            idleTimer = 0f;
        }

        public void OnClipCompleted(Pix2dSpriteAnimator played, Pix2dSpriteAnimationClip clip)
        {
            if (clip.name == Literals.VariationClip)
                animator.Play(Literals.IdleClip);
        }
    }
}
