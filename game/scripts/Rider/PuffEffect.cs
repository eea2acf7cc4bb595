using VeltoEngine;

namespace Rider
{
    /// The snow puff shown when the rider jumps, boosts or lands: one sprite
    /// moved to the rider, turned like it, scaled and played once.
    public class PuffEffect : MonoBehaviour
    {
        /// The size of the jump and boost puffs.
        public const float JumpPuffSize = 0.04f;

        Pix2dSpriteAnimator animator;

        void Start()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            Show(false);
            animator.ClipCompleted = OnPuffDone;
        }

        public void JumpPuff(bool show, Transform at)
        {
            if (show)
                Puff(at, JumpPuffSize);
        }

        public void Puff(Transform at, float size)
        {
            Show(true);
            // Stopped first, so that a puff asked for while one plays starts over.
            animator.Stop();
            animator.Play(Names.Clips.Puff);
            Transform puff = animator.transform;
            Vector3 there = at.position;
            puff.position = new Vector3(there.x + 0.7f, there.y - 1.3f, puff.position.z);
            puff.eulerAngles = at.eulerAngles;
            puff.localScale = new Vector3(size, size, 0f);
        }

        void OnPuffDone(Pix2dSpriteAnimator done, Pix2dSpriteAnimationClip clip)
        {
            Show(false);
            animator.StopAndResetFrame();
        }

        void Show(bool shown)
        {
            Renderer puff = animator.GetComponent<Renderer>();
            if (puff != null)
                puff.enabled = shown;
        }
    }
}
