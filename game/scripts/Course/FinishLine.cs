using Enums;
using Game;
using Signals;
using Sound;
using VeltoEngine;

namespace Course
{
    /// Ends the run when the rider crosses it and celebrates. The first
    /// contact of any part of the rider celebrates; the run ends at the
    /// first contact of its main collider, and the run's end plays the
    /// line's own effects (its fanfare and the confetti).
    public class FinishLine : MonoBehaviour
    {
        public static readonly Signal finishedSignal = new Signal();
        public static FinishLine current;

        public AudioClip effectClip;
        public ParticleSystem[] particles;
        Pix2dSpriteAnimator[] animators;
        AudioSource audioSource;
        bool celebrated;
        bool finished;

        void Awake()
        {
            current = this;
            audioSource = GetComponent<AudioSource>();
            animators = GetComponentsInChildren<Pix2dSpriteAnimator>();
        }

        void Start()
        {
            GameController.RunFinished.AddListener(gameObject, nameof(PlayEffects));
        }

        public static Vector3 GetPosition()
        {
            return current.transform.position;
        }

        public void PlayEffects()
        {
            if (audioSource != null && effectClip != null)
                audioSource.PlayOneShot(effectClip);
            StartParticles();
        }

        public void Celebrate()
        {
            SoundManager.PlayOneShot(SoundId.Effect31, 1f, false);
            foreach (Pix2dSpriteAnimator animator in animators)
            {
                animator.ClipCompleted = HideAnimated;
                animator.Play(animator.DefaultClip);
            }
            StartParticles();
            celebrated = true;
        }

        void HideAnimated(Pix2dSpriteAnimator finishedAnimator, Pix2dSpriteAnimationClip clip)
        {
            foreach (Pix2dSpriteAnimator animator in animators)
            {
                Renderer shown = animator.GetComponent<Renderer>();
                if (shown != null)
                    shown.enabled = false;
            }
        }

        void StartParticles()
        {
            if (particles == null)
                return;
            foreach (ParticleSystem system in particles)
                if (system != null)
                    system.Play();
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            bool main = other.gameObject.CompareTag(CourseNames.PlayerTag);
            if (main && !finished && celebrated)
                End();
            if ((main || other.gameObject.CompareTag(CourseNames.RiderTag)) && !celebrated)
            {
                Celebrate();
                if (main)
                    End();
            }
        }

        void End()
        {
            finished = true;
            SoundManager.StopMusic();
            SoundManager.PlayOneShot(SoundId.Effect30, 1f, false);
            finishedSignal.Send();
        }
    }
}
