using System.Collections;
using Enums;
using Hud;
using Signals;
using Sound;
using VeltoEngine;

namespace Prizes
{
    /// Turns a prize won into a timed effect: pending (shown on the icon),
    /// announced (the player tapped the icon), active once the overlay has
    /// gone, counted down on the icon, then ended. Other scripts read the
    /// active kind or listen to the two signals to apply the effect.
    public class PrizeHandler : MonoBehaviour
    {
        public static PrizeKind ActiveKind;
        public static PrizeKind PendingKind;
        public static readonly Signal EffectStarted = new Signal(typeof(PrizeKind));
        public static readonly Signal EffectEnded = new Signal(typeof(PrizeKind));

        public PrizeOverlay overlay;
        public KindIcon icon;
        float duration;

        public static PrizeKind GetActiveKind() { return ActiveKind; }

        void Start()
        {
            ActiveKind = PrizeKind.None;
            PendingKind = PrizeKind.None;
            PrizeOverlay.Hidden.AddListener(gameObject, nameof(OnOverlayHidden));
            PrizeWheel.PrizeWon.AddListener(gameObject, Signals.HandlerNames.IgnoreFlag);
            if (icon != null)
                icon.pressed.AddListener(gameObject, nameof(OnIconPressed));
        }

        /// PrizeWon (the controller answers it under the same name).
        public void IgnoreFlag(PrizeKind kind)
        {
            OnPrizeWon(kind);
        }

        public void OnPrizeWon(PrizeKind kind)
        {
            PendingKind = kind;
            switch (kind)
            {
                case PrizeKind.Shield: Won(30f, SoundId.Effect10); break;
                case PrizeKind.SlowTime: Won(10f, SoundId.Effect12); break;
                case PrizeKind.BreakThrough: duration = 15f; break;
                case PrizeKind.CheckpointTime: Won(30f, SoundId.Effect13); break;
                case PrizeKind.Magnet: Won(20f, SoundId.Effect14); break;
                case PrizeKind.DoubleCoins: duration = 30f; break;
                case PrizeKind.Extra10: SoundManager.PlayOneShot(SoundId.Effect11, 1f, false); break;
                case PrizeKind.HundredCoins:
                    SoundManager.PlayRepeated(SoundId.PickupBonus, 0.2f, 20, 0.1f);
                    Activate();
                    break;
                default: duration = 0f; break;
            }
            if (icon != null)
                icon.Show(kind);
        }

        void Won(float seconds, SoundId sound)
        {
            duration = seconds;
            SoundManager.PlayOneShot(sound, 1f, false);
        }

        public void OnIconPressed()
        {
            if (overlay != null)
                overlay.Show((int)PendingKind);
        }

        public void OnOverlayHidden()
        {
            Activate();
        }

        public void Activate()
        {
            ActiveKind = PendingKind;
            if (ActiveKind == PrizeKind.None)
                return;
            if (duration > 0f)
                StartCoroutine(nameof(Countdown));
            Debug.Log(Literals.EffectStarted + ActiveKind);
            EffectStarted.Send(ActiveKind);
        }

        public void End(PrizeKind kind)
        {
            EffectEnded.Send(kind);
            ActiveKind = PrizeKind.None;
            PendingKind = PrizeKind.None;
            if (icon != null)
                icon.Show(PrizeKind.None);
        }

        /// Counts one fixed step a rendered frame, so the effect lasts a number of frames.
        IEnumerator Countdown()
        {
            float remaining = duration;
            while (remaining >= 0f)
            {
                if (icon != null)
                    icon.SetFill(remaining / duration * 100f);
                yield return null;
                remaining -= Time.fixedDeltaTime;
            }
            End(ActiveKind);
        }
    }
}
