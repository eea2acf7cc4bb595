using System.Globalization;
using Enums;
using Game;
using Hazards;
using Hud;
using Prizes;
using Profile;
using Signals;
using Skins;
using Sound;
using Touches;
using VeltoEngine;

namespace Rider
{
    /// The rider's hub: turns the two touch actions into body commands,
    /// relays every event of its BodyMotion on static signals, counts the
    /// run's statistics, plays the rider's sounds, keeps the snow spray and
    /// the riding steps in step, and puts the rider back at the checkpoint.
    /// It applies no force itself.
    public partial class VornController : MonoBehaviour
    {
        public static readonly SoundId[] StepSounds = { SoundId.Step1, SoundId.Step2, SoundId.Step3, SoundId.Step4 };
        public static readonly Signal BoostChanged = new Signal(typeof(bool));
        public static readonly Signal Landed = new Signal(typeof(float));
        public static readonly Signal GroundedChanged = new Signal(typeof(bool));
        public static readonly Signal SpinStarted = new Signal(typeof(int));
        public static readonly Signal FlipCompleted = new Signal(typeof(int));
        public static readonly Signal VelocityChanged = new Signal(typeof(Vector2));
        public static readonly Signal PositionChanged = new Signal(typeof(Vector3));
        public static readonly Signal ZoneChanged = new Signal(typeof(ZoneState));
        public static readonly Signal AirTime = new Signal(typeof(float));
        public static readonly Signal StatsReported = new Signal(typeof(Stats));

        /// Units left of the checkpoint at which a restarted rider stands.
        public const float RestartBehindCheckpoint = 14f;

        public PuffEffect puffEffect;
        public BodyMotion motion;
        public VornSkinApplier skinApplier;
        public VornAnimator animator;
        public CrashSpawner crashSpawner;
        public ParticleSystem snowParticles;
        public float stepInterval = 1f;
        public float stepTimer;
        public Stats stats;
        public Vector3 particlePosition;

        Rigidbody2D Body { get { return motion.Body; } }

        void Start()
        {
            stats = new Stats();
            GameObject me = gameObject;
            BoostMeter.usedSignal.AddListener(me, nameof(OnPowerUpUsed));
            TouchZones.ActionA.AddListener(me, nameof(OnBoostOrSpinAction));
            TouchZones.ActionB.AddListener(me, nameof(OnJumpAction));
            GameController.RunStarted.AddListener(me, nameof(ApplySavedSkin));
            GameController.RunResumed.AddListener(me, nameof(ApplySavedSkin));
            GameController.RunRestart.AddListener(me, nameof(ResetToStart));
            GameController.PlayerDied.AddListener(me, nameof(OnDeath));
            GameController.RunFinished.AddListener(me, HandlerNames.FinishRun);
            motion.AirTimeReported.AddListener(me, nameof(OnAirTime));
            motion.BoostChanged.AddListener(me, nameof(OnBoostChanged));
            motion.Landed.AddListener(me, nameof(OnLanded));
            motion.GroundedChanged.AddListener(me, nameof(OnGroundedChanged));
            motion.SpinStarted.AddListener(me, nameof(OnSpinStarted));
            motion.FlipCountChanged.AddListener(me, nameof(OnFlip));
            motion.VelocityChanged.AddListener(me, nameof(OnVelocity));
            motion.PositionChanged.AddListener(me, nameof(OnPosition));
            motion.ZoneChanged.AddListener(me, nameof(OnZoneChanged));
            PrizeHandler.EffectStarted.AddListener(me, nameof(OnEffectStarted));
            PrizeHandler.EffectEnded.AddListener(me, nameof(OnEffectEnded));
        }

        void Update()
        {
            UpdateSnowParticles();
            UpdateAnimation();
        }

        void FixedUpdate()
        {
            UpdateStepSounds();
        }

        public void OnAirTime(float seconds)
        {
            if (seconds > stats.longestAirTime)
                stats.longestAirTime = seconds;
            Debug.Log(Literals.Airborne + seconds.ToString("R", CultureInfo.InvariantCulture));
            AirTime.Send(seconds);
        }

        public void OnBoostChanged(bool on)
        {
            BoostChanged.Send(on);
            if (!on)
                return;
            stats.boosts += 1;
            Debug.Log(Literals.Boosted + stats.boosts);
            SoundManager.PlayOneShot(SoundId.Boost, 1f, false);
        }

        public void OnLanded(float verticalSpeed)
        {
            Landed.Send(verticalSpeed);
            float y = Body.velocity.y;
            float size = 0.02f + y / -100f * (0.06f - 0.02f);
            if (puffEffect != null)
                puffEffect.Puff(Body.transform, size);
            SoundManager.PlayOneShot(SoundId.BoardKnock, 1f, false);
            SoundManager.PlayOneShot(SoundId.Land, 1f, false);
        }

        public void OnGroundedChanged(bool grounded)
        {
            GroundedChanged.Send(grounded);
            OnGroundContact(grounded);
        }

        public void OnGroundContact(bool grounded)
        {
            if (grounded)
                return;
            SoundManager.PlayOneShot(SoundId.TakeOff, 1f, false);
            SoundManager.PlayOneShot(SoundId.BoardKnock, 1f, false);
        }

        public void OnSpinStarted(int direction)
        {
            SpinStarted.Send(direction);
            if (direction == 1)
                SoundManager.PlayOneShot(SoundId.SpinLeft, 0.3f, false);
            else if (direction == -1)
                SoundManager.PlayOneShot(SoundId.SpinRight, 0.3f, false);
        }

        public void OnFlip(int count)
        {
            if (!GameController.IsRunning)
                return;
            stats.flips += 1;
            Debug.Log(Literals.Flipped + count);
            FlipCompleted.Send(count);
            SoundManager.PlayOneShot(SoundId.Flip, 0.5f, false);
        }

        public void OnVelocity(Vector2 velocity)
        {
            VelocityChanged.Send(velocity);
            stepInterval = velocity.x > 0f ? 10f / velocity.x : 1f;
        }

        public void OnPosition(Vector3 position) { PositionChanged.Send(position); }

        public void OnZoneChanged(ZoneState state) { ZoneChanged.Send(state); }

        public void ApplySavedSkin()
        {
            if (!StateModel.HasCurrent || skinApplier == null)
                return;
            skinApplier.ApplyDefaults(StateModel.GetEquippedItems(), StateModel.GetColour10(), StateModel.GetColour8(),
                                      StateModel.GetColour17(), StateModel.GetColour18(), 0);
        }

        public void OnEffectStarted(PrizeKind kind)
        {
            if (kind == PrizeKind.SlowTime)
                Time.timeScale = 0.5f;
        }

        public void OnEffectEnded(PrizeKind kind)
        {
            if (kind == PrizeKind.SlowTime)
                Time.timeScale = 1f;
        }

        /// RunFinished: reports a copy of the statistics.
        public void FinishRun()
        {
            SendStats();
        }

        public void SendStats()
        {
            StatsReported.Send(stats);
        }

        public void OnPowerUpUsed()
        {
            StartBoost();
        }

        public void OnDeath(Death kind)
        {
            stats.crashes += 1;
            Debug.Log(Literals.Died + kind + " at x=" + Body.position.x.ToString("F2", CultureInfo.InvariantCulture));
            if (crashSpawner != null)
                crashSpawner.Spawn();
            motion.Park();
            SetPhysicsActive(false);
        }

        public void ResetToStart()
        {
            SetPhysicsActive(true);
            Vector3 checkpoint = GameController.CheckpointPosition;
            Vector3 place = new Vector3(checkpoint.x - RestartBehindCheckpoint, checkpoint.y, motion.transform.position.z);
            motion.Reposition(place);
            Debug.Log(Literals.Restarted + "x=" + place.x.ToString("F2", CultureInfo.InvariantCulture) + " y=" + place.y.ToString("F2", CultureInfo.InvariantCulture));
        }

        public void SetPhysicsActive(bool active)
        {
            Body.isKinematic = !active;
            motion.enabled = active;
        }

        /// A dead rider takes no action: the tap that restarts it must not
        /// also jump the parked body, which would fly up from the restart.
        /// A tap on a hint's buttons lies over the touch zones: it is no
        /// jump, boost or spin.
        static bool InputAllowed()
        {
            return GameController.IsRunning && GameController.IsAlive && !GameController.IsFinished &&
                   !GameController.InputBlocked && !HintPanel.PanelOpen;
        }

        public void OnBoostOrSpinAction()
        {
            if (!InputAllowed())
                return;
            if (motion.Grounded && !motion.Boosting)
                BoostMeter.Use();
            else
                motion.StartSpin(-1);
        }

        public void OnJumpAction(bool pressed)
        {
            if (!InputAllowed())
                return;
            if (pressed && !motion.Grounded)
            {
                motion.StartSpin(1);
                return;
            }
            bool startsJump = pressed && motion.Grounded && !motion.JumpHeld;
            motion.Jump(pressed);
            if (!startsJump)
                return;
            stats.jumps += 1;
            if (puffEffect != null)
                puffEffect.JumpPuff(true, Body.transform);
        }

        public void StartBoost()
        {
            if (!motion.TryStartBoost())
                return;
            if (puffEffect != null)
                puffEffect.JumpPuff(true, Body.transform);
            if (animator == null)
                return;
            animator.Play(VornAnimator.pushOffName, false, false, 0f);
            animator.Play(VornAnimator.activeLoopName, true, true, 0f);
        }

        /// Below 0.1 units a second along x (NaN is not stopped).
        public bool IsStopped()
        {
            return Body != null && Body.velocity.x < 0.1f;
        }

        void UpdateSnowParticles()
        {
            if (snowParticles == null)
                return;
            if (GameController.IsRunning && !GameController.IsFinished)
            {
                Vector3 here = transform.position;
                particlePosition = new Vector3(here.x - 0.9f, here.y - 2.48f, 0f);
                snowParticles.transform.position = particlePosition;
                if (motion.Grounded && !snowParticles.isPlaying && Body.velocity.x > 1f)
                    snowParticles.Play();
                else if (!motion.Grounded && snowParticles.isPlaying)
                    snowParticles.Stop();
            }
            else if (snowParticles.isPlaying)
            {
                snowParticles.Stop();
            }
        }

        void UpdateAnimation()
        {
            if (animator == null)
                return;
            if (BodyMotion.ZoneMode == 1)
                animator.Play(VornAnimator.startLoopName, true, false, 0f);
            if (GameController.IsFinished)
                animator.Play(VornAnimator.startLoopName, true, true, 0f);
        }

        void UpdateStepSounds()
        {
            if (animator != null && VornAnimator.CurrentAnimationName() == VornAnimator.activeLoopName &&
                stepTimer > stepInterval)
            {
                SoundManager.PlayRandom(StepSounds, 1f);
                stepTimer = 0f;
            }
            else
            {
                stepTimer += Time.fixedDeltaTime;
            }
        }
    }
}
