using Enums;
using VeltoEngine;

namespace Hud
{
    /// A medal's idle animation, with a shine every 2 to 5 s.
    public class MedalIcon : MonoBehaviour
    {
        public Pix2dSpriteAnimator animator;
        public string shineClip;
        public string idleClip;
        public float waitTime;
        public float timer;
        public Medal medal;

        void Start()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            animator.ClipCompleted = OnClipDone;
            waitTime = Random.Range(2f, 5f);
            NameClips();
            animator.Play(idleClip);
        }

        void NameClips()
        {
            shineClip = Literals.ShinePrefix + medal.ToString();
            idleClip = Literals.IdlePrefix + medal.ToString();
        }

        public void SetMedal(Medal m)
        {
            medal = m;
            if (m == 0)
                return;
            NameClips();
            if (animator != null)
                animator.Play(idleClip);
        }

        bool Showing(string clip)
        {
            return animator.CurrentClip != null && animator.CurrentClip.name == clip;
        }

        void Update()
        {
            if (timer > waitTime && Showing(idleClip))
                animator.Play(shineClip);
            timer += Time.deltaTime;
        }

        public void OnClipDone(Pix2dSpriteAnimator source, Pix2dSpriteAnimationClip clip)
        {
            if (clip == null || clip.name != shineClip)
                return;
            waitTime = Random.Range(2f, 5f);
            timer = 0f;
            animator.Play(idleClip);
        }
    }
}
