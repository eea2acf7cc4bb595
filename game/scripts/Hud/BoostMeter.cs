using System.Collections;
using System.Collections.Generic;
using Enums;
using Pickups;
using Rider;
using Screens;
using Signals;
using Sound;
using VeltoEngine;

namespace Hud
{
    /// The boost gauge: a fill level from -1 (empty) to 0 (full), drawn by
    /// clipping a sprite and moved only by tweens, so reads during a tween
    /// see the animation. Use spends a fifth; pickups and flips refill it,
    /// pickup B drains it, the power-up makes it unlimited for a while.
    public class BoostMeter : MonoBehaviour
    {
        public static BoostMeter current;
        public static readonly Signal usedSignal = new Signal();
        public static readonly Signal refusedSignal = new Signal();
        public static Color hiddenColor = new Color(1f, 1f, 1f, 0f);
        public static Color shownColor = new Color(1f, 1f, 1f, 1f);
        public static readonly List<Color> unlimitedColors = new List<Color> {
            new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f), new Color(1f, 0.5f, 0f, 1f), new Color(1f, 1f, 0f, 1f)
        };
        static int colorIndex;
        static int colorFrames;

        /// The member tweens drive, by name.
        const string kLevelMember = "level";
        const string kRotationMember = "eulerAngles";
        const float kUseCost = 0.2f;
        const float kReadyAbove = -0.8f;
        const float kBlinkSeconds = 0.8f;

        public Pix2dClippedSprite fillSprite;
        public Pix2dSpriteAnimator animator;
        ObjectShaker wobble;
        public float level;
        bool visible = true;
        int blinkFrames;
        bool unlimited;
        Rect clip = new Rect(0f, 0f, 1f, 1f);
        bool spinning;

        void Awake()
        {
            current = this;
            wobble = gameObject.AddComponent<ObjectShaker>();
            BoostPickupA.Picked.AddListener(gameObject, nameof(AddSmall));
            BoostPickupB.Picked.AddListener(gameObject, nameof(Drain));
            BoostPowerUp.Started.AddListener(gameObject, nameof(SetUnlimited));
            BoostPowerUp.Ended.AddListener(gameObject, nameof(ClearUnlimited));
            VornController.FlipCompleted.AddListener(gameObject, nameof(SpinAndAdd));
        }

        public static bool IsReady()
        {
            return current.unlimited || current.level > kReadyAbove;
        }

        public static void Use()
        {
            if (BodyMotion.ZoneMode == 1)
                return;
            BoostMeter meter = current;
            if (IsReady())
            {
                usedSignal.Send();
                meter.PlayIcon(Names.Clips.BoostUse);
                if (!meter.unlimited)
                    meter.TweenLevel(meter.level - kUseCost, 0.5f);
                return;
            }
            meter.PlayIcon(Names.Clips.BoostEmpty);
            meter.StopAllCoroutines();
            meter.StartCoroutine(nameof(Blink));
            refusedSignal.Send();
            SoundManager.PlayOneShot(SoundId.BoardKnock, 1f, false);
        }

        /// Tops out at full instead of passing it.
        public void Add(float amount)
        {
            TweenLevel(level < -0.1f ? level + amount : 0f, 0.5f);
        }

        public void AddSmall() { Add(0.2f); }

        /// FlipCompleted: the icon spins with the flip.
        public void SpinAndAdd(int flips)
        {
            spinning = true;
            if (animator != null)
                Twine.To(animator.transform, 0.5f,
                         new TweenParms().Prop(kRotationMember, new Vector3(0f, 0f, 360f)).OnComplete(OnSpinDone));
            Add(0.2f);
        }

        public void OnSpinDone() { spinning = false; }

        public void Drain()
        {
            TweenLevel(-1f, 0.3f);
            PlayIcon(Names.Clips.BoostEmpty);
        }

        public void SetUnlimited()
        {
            TweenLevel(0f, 0.3f);
            unlimited = true;
        }

        public void ClearUnlimited() { unlimited = false; }

        void Update()
        {
            clip.y = level;
            if (fillSprite != null)
                fillSprite.ClipRect = clip;
            if (unlimited)
            {
                if (colorFrames > 1)
                {
                    if (colorIndex == unlimitedColors.Count)
                        colorIndex = 0;
                    SetColour(unlimitedColors[colorIndex]);
                    colorIndex += 1;
                    colorFrames = 0;
                }
                colorFrames += 1;
                return;
            }
            shownColor.a = IsReady() ? 1f : 0.5f;
            if (visible)
                SetColour(shownColor);
        }

        IEnumerator Blink()
        {
            float t = kBlinkSeconds;
            while (t >= 0f)
            {
                if (blinkFrames > 0)
                {
                    visible = !visible;
                    blinkFrames = 0;
                }
                else
                {
                    blinkFrames += 1;
                }
                SetColour(visible ? shownColor : hiddenColor);
                yield return null;
                t -= Time.deltaTime;
            }
            SetColour(shownColor);
            visible = true;
        }

        void TweenLevel(float to, float seconds)
        {
            Twine.To(this, seconds, kLevelMember, to);
        }

        void PlayIcon(string clipName)
        {
            if (animator != null)
                animator.Play(clipName);
        }

        void SetColour(Color colour)
        {
            if (fillSprite != null)
                fillSprite.color = colour;
        }
    }
}
