using System.Collections.Generic;
using Course;
using Enums;
using Game;
using Hazards;
using Hud;
using Signals;
using VeltoEngine;

namespace Rider
{
    /// The rider's own sounds, on audio sources of its game object. Each
    /// operation is a handler name: Start registers the game object on the
    /// events of Wiring (the table game/README.md keeps), at most one event
    /// an operation. While the run is stopped the three loops wind down.
    public class CharacterSounds : MonoBehaviour
    {
        public AudioClip[] randomClips;
        public AudioSource oneShotSource;
        public AudioSource randomSource;
        public AudioClip positiveFlagClip;
        public AudioClip otherItemClip;
        public AudioClip singleClip;
        public AudioClip flagTrueClip;
        public AudioClip flagFalseClip;
        public AudioSource loopA;
        public AudioSource loopB;
        public AudioSource ambientSource;
        public AudioSource loopC;
        public AudioClip singlePairSecondClip;
        public AudioClip pairFirstClip;
        public AudioClip pairSecondClip;
        public AudioClip extraClip;
        public AudioClip onceClip;
        public AudioClip turnDownClip;
        public AudioClip turnUpClip;
        public AudioClip softClip;
        public AudioClip item3Clip;
        public float loopPitch = 1f;
        bool oncePlayed;
        public float unusedScale = 1f;

        const string kFlagLog = "CharacterSounds: flag ";
        const float kPitchStep = 0.01f;

        /// Which event calls which operation (event, handler name).
        public static KeyValuePair<Signal, string>[] Wiring()
        {
            return new[] {
                Pair(VornController.SpinStarted, nameof(PlayTurn)),
                Pair(Collectible.itemSignal, nameof(PlayItem)),
                Pair(VornController.GroundedChanged, nameof(PlayForFlag)),
                Pair(PauseButton.PauseChanged, nameof(SetLoopsHalted)),
                Pair(GameController.RunStarted, nameof(StartLoopA)),
                Pair(GameController.RunResumed, nameof(ResetLoopPitch)),
                Pair(Checkpoint.reachedSignal, nameof(PlaySingle)),
                Pair(CountdownSprite.shownSignal, nameof(ResetOnce)),
                Pair(Mine.hitSignal, nameof(PlaySoft)),
                Pair(BoostMeter.refusedSignal, nameof(PlaySoftQuiet)),
                Pair(BoostMeter.usedSignal, nameof(PlayExtra)),
                Pair(GameController.PlayerAtRest, nameof(StopAllLoops)),
            };
        }

        static KeyValuePair<Signal, string> Pair(Signal signal, string handler)
        {
            return new KeyValuePair<Signal, string>(signal, handler);
        }

        void Start()
        {
            foreach (KeyValuePair<Signal, string> pair in Wiring())
                pair.Key.AddListener(gameObject, pair.Value);
        }

        void PlayClip(AudioClip clip, float volume)
        {
            if (oneShotSource != null && clip != null)
                oneShotSource.PlayOneShot(clip, volume);
        }

        public static void PlayLoop(AudioSource source, bool restart)
        {
            if (source == null)
                return;
            source.pitch = 1f;
            if (!source.isPlaying || restart)
                source.Play();
        }

        void StopLoops()
        {
            foreach (AudioSource loop in new[] { loopA, loopB, loopC })
                if (loop != null)
                    loop.Stop();
        }

        public void PlayOnce()
        {
            if (oncePlayed)
                return;
            oncePlayed = true;
            PlayClip(onceClip, 1f);
        }

        public void ResetOnce() { oncePlayed = false; }
        public void PlaySoft() { PlayClip(softClip, 1f); }
        public void PlaySoftQuiet() { PlayClip(softClip, 0.5f); }

        public void PlayForFlag(bool flag)
        {
            Debug.Log(kFlagLog + flag);
            PlayClip(flag ? flagTrueClip : flagFalseClip, 1f);
        }

        public void PlayIfSet(bool flag)
        {
            if (flag)
                PlayClip(positiveFlagClip, 1f);
        }

        public void PlaySingle() { PlayClip(singleClip, 1f); }

        public void PlaySinglePair()
        {
            PlayClip(singleClip, 1f);
            PlayClip(singlePairSecondClip, 1f);
        }

        public void PlayPair()
        {
            PlayClip(pairFirstClip, 1f);
            PlayClip(pairSecondClip, 1f);
        }

        public void PlayExtra() { PlayClip(extraClip, 1f); }

        public void PlayItem(ItemKind kind)
        {
            if (kind == ItemKind.Bonus)
                PlayClip(item3Clip, 0.4f);
            else
                PlayClip(otherItemClip, 1f);
        }

        public void PlayTurn(int direction)
        {
            if (direction == 1)
                PlayClip(turnUpClip, 0.3f);
            else if (direction == -1)
                PlayClip(turnDownClip, 0.3f);
        }

        /// Any clip of the pool, the last one included.
        public void PlayRandom()
        {
            if (randomClips == null || randomClips.Length == 0 || randomSource == null)
                return;
            randomSource.clip = randomClips[VeltoEngine.Random.Range(0, randomClips.Length)];
            randomSource.Play();
        }

        public void StartAmbient()
        {
            if (ambientSource != null)
                ambientSource.Play();
        }

        public void StartLoopA() { PlayLoop(loopA, false); }
        public void StopAllLoops() { StopLoops(); }

        public void SetLoopsHalted(bool halted)
        {
            loopPitch = halted ? 0f : 1f;
            ApplyPitch();
        }

        /// The pitch goes to the loops at once: while the run goes on no
        /// frame writes it, so a restarted ride kept the pitch its stop had
        /// wound the loops down to.
        public void ResetLoopPitch()
        {
            loopPitch = 1f;
            ApplyPitch();
        }

        void Update()
        {
            if (GameController.Instance != null && GameController.IsRunning)
                return;
            if (loopPitch > 0f)
                loopPitch -= kPitchStep;
            ApplyPitch();
        }

        /// Every frame while stopped: no array of the three, so nothing is allocated.
        void ApplyPitch()
        {
            SetPitch(loopA);
            SetPitch(loopC);
            SetPitch(loopB);
        }

        void SetPitch(AudioSource loop)
        {
            if (loop != null)
                loop.pitch = loopPitch;
        }
    }
}
