using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using Catalogue;
using Course;
using Enums;
using Game;
using Hud;
using Ghosts;
using Levels;
using Prizes;
using Profile;
using Rider;
using Screens;
using Services;
using VeltoEngine;
using Worlds;

namespace GameProbes
{
    /// A ghost race in the race scene, driven by its signals: the rider's
    /// body is put at a known place each fixed step (logged as float32 bits,
    /// read back as the recorder reads it), a checkpoint is touched, a resume
    /// without and with the resume prize rewinds, the run stops at rest. Two
    /// medal ghosts are loaded (the third is missing) and one player ghost:
    /// race-ghost.txt when the checker gives one (an earlier run's recording),
    /// else a made-up one. The log goes to race-log.txt, the recording to
    /// race-recorded.txt, both "key x y angle timeScale animation" a line.
    public class RaceProbe : MonoBehaviour
    {
        const int CheckpointAt = 60, IgnoredResumeAt = 90, ResumeAt = 120, StopAt = 180, EndAt = 230;
        const int OwnId = 41;
        static readonly string[] Animations =
            { VornAnimator.startLoopName, VornAnimator.activeLoopName, VornAnimator.airLoopName, VornAnimator.pushOffName };

        GhostRace m_Race;
        GhostRecorder m_Recorder;
        SkeletonAnimation m_Rig;
        Transform m_Body;
        Sinew.AnimationStateData m_StateData;
        StreamWriter m_Log;
        int m_Phase;
        bool m_Started, m_Finished, m_CheckpointSent, m_IgnoredSent, m_ResumeSent, m_StopSent;
        int m_ReadyCount = -1;

        void Start()
        {
            Application.targetFrameRate = 60;
            m_Log = new StreamWriter(ProbeFiles.PathOf("race-log.txt"));
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();
            LevelOrder.SetCurrent(11);
            new StateModel(new PlayerObj(OwnId, "Probe", "Rider", 3, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                         Color.white, Color.white, Color.white, Color.white));

            // Animations longer than the race, so that none ends while the
            // followers' states run (a finished track that does not loop is
            // cleared, and the checker follows the samples' names).
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            foreach (string name in Animations)
                data.animations.Add(new Sinew.Animation(name, new List<Sinew.Timeline>(), 1000f));
            m_StateData = new Sinew.AnimationStateData(data);

            GameObject rider = new GameObject("Rider");
            m_Rig = rider.AddComponent<SkeletonAnimation>();
            m_Rig.state = new Sinew.AnimationState(m_StateData);
            VornAnimator animator = rider.AddComponent<VornAnimator>();
            m_Body = rider.transform;
            Place(0);

            GhostStore.Ghosts[Mountain.Mountain11] = new Dictionary<Medal, GhostData>
            {
                { Medal.Bronze, MadeUp(-3, 40f, 120) },
                { Medal.Silver, MadeUp(-2, 80f, 200) },
            };
            new MedalRules();
            GhostService.LoadedGhosts.Clear();
            GhostService.LoadedGhosts.Add(MadeUp(OwnId, 500f, 50));
            GhostService.LoadedGhosts.Add(File.Exists(ProbeFiles.PathOf("race-ghost.txt")) ? Read("race-ghost.txt")
                                                                                          : MadeUp(77, 0f, 150));

            // Followers drawn from the dressing rig, dressed by their skin applier.
            GameObject template = new GameObject("FollowerTemplate");
            template.AddComponent<MeshFilter>();
            template.AddComponent<MeshRenderer>();
            SkeletonAnimation drawn = template.AddComponent<SkeletonAnimation>();
            drawn.dataAsset = DrawnRig();
            drawn.Initialize();
            GhostFollower follower = template.AddComponent<GhostFollower>();
            follower.skeleton = template.GetComponent<SkeletonAnimation>();
            follower.skinApplier = template.AddComponent<Skins.VornSkinApplier>();
            m_Eye = new GameObject("Eye");
            Camera view = m_Eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 3f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;

            GameObject raceObject = new GameObject("Race");
            raceObject.transform.position = new Vector3(0f, 0f, 2.5f);
            m_Race = raceObject.AddComponent<GhostRace>();
            m_Recorder = raceObject.AddComponent<GhostRecorder>();
            m_Race.recorder = m_Recorder;
            m_Race.animator = animator;
            m_Race.subject = m_Body;
            m_Race.followerPrefab = follower;
            m_Race.statusWidget = new GameObject("Status");
            m_Race.statusWidget.SetActive(false);
            GhostRace.FollowersReady.AddListener(gameObject, nameof(OnFollowersReady));
            GhostRace.UploadFinished.AddListener(gameObject, nameof(OnUploadFinished));
        }

        GameObject m_Eye;

        /// The dressing rig with every picture drawn: class 17's slots show a
        /// 2 x 2 unit white square each (a picture of their own in the setup
        /// pose), every other picture is drawn at no size. Held by a data
        /// asset whose skeleton is this rig (the asset's reader is not used:
        /// its text stands in for a document).
        static SkeletonDataAsset DrawnRig()
        {
            CatalogueItems.EnsureLoaded(new CatalogueItems());
            Sinew.SkeletonData data = DressProbe.Rig();
            foreach (string name in Animations)
                data.animations.Add(new Sinew.Animation(name, new List<Sinew.Timeline>(), 0.5f));
            Pix2dSpriteCollectionData white = ProbeSprites.Collection("white");
            Material look = white.material;
            HashSet<string> tinted = new HashSet<string>();
            foreach (SkinSlot slot in CatalogueItems.GetSlots(VornSkinItemClass.Class17))
                tinted.Add(slot.Name);
            Sinew.Skin skin = data.defaultSkin;
            for (int i = 0; i < data.slots.Count; i++)
                if (tinted.Contains(data.slots[i].name))
                {
                    skin.AddAttachment(i, TintPicture, new Sinew.RegionAttachment(TintPicture));
                    data.slots[i].attachmentName = TintPicture;
                }
            for (int i = 0; i < skin.Count; i++)
            {
                Sinew.RegionAttachment region = skin.AttachmentAt(i) as Sinew.RegionAttachment;
                if (region == null)
                    continue;
                float size = skin.KeyAt(i).name == TintPicture ? 2f : 0f;
                region.rendererObject = look;
                region.SetUVs(0f, 1f, 1f, 0f, false);
                region.width = region.height = size;
                region.regionWidth = region.regionHeight = region.regionOriginalWidth = region.regionOriginalHeight = 1f;
                region.UpdateOffset();
            }
            return ProbeSprites.RigAsset(white, RigText, data);
        }

        const string TintPicture = "tint-17", RigText = "RaceRig";
        /// The frames of the medal followers' screenshots, the camera on each in turn.
        public static readonly int[] ShotFrames = { 40, 41 };

        /// The camera over one medal follower a frame, then its screenshot.
        void LateUpdate()
        {
            int shot = Array.IndexOf(ShotFrames, Time.frameCount);
            if (shot < 0)
                return;
            GhostFollower medal = null;
            foreach (GhostFollower f in GhostRace.Followers)
                if (f.PlayerId() == -3 + shot)
                    medal = f;
            if (medal == null)
                return;
            Vector3 at = medal.transform.position;
            m_Eye.transform.position = new Vector3(at.x, at.y, -10f);
            string name = "race-medal-" + medal.PlayerId() + ".png";
            Application.CaptureScreenshot(name);
            m_Log.WriteLine("shot " + name + " " + medal.PlayerId());
        }

        static GhostData MadeUp(int id, float offset, int length)
        {
            Dictionary<float, Snapshot> samples = new Dictionary<float, Snapshot>();
            for (int k = 0; k < length; k++)
                samples.Add(k, new Snapshot
                {
                    time = k, x = offset + k * 0.5f, y = 1f + (k % 7) * 0.25f, angle = k % 90,
                    timeScale = 1f + (k % 3) * 0.5f, animation = Animations[(k / 20) % 3],
                });
            return new GhostData(id, samples);
        }

        static float FromBits(string hex)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(hex, 16)), 0);
        }

        static GhostData Read(string name)
        {
            Dictionary<float, Snapshot> samples = new Dictionary<float, Snapshot>();
            foreach (string line in ProbeFiles.Lines(name))
            {
                string[] w = line.Split(' ');
                float key = FromBits(w[0]);
                samples.Add(key, new Snapshot
                {
                    time = key, x = FromBits(w[1]), y = FromBits(w[2]), angle = FromBits(w[3]),
                    timeScale = FromBits(w[4]), animation = w[5],
                });
            }
            return new GhostData(77, samples);
        }

        public void OnFollowersReady(List<GhostFollower> followers)
        {
            m_ReadyCount = followers.Count;
            foreach (GhostFollower f in followers)
                f.skeleton.state = new Sinew.AnimationState(m_StateData);
        }

        public void OnUploadFinished(bool ok)
        {
            m_Log.WriteLine("upload-finished " + ok + " " + m_Race.statusWidget.activeSelf);
        }

        /// The body's place for a step; the resumed run takes another path.
        void Place(int step)
        {
            float x = m_Phase * 1000.003f + step * 0.37f + 0.005f;
            float y = (step % 17) * 0.123f - 1f;
            m_Body.position = new Vector3(x, y, 0f);
            m_Body.rotation = Quaternion.Euler(0f, 0f, (step * 7.3f + m_Phase * 45f) % 360f);
            m_Rig.timeScale = 1f + (step % 5) * 0.0125f;
            string animation = Animations[((step + m_Phase * 3) / 25) % Animations.Length];
            if (VornAnimator.CurrentAnimationName() != animation)
                m_Rig.state.SetAnimation(0, animation, true);
        }

        static string Bits(float value)
        {
            return ProbeFiles.FloatBits(value);
        }

        string Line(float key, Vector3 position, float angle, float timeScale, string animation)
        {
            return Bits(key) + " " + Bits(position.x) + " " + Bits(position.y) + " " + Bits(angle) + " " +
                   Bits(timeScale) + " " + animation;
        }

        void FixedUpdate()
        {
            if (m_Finished || m_ReadyCount < 0)
                return;
            if (!m_Started)
            {
                m_Started = true;
                m_Log.WriteLine("ready " + m_ReadyCount);
                GameController.RunStarted.Send();
            }
            int step = m_Race.step;
            bool rewound = false;
            if (step == CheckpointAt && !m_CheckpointSent)
            {
                m_CheckpointSent = true;
                Checkpoint.touchedSignal.Send(Vector3.zero);
                m_Log.WriteLine("checkpoint " + step);
            }
            if (step == IgnoredResumeAt && !m_IgnoredSent)
            {
                m_IgnoredSent = true;
                PrizeHandler.ActiveKind = (PrizeKind)0;
                GameController.RunResumed.Send();
                m_Log.WriteLine("resume-ignored " + m_Race.step + " " + m_Recorder.Samples.Count);
            }
            if (step == ResumeAt && !m_ResumeSent)
            {
                m_ResumeSent = true;
                PrizeHandler.ActiveKind = (PrizeKind)4;
                GameController.RunResumed.Send();
                m_Phase = 1;
                rewound = true;
                m_Log.WriteLine("resumed " + m_Race.step + " " + m_Recorder.Samples.Count);
            }
            if (m_Phase == 1 && m_Race.step == StopAt && !m_StopSent)
            {
                m_StopSent = true;
                GameController.PlayerAtRest.Send();
                GameController.PlayerAtRest.Send();
                Timer.timeSignal.Send(12.5f);
                m_Log.WriteLine("stopped " + m_Race.step);
            }
            step = m_Race.step;
            Place(step);
            m_Log.WriteLine("set " + Line(step, m_Body.position, m_Body.rotation.eulerAngles.z, m_Rig.timeScale,
                                          VornAnimator.CurrentAnimationName()));
            if (step > 0 && !rewound)
                foreach (GhostFollower f in GhostRace.Followers)
                    m_Log.WriteLine("follow " + f.PlayerId() + " " +
                                    Line(step - 1, f.transform.position, f.transform.eulerAngles.z, f.skeleton.timeScale,
                                         f.skeleton.AnimationName));
            if (m_StopSent && m_Race.step >= EndAt)
                Finish();
        }

        void Finish()
        {
            m_Finished = true;
            RunResults.NewBest.Send();
            Services.GhostService.UploadResult.Send(false);
            m_Log.WriteLine("final-time " + Bits(m_Race.finalTime) + " " + GhostRace.GetFollowers().Count + " " +
                            GhostRace.PlayerX.ToString("R", CultureInfo.InvariantCulture) + " " + m_Race.recordingStopped);
            m_Race.SubmitGhostAs(-5);
            m_Race.SubmitGhostAs(99);
            int local = StateModel.GetId();
            StateModel.SetId(-7);
            m_Race.SubmitGhostAs(1234);
            m_Log.WriteLine("ids " + local + " " + StateModel.GetId());
            m_Log.Close();
            List<float> keys = new List<float>(m_Recorder.Samples.Keys);
            keys.Sort();
            using (StreamWriter recorded = new StreamWriter(ProbeFiles.PathOf("race-recorded.txt")))
                foreach (float key in keys)
                {
                    Snapshot s = m_Recorder.Samples[key];
                    recorded.WriteLine(Line(s.time, new Vector3(s.x, s.y, 0f), s.angle, s.timeScale, s.animation) +
                                       " " + Bits(key));
                }
            Debug.Log("RaceProbe done");
        }
    }
}
