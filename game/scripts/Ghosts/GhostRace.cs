using System.Collections.Generic;
using Course;
using Enums;
using Game;
using Hud;
using Levels;
using Misc;
using Prizes;
using Profile;
using Rider;
using Screens;
using Services;
using Signals;
using VeltoEngine;
using Worlds;

namespace Ghosts
{
    /// Records the run, one sample per fixed step keyed by the step number,
    /// and shows every follower at the same step: the player races the other
    /// players' ghosts and the three medal ghosts of the mountain.
    public class GhostRace : MonoBehaviour
    {
        /// The prize that lets a run resume at its checkpoint.
        const PrizeKind ResumeKind = (PrizeKind)4;

        public VornAnimator animator;
        public Component subject;
        public GhostFollower followerPrefab;
        public GhostRecorder recorder;
        public GameObject statusWidget;
        public List<GhostFollower> spareList = new List<GhostFollower>();
        public bool recordingStopped;
        public bool recording;
        public float finalTime;
        public int checkpointStep;
        public int step;

        public static List<GhostFollower> Followers = new List<GhostFollower>();
        public static float PlayerX;
        public static readonly Signal FollowersReady = new Signal(typeof(List<GhostFollower>));
        public static readonly Signal UploadFinished = new Signal(typeof(bool));
        public static readonly Signal StatusFlag = new Signal(typeof(bool));

        void Start()
        {
            Followers.Clear();
            PlayerX = 0f;
            ObjectPool.CreatePool(followerPrefab);
            step = 0;
            SpawnGhosts();
            GameObject me = gameObject;
            GameController.PlayerAtRest.AddOneShotListener(me, nameof(StopRecording));
            GameController.RunStarted.AddListener(me, nameof(StartRecording));
            RunResults.NewBest.AddListener(me, nameof(SubmitGhost));
            Timer.timeSignal.AddListener(me, nameof(SetFinalTime));
            Checkpoint.touchedSignal.AddListener(me, nameof(MarkCheckpoint));
            GameController.RunResumed.AddListener(me, nameof(RewindToCheckpoint));
        }

        void FixedUpdate()
        {
            Step();
        }

        public void Step()
        {
            if (!recording)
                return;
            if (!recordingStopped)
                recorder.Sample(step, subject, animator);
            PlayerX = subject.transform.position.x;
            for (int i = 0; i < Followers.Count; i++)
                Followers[i].ShowStep(step);
            step += 1;
        }

        void SpawnGhosts()
        {
            List<GhostData> ghosts = GhostService.LoadedGhosts;
            Debug.Log(Literals.PlayerGhostCount + ghosts.Count);
            if (Application.loadedLevelName != Names.Ghosts.RaceScene)
                return;
            int ownId = StateModel.HasCurrent ? StateModel.GetId() : 0;
            float z = transform.position.z;
            foreach (GhostData ghost in ghosts)
            {
                if (ghost.PlayerId == ownId)
                    continue;
                GhostFollower follower = ObjectPool.Spawn(followerPrefab);
                Transform t = follower.transform;
                t.parent = transform;
                Vector3 local = t.localPosition;
                t.localPosition = new Vector3(local.x, local.y, z);
                AddFollower(follower, ghost);
            }
            SpawnMedalGhost(Medal.Bronze);
            SpawnMedalGhost(Medal.Silver);
            SpawnMedalGhost(Medal.Gold);
            FollowersReady.Send(Followers);
        }

        /// A medal without a loaded ghost is left out, with a log line, so
        /// the others still race.
        void SpawnMedalGhost(Medal medal)
        {
            GhostData ghost = MedalRules.FindGhost((Mountain)LevelOrder.CurrentMountain, medal);
            if (ghost == null)
            {
                Debug.LogWarning(Literals.MissingMedalGhost + medal);
                return;
            }
            GhostFollower follower = ObjectPool.Spawn(followerPrefab);
            Transform t = follower.transform;
            t.parent = transform;
            Vector3 world = t.position;
            t.position = new Vector3(world.x, world.y, transform.position.z);
            AddFollower(follower, ghost);
        }

        static void AddFollower(GhostFollower follower, GhostData ghost)
        {
            follower.Init(ghost);
            Followers.Add(follower);
            follower.Reset();
        }

        public void StartRecording()
        {
            recording = true;
        }

        public void StopRecording()
        {
            recordingStopped = true;
        }

        public void MarkCheckpoint(Vector3 position)
        {
            checkpointStep = step;
        }

        /// With the resume prize the resumed run writes the steps from the
        /// checkpoint on again.
        public void RewindToCheckpoint()
        {
            if (PrizeHandler.ActiveKind != ResumeKind)
                return;
            recorder.Trim(step, checkpointStep);
            step = checkpointStep;
        }

        public void SetFinalTime(float time)
        {
            finalTime = time;
        }

        public void SubmitGhost()
        {
            Signal result = GhostService.UploadResult;
            result.AddOneShotListener(gameObject, nameof(OnUploadResult));
            GhostService.UploadGhost(StateModel.GetId(), LevelOrder.CurrentWorld, LevelOrder.CurrentMountain,
                               recorder.Samples, finalTime);
        }

        /// Only a server id (≥ 0) replaces a local one (negative): the id also
        /// names the profile's save.
        public void SubmitGhostAs(int playerId)
        {
            if (playerId != 0)
            {
                if (playerId > 0 && StateModel.GetId() < 0)
                    StateModel.SetId(playerId);
                else
                    Debug.LogWarning(Literals.RefusedId + playerId + Literals.RefusedIdAfter);
            }
            SubmitGhost();
        }

        public void OnUploadResult(bool ok)
        {
            if (statusWidget != null)
                statusWidget.SetActive(true);
            UploadFinished.Send(ok);
            Debug.Log(ok ? Literals.UploadDone : Literals.UploadFailed);
        }

        public static List<GhostFollower> GetFollowers()
        {
            return Followers;
        }
    }
}
