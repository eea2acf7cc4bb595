using System;
using Game;
using VeltoEngine;

namespace Rider
{
    /// Chooses the rider's skeletal animation on track 0 from the game's
    /// signals. One rider exists at a time, so the skeleton component is kept
    /// in a static field that every instance's calls use.
    public class VornAnimator : MonoBehaviour
    {
        public const string startLoopName = "ride-start";
        /// A command, not an animation: playing it clears every track.
        public const string clearName = "clear";
        public const string activeLoopName = "ride";
        public const string takeOffName = "take-off";
        public const string airLoopName = "air";
        public const string spinForwardStartName = "spin-forward-start";
        public const string spinForwardLoopName = "spin-forward";
        public const string spinBackStartName = "spin-back-start";
        public const string spinBackLoopName = "spin-back";
        /// The one-shot the controller plays when a boost starts.
        public const string pushOffName = "push-off";

        /// Riding speed (x) to riding-loop playback speed.
        const float SpeedToTimeScale = 0.035f;

        static SkeletonAnimation skeletonAnimation;

        /// The handlers' names differ from the controller's own handlers, since
        /// a message reaches every script of the object it is sent to.
        void Awake()
        {
            skeletonAnimation = GetComponent<SkeletonAnimation>();
            GameObject me = gameObject;
            VornController.GroundedChanged.AddListener(me, nameof(AnimateGroundedChanged));
            VornController.VelocityChanged.AddListener(me, nameof(AnimateVelocityChanged));
            VornController.SpinStarted.AddListener(me, nameof(AnimateSpinStarted));
            GameController.RunStarted.AddListener(me, nameof(AnimateRunStarted));
        }

        public void Play(string animationName, bool loop, bool queue, float delay)
        {
            Sinew.AnimationState state = skeletonAnimation.state;
            if (string.Equals(animationName, clearName, StringComparison.Ordinal))
                state.ClearTracks();
            else if (queue)
                state.AddAnimation(0, animationName, loop, delay);
            else if (!string.Equals(CurrentAnimationName(), animationName, StringComparison.Ordinal))
                state.SetAnimation(0, animationName, loop);
        }

        /// The animation current on track 0, null when the track is empty.
        public static string CurrentAnimationName()
        {
            return skeletonAnimation.AnimationName;
        }

        public float GetTimeScale()
        {
            return skeletonAnimation.timeScale;
        }

        public void AnimateRunStarted()
        {
            if (!GameController.IsRunning)
                Play(startLoopName, true, false, 0f);
        }

        public void AnimateGroundedChanged(bool grounded)
        {
            if (!GameController.IsRunning)
                return;
            if (grounded)
            {
                Play(clearName, false, false, 0f);
                Play(activeLoopName, true, false, 0f);
            }
            else
            {
                Play(takeOffName, false, false, 0f);
                Play(airLoopName, true, true, 0f);
            }
        }

        public void AnimateSpinStarted(int direction)
        {
            if (direction == 1)
                StartOrHoldSpin(spinForwardStartName, spinForwardLoopName);
            else if (direction == -1)
                StartOrHoldSpin(spinBackStartName, spinBackLoopName);
            else if (direction == 0 && IsSpin(CurrentAnimationName()) &&
                     !string.Equals(CurrentAnimationName(), airLoopName, StringComparison.Ordinal))
                Play(airLoopName, true, false, 0f);
        }

        public void AnimateVelocityChanged(Vector2 velocity)
        {
            skeletonAnimation.timeScale =
                string.Equals(CurrentAnimationName(), activeLoopName, StringComparison.Ordinal)
                    ? velocity.x * SpeedToTimeScale
                    : 1f;
        }

        void StartOrHoldSpin(string startName, string loopName)
        {
            string current = CurrentAnimationName();
            if (!string.Equals(current, startName, StringComparison.Ordinal) &&
                !string.Equals(current, loopName, StringComparison.Ordinal))
                Play(startName, false, false, 0f);
            else if (string.Equals(current, startName, StringComparison.Ordinal))
                Play(loopName, true, true, 0f);
        }

        static bool IsSpin(string name)
        {
            return string.Equals(name, spinForwardStartName, StringComparison.Ordinal) ||
                   string.Equals(name, spinForwardLoopName, StringComparison.Ordinal) ||
                   string.Equals(name, spinBackStartName, StringComparison.Ordinal) ||
                   string.Equals(name, spinBackLoopName, StringComparison.Ordinal);
        }
    }
}
