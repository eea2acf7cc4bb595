using System;
using System.Collections.Generic;
using Enums;
using Levels;
using Rider;
using Services;
using Skins;
using VeltoEngine;
using Worlds;

namespace Ghosts
{
    /// The figure of a ghost: a copy of the rider, dressed as the ghost's
    /// owner, put at the ghost's sample of the race's step. A step without a
    /// sample leaves it where it was.
    public class GhostFollower : MonoBehaviour
    {
        /// Ghost animations that loop; the first is the idle one.
        static readonly string[] LoopedNames =
            { VornAnimator.startLoopName, VornAnimator.activeLoopName, VornAnimator.airLoopName };
        /// Plays to the end of a loop before another animation may start.
        const string TerminalName = VornAnimator.pushOffName;

        public VornSkinApplier skinApplier;
        public SkeletonAnimation skeleton;
        public Component body;
        public Dictionary<float, Snapshot> samples;
        public string ownerName;
        public int playerId;
        public bool animationLocked;
        public Vector3 position;
        public Vector3 rotation;
        /// The moved transform and the parent whose depth it takes, looked up
        /// once: the race moves every follower each step.
        Transform moved;
        Transform parentAtInit;

        void Awake()
        {
            body = transform;
            moved = body.transform;
        }

        public void Init(GhostData ghost)
        {
            parentAtInit = transform.parent;
            samples = ghost.Samples;
            if (ghost.PlayerId >= 0)
                ownerName = PlayerRoster.GetPlayerName(ghost.PlayerId);
            playerId = ghost.PlayerId;
        }

        void Start()
        {
            ApplySkin(playerId);
            if (skeleton != null && skeleton.state != null)
                skeleton.state.Complete += OnAnimationComplete;
        }

        public void OnAnimationComplete(Sinew.AnimationState state, int trackIndex, int loopCount)
        {
            if (animationLocked)
                animationLocked = false;
        }

        /// A medal ghost (and id 0) wears a flag-bearer's outfit, a player the
        /// roster's loadout.
        public void ApplySkin(int id)
        {
            if (skinApplier == null)
                return;
            if (id <= 0)
            {
                skinApplier.ApplyLoadout(MedalRules.FlagbearerSkinFor(id, (World)LevelOrder.CurrentWorld), 0);
                return;
            }
            skinApplier.ApplyDefaults(PlayerRoster.GetWornItems(id), PlayerRoster.GetPlayerColor10(id),
                                      PlayerRoster.GetPlayerColor8(id), PlayerRoster.GetPlayerColor17(id),
                                      PlayerRoster.GetPlayerColor18(id), 0);
        }

        public void Reset()
        {
            ShowStep(0f);
            if (skeleton != null && skeleton.state != null)
                skeleton.state.SetAnimation(0, LoopedNames[0], true);
        }

        public void ShowStep(float step)
        {
            Snapshot sample;
            if (samples != null && samples.TryGetValue(step, out sample))
                Apply(sample);
        }

        public void Apply(Snapshot s)
        {
            // Reference tests: the engine's object comparison costs a native call per follower and step.
            if (ReferenceEquals(moved, null))
                moved = body.transform;
            Transform parent = ReferenceEquals(parentAtInit, null) ? transform.parent : parentAtInit;
            rotation = new Vector3(0f, 0f, s.angle);
            position = new Vector3(s.x, s.y, !ReferenceEquals(parent, null) ? parent.position.z : moved.position.z);
            moved.position = position;
            moved.eulerAngles = rotation;
            if (ReferenceEquals(skeleton, null) || skeleton.state == null)
                return;
            if (!animationLocked && !string.Equals(skeleton.AnimationName, s.animation, StringComparison.Ordinal))
            {
                bool loop = Array.IndexOf(LoopedNames, s.animation) >= 0;
                skeleton.state.SetAnimation(0, s.animation, loop);
                if (string.Equals(s.animation, TerminalName, StringComparison.Ordinal))
                    animationLocked = true;
            }
            skeleton.timeScale = s.timeScale;
        }

        public int PlayerId() { return playerId; }

        public float GetPositionX()
        {
            return transform.position.x;
        }
    }
}
