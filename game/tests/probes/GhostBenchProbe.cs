using System;
using System.Collections.Generic;
using System.Text;
using System.Diagnostics;
using System.Globalization;
using Catalogue;
using Enums;
using Ghosts;
using Profile;
using Rider;
using Skins;
using VeltoEngine;
using Debug = VeltoEngine.Debug;

namespace GameProbes
{
    /// Timings for the benchmarks, run in the player: the race's step with 5
    /// and 50 followers against a bare loop setting as many positions from
    /// the same samples, a full loadout's ApplyDefaults against the same
    /// slots set directly, 30 figures blinking a step, and the managed bytes
    /// of a recorded sample over a 5,000-step run. Each timing is the median
    /// of many rounds; the lines go to the log as "ratio ..." and "game_...".
    public class GhostBenchProbe : MonoBehaviour
    {
        const int Length = 1000;
        const int Steps = 100;
        const int Rounds = 41;

        GhostRace m_Race;
        readonly Dictionary<int, List<GhostFollower>> m_Followers = new Dictionary<int, List<GhostFollower>>();
        readonly Dictionary<int, List<Transform>> m_Bare = new Dictionary<int, List<Transform>>();
        Dictionary<float, Snapshot> m_Samples;
        VornSkinApplier m_Applier;
        List<VornSkinItem> m_Loadout;
        readonly List<KeyValuePair<string, string>> m_Direct = new List<KeyValuePair<string, string>>();
        readonly List<VornSkinApplier> m_Blinkers = new List<VornSkinApplier>();

        static double Median(Action run)
        {
            run();
            List<double> times = new List<double>();
            for (int i = 0; i < Rounds; i++)
            {
                Stopwatch watch = Stopwatch.StartNew();
                run();
                times.Add(watch.Elapsed.TotalMilliseconds);
            }
            times.Sort();
            return times[Rounds / 2];
        }

        static string F(double value)
        {
            return value.ToString("F3", CultureInfo.InvariantCulture);
        }

        static Sinew.SkeletonData Rig()
        {
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            Sinew.BoneData root = new Sinew.BoneData("root", null);
            data.bones.Add(root);
            Sinew.Skin skin = new Sinew.Skin("default");
            Dictionary<string, int> index = new Dictionary<string, int>();
            HashSet<string> pictures = new HashSet<string>();
            foreach (KeyValuePair<VornSkinItemClass, List<SkinSlot>> slots in CatalogueItems.Slots)
                foreach (SkinSlot slot in slots.Value)
                {
                    int at;
                    if (!index.TryGetValue(slot.Name, out at))
                    {
                        data.slots.Add(new Sinew.SlotData(slot.Name, root));
                        at = data.slots.Count - 1;
                        index.Add(slot.Name, at);
                    }
                    foreach (VornSkinItem item in slot.Attachments.Keys)
                    {
                        string picture = slot.GetAttachment(item);
                        if (picture != null && pictures.Add(slot.Name + "/" + picture))
                            skin.AddAttachment(at, picture, new Sinew.RegionAttachment(picture));
                    }
                }
            skin.AddAttachment(index[VornSkinApplier.BlinkSlotNameA], VornSkinApplier.BlinkClosedA,
                               new Sinew.RegionAttachment(VornSkinApplier.BlinkClosedA));
            skin.AddAttachment(index[VornSkinApplier.BlinkSlotNameB], VornSkinApplier.BlinkClosedB,
                               new Sinew.RegionAttachment(VornSkinApplier.BlinkClosedB));
            data.skins.Add(skin);
            data.defaultSkin = skin;
            data.animations.Add(new Sinew.Animation(VornAnimator.activeLoopName, new List<Sinew.Timeline>(), 1f));
            return data;
        }

        void Start()
        {
            CatalogueItems.EnsureLoaded(new CatalogueItems());
            foreach (KeyValuePair<VornSkinItemClass, List<SkinSlot>> slots in CatalogueItems.Slots)
                if (slots.Value[0].Attachments.Count > 0)
                    foreach (VornSkinItem item in slots.Value[0].Attachments.Keys)
                        CatalogueItems.AddProduct(new Product(slots.Key, item, "key", 1));
            m_Samples = new Dictionary<float, Snapshot>();
            for (int k = 0; k < Length; k++)
                m_Samples.Add(k, new Snapshot { time = k, x = k * 0.5f, y = 1f, angle = k % 90, timeScale = 1f,
                                                animation = VornAnimator.activeLoopName });
            GhostData ghost = new GhostData(5, m_Samples);
            m_Race = new GameObject("Race").AddComponent<GhostRace>();
            m_Race.enabled = false;
            m_Race.recording = true;
            m_Race.recordingStopped = true;
            m_Race.subject = new GameObject("Subject").transform;
            foreach (int n in new[] { 5, 50 })
            {
                List<GhostFollower> followers = new List<GhostFollower>();
                List<Transform> bare = new List<Transform>();
                for (int i = 0; i < n; i++)
                {
                    GhostFollower f = new GameObject("Follower").AddComponent<GhostFollower>();
                    f.Init(ghost);
                    followers.Add(f);
                    bare.Add(new GameObject("Bare").transform);
                }
                m_Followers[n] = followers;
                m_Bare[n] = bare;
            }
            Sinew.SkeletonData data = Rig();
            GameObject figure = new GameObject("Figure");
            SkeletonAnimation skeleton = figure.AddComponent<SkeletonAnimation>();
            skeleton.skeleton = new Sinew.Skeleton(data);
            m_Applier = figure.AddComponent<VornSkinApplier>();
            m_Applier.enabled = false;
            m_Loadout = CatalogueItems.FirstItems();
            foreach (VornSkinItem item in m_Loadout)
            {
                VornSkinItemClass itemClass = CatalogueItems.GetItemClass(item);
                if (CatalogueItems.Slots.ContainsKey(itemClass))
                    foreach (SkinSlot slot in CatalogueItems.GetSlots(itemClass))
                        if (slot.Attachments.ContainsKey(item))
                            m_Direct.Add(new KeyValuePair<string, string>(slot.Name, slot.GetAttachment(item)));
            }
            for (int i = 0; i < 30; i++)
            {
                GameObject blinker = new GameObject("Blinker");
                SkeletonAnimation rig = blinker.AddComponent<SkeletonAnimation>();
                rig.skeleton = new Sinew.Skeleton(data);
                VornSkinApplier applier = blinker.AddComponent<VornSkinApplier>();
                applier.enabled = false;
                applier.blinkSlotA = rig.skeleton.FindSlot(VornSkinApplier.BlinkSlotNameA);
                applier.blinkSlotB = rig.skeleton.FindSlot(VornSkinApplier.BlinkSlotNameB);
                m_Blinkers.Add(applier);
            }

            double race5 = Median(() => RaceSteps(5)), bare5 = Median(() => BareSteps(5));
            double race50 = Median(() => RaceSteps(50)), bare50 = Median(() => BareSteps(50));
            double apply = Median(ApplyDefaults), direct = Median(DirectAttachments);
            double blink = Median(BlinkStep);
            PrepareAchievements();
            PrepareBoard();
            double list = Median(ShowBoard), bareRows = Median(InstantiateRows);
            double heard = Median(StatsToAchievements), bareHeard = Median(StatsToBare);
            Debug.Log("ratio game_race_5_followers_vs_bare: " + F(race5 / bare5) + " (goal 2)");
            Debug.Log("ratio game_race_50_followers_vs_bare: " + F(race50 / bare50) + " (goal 2)");
            Debug.Log("game_race_ms_per_follower_step: " + (race50 / Steps / 50).ToString("F5", CultureInfo.InvariantCulture) +
                      " (goal 0.05)");
            Debug.Log("ratio game_apply_defaults_vs_direct: " + F(apply / direct) + " (goal 1.3, " + m_Direct.Count +
                      " slots)");
            Debug.Log("game_blink_30_figures_ms_per_step: " + F(blink) + " (goal 0.2)");
            Debug.Log("game_recording_bytes_per_sample: " + RecordingBytes() + " (goal 100)");
            Debug.Log("ratio game_achievement_listeners_vs_bare_delivery: " + F(heard / bareHeard) + " (goal 1.2)");
            Debug.Log("ratio game_leaderboard_show_100_rows_vs_instantiate: " + F(list / bareRows) + " (goal 1.3)");
            Debug.Log("GhostBench done");
        }

        const int BoardRows = 100;
        Screens.LeaderboardController m_Board;
        Json.JSONObject m_BoardAnswer;
        readonly List<GameObject> m_BareRows = new List<GameObject>();

        static Pix2dTextMesh Text(Transform parent, string name)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            return go.AddComponent<Pix2dTextMesh>();
        }

        /// A row prefab as a screen's (texts, a background, a box and a
        /// press area), a hundred listed players the roster already holds,
        /// and a controller over them.
        void PrepareBoard()
        {
            GameObject row = new GameObject("RowPrefab");
            Screens.LeaderboardItemView view = row.AddComponent<Screens.LeaderboardItemView>();
            GameObject press = new GameObject("Press");
            press.transform.parent = row.transform;
            view.pressButton = press.AddComponent<Screens.MenuButton>();
            view.nameText = Text(row.transform, "Name");
            view.timeText = Text(row.transform, "Time");
            view.rankText = Text(row.transform, "Rank");
            GameObject box = new GameObject("Box");
            box.transform.parent = row.transform;
            view.selectBox = box.AddComponent<Screens.ToggleButton>();
            row.SetActive(false);
            if (!StateModel.HasCurrent)
                new StateModel(new PlayerObj(1, "Bench", "Board", 1, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                             Color.white, Color.white, Color.white, Color.white));
            StringBuilder text = new StringBuilder("{\"above\":[],\"below\":[");
            for (int i = 0; i < BoardRows; i++)
            {
                int id = 1000 + i;
                Services.PlayerRoster.Players[id] = new PlayerObj(id, "Rider", "Bench", 1, new List<VornSkinItem>(),
                                                                  new List<VornSkinItem>(), Color.white, Color.white,
                                                                  Color.white, Color.white);
                text.Append(i == 0 ? "" : ",").Append("{\"time\":").Append(20 + i).Append(",\"id\":").Append(id).Append("}");
            }
            text.Append("]}");
            m_BoardAnswer = Json.JSONObject.Create(text.ToString());
            GameObject holder = new GameObject("Board");
            holder.SetActive(false);
            m_Board = holder.AddComponent<Screens.LeaderboardController>();
            m_Board.rowPrefab = view;
            m_Board.listRoot = new GameObject("ListRoot");
            m_Board.playerRank = 0;
        }

        /// The list shown afresh: the last list's rows go, a hundred come.
        void ShowBoard() { m_Board.ShowList(m_BoardAnswer); }

        /// The bare cost: the previous hundred destroyed, a hundred clones of the prefab.
        void InstantiateRows()
        {
            foreach (GameObject old in m_BareRows)
                Destroy(old);
            m_BareRows.Clear();
            for (int i = 0; i < BoardRows; i++)
            {
                Screens.LeaderboardItemView clone = (Screens.LeaderboardItemView)Instantiate(m_Board.rowPrefab);
                clone.gameObject.SetActive(true);
                m_BareRows.Add(clone.gameObject);
            }
        }

        const int Deliveries = 2000;
        static readonly Signals.Signal s_BareStats = new Signals.Signal(typeof(Hud.CoinCounter.Stats));
        object m_Stats;

        /// The achievement service on its services object, heard through the
        /// coin statistics (equal counts, so the rule reaches its flag), and
        /// a bare receiver of the same signal type on a signal of its own.
        void PrepareAchievements()
        {
            new GameObject("Services").AddComponent<Services.AchievementService>();
            GameObject bare = new GameObject("Bare");
            bare.AddComponent<BareStatsReceiver>();
            s_BareStats.AddListener(bare, nameof(BareStatsReceiver.OnCoinStats));
            m_Stats = new Hud.CoinCounter.Stats(7, 7);
        }

        void StatsToAchievements()
        {
            for (int i = 0; i < Deliveries; i++)
                Hud.CoinCounter.StatsSignal.Send(m_Stats);
        }

        void StatsToBare()
        {
            for (int i = 0; i < Deliveries; i++)
                s_BareStats.Send(m_Stats);
        }

        void RaceSteps(int n)
        {
            GhostRace.Followers.Clear();
            GhostRace.Followers.AddRange(m_Followers[n]);
            m_Race.step = 0;
            for (int i = 0; i < Steps; i++)
                m_Race.Step();
        }

        void BareSteps(int n)
        {
            List<Transform> bare = m_Bare[n];
            for (int step = 0; step < Steps; step++)
            {
                Snapshot s;
                if (!m_Samples.TryGetValue(step, out s))
                    continue;
                for (int i = 0; i < bare.Count; i++)
                {
                    bare[i].position = new Vector3(s.x, s.y, 0f);
                    bare[i].eulerAngles = new Vector3(0f, 0f, s.angle);
                }
            }
        }

        void ApplyDefaults()
        {
            m_Applier.ApplyDefaults(m_Loadout, Color.white, Color.white, Color.white, Color.white, 0);
        }

        void DirectAttachments()
        {
            Sinew.Skeleton skeleton = m_Applier.skeletonComponent.skeleton;
            for (int i = 0; i < m_Direct.Count; i++)
                skeleton.SetAttachment(m_Direct[i].Key, m_Direct[i].Value);
            foreach (VornSkinItemClass c in new[] { VornSkinItemClass.Class08, VornSkinItemClass.Class10,
                                                    VornSkinItemClass.Class17, VornSkinItemClass.Class18 })
                m_Applier.SetClassColour(c, Color.white);
        }

        void BlinkStep()
        {
            for (int i = 0; i < m_Blinkers.Count; i++)
                m_Blinkers[i].SendMessage("FixedUpdate");
        }

        static string RecordingBytes()
        {
            GameObject rider = new GameObject("Rider");
            SkeletonAnimation animation = rider.AddComponent<SkeletonAnimation>();
            animation.state = new Sinew.AnimationState(new Sinew.AnimationStateData(Rig()));
            animation.state.SetAnimation(0, VornAnimator.activeLoopName, true);
            VornAnimator animator = rider.AddComponent<VornAnimator>();
            GhostRecorder recorder = rider.AddComponent<GhostRecorder>();
            Transform subject = new GameObject("Body").transform;
            long before = GC.GetTotalMemory(true);
            for (int step = 0; step < 5000; step++)
            {
                subject.position = new Vector3(step * 0.37f, 1f, 0f);
                recorder.Sample(step, subject, animator);
            }
            long after = GC.GetTotalMemory(true);
            return ((after - before) / 5000.0).ToString("F1", CultureInfo.InvariantCulture);
        }
    }

    /// The bare receiver of coin statistics: a delivery without a rule.
    public class BareStatsReceiver : MonoBehaviour
    {
        public static int Count;

        public void OnCoinStats(Hud.CoinCounter.Stats stats) { Count++; }
    }
}
