using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using Enums;
using Ghosts;
using Misc;
using VeltoEngine;
using Worlds;

namespace GameProbes
{
    /// The world model and medal rules, the flag-bearers' outfits, the
    /// recorder's rounding and trimming, and the object pool. Inputs come
    /// from world-inputs.txt ("medal MOUNTAIN BITS" and "round BITS" lines,
    /// float32 bits in hex); answers go to world-results.txt, "name value" a
    /// line, and the outfits to flagbearers.txt.
    public class WorldProbe : MonoBehaviour
    {
        StreamWriter m_Results;

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
        }

        static float FromBits(string hex)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(hex, 16)), 0);
        }

        IEnumerator Start()
        {
            m_Results = new StreamWriter(ProbeFiles.PathOf("world-results.txt"));
            Array mountains = Enum.GetValues(typeof(Mountain));
            List<string> before = new List<string>();
            foreach (Mountain m in mountains)
                for (int medal = 1; medal <= 3; medal++)
                    before.Add(MedalRules.GetThreshold(m, (Medal)medal).ToString());
            Put("threshold-before", string.Join(",", before.ToArray()));
            new MedalRules();
            foreach (Mountain m in mountains)
            {
                List<string> bits = new List<string>();
                for (int medal = 1; medal <= 3; medal++)
                    bits.Add(ProbeFiles.FloatBits(MedalRules.GetThreshold(m, (Medal)medal)));
                Put("threshold-" + (int)m, string.Join(",", bits.ToArray()));
            }
            foreach (string line in ProbeFiles.Lines("world-inputs.txt"))
            {
                string[] words = line.Split(' ');
                if (words[0] == "medal")
                    Put("medal-" + words[1] + "-" + words[2],
                        MedalRules.MedalForTime((Mountain)int.Parse(words[1]), FromBits(words[2])));
                else if (words[0] == "round")
                    Put("round-" + words[1], ProbeFiles.FloatBits(GhostRecorder.RoundTo2(FromBits(words[1]))));
            }
            Model(mountains);
            Flagbearers();
            Trim();
            Put("ghost-name", MedalRules.GhostTextName(Mountain.Mountain23, Medal.Silver));
            Put("missing-text", MedalRules.LoadText("no-such-ghost") == null);
            Put("has-ghost", MedalRules.HasGhost(Mountain.Mountain11) + "," +
                             (MedalRules.FindGhost(Mountain.Mountain11, Medal.Gold) == null));
            DressProbe.Run(Put);
            yield return StartCoroutine(OtherScene());
            yield return StartCoroutine(Pool());
            m_Results.Close();
            Debug.Log("WorldProbe done");
        }

        void Model(Array mountains)
        {
            List<string> worlds = new List<string>();
            List<string> times = new List<string>();
            foreach (Mountain m in mountains)
            {
                worlds.Add((int)m + ":" + (int)GameModel.WorldOf(m));
                for (int medal = 1; medal <= 3; medal++)
                    times.Add(GameModel.GetMedalTime((Medal)medal, m).ToString(System.Globalization.CultureInfo.InvariantCulture));
            }
            Put("world-of", string.Join(",", worlds.ToArray()));
            Put("medal-times", string.Join(",", times.ToArray()));
            Put("valid", (int)GameModel.ValidMountain(16) + "," + (int)GameModel.ValidMountain(44) + "," +
                         (int)GameModel.ValidWorld(4) + "," + (int)GameModel.ValidWorld(3) + "," +
                         (int)GameModel.ValidWorld(-1));
            List<string> names = new List<string>();
            foreach (KeyValuePair<World, GameModel.WorldObject> world in GameModel.Worlds)
            {
                List<string> inner = new List<string>();
                foreach (KeyValuePair<Mountain, GameModel.MountainObject> record in world.Value.Mountains)
                    inner.Add(record.Value.GetName());
                names.Add(world.Value.GetName() + ":" + string.Join("+", inner.ToArray()));
            }
            Put("worlds", string.Join(",", names.ToArray()));
        }

        void Flagbearers()
        {
            using (StreamWriter dump = new StreamWriter(ProbeFiles.PathOf("flagbearers.txt")))
            {
                foreach (KeyValuePair<World, Dictionary<Medal, FlagbearerSkin>> world in MedalRules.Flagbearers)
                    foreach (KeyValuePair<Medal, FlagbearerSkin> medal in world.Value)
                    {
                        string head = (int)world.Key + "\t" + (int)medal.Key + "\t";
                        foreach (KeyValuePair<string, string> slot in medal.Value.Attachments)
                            dump.WriteLine(head + "slot\t" + slot.Key + "\t" + (slot.Value ?? "null"));
                        foreach (KeyValuePair<VornSkinItemClass, Color> colour in medal.Value.Colours)
                            dump.WriteLine(head + "colour\t" + (int)colour.Key + "\t" +
                                           ProbeFiles.FloatBits(colour.Value.r) + "," + ProbeFiles.FloatBits(colour.Value.g) +
                                           "," + ProbeFiles.FloatBits(colour.Value.b) + "," +
                                           ProbeFiles.FloatBits(colour.Value.a));
                    }
            }
            Put("skin-for", (MedalRules.FlagbearerSkinFor(-1, World.Desert) == MedalRules.Flagbearers[World.Desert][Medal.Gold]) +
                            "," + (MedalRules.FlagbearerSkinFor(-2, World.Desert) == MedalRules.Flagbearers[World.Desert][Medal.Silver]) +
                            "," + (MedalRules.FlagbearerSkinFor(5, World.Desert) == MedalRules.Flagbearers[World.Desert][Medal.Bronze]) +
                            "," + (MedalRules.FlagbearerSkinFor(-3, World.Valley) == MedalRules.Flagbearers[World.Valley][Medal.Bronze]));
        }

        void Trim()
        {
            GhostRecorder recorder = new GameObject("Recorder").AddComponent<GhostRecorder>();
            for (int i = 0; i < 500; i++)
                recorder.Samples.Add(i, new Snapshot { time = i });
            recorder.Trim(500, 320);
            recorder.Trim(900, 700);
            float highest = -1f;
            foreach (float key in recorder.Samples.Keys)
                highest = Mathf.Max(highest, key);
            Put("trim", recorder.Samples.Count + "," + highest);
            Snapshot fresh = new Snapshot();
            Put("snapshot-default", fresh.animation + "," + fresh.time + "," + fresh.timeScale);
        }

        /// The race outside the race scene shows no follower at all.
        IEnumerator OtherScene()
        {
            Services.GhostService.LoadedGhosts.Add(new GhostData(5, new Dictionary<float, Snapshot>()));
            GameObject template = new GameObject("FollowerTemplate");
            GhostRace race = new GameObject("Race").AddComponent<GhostRace>();
            race.followerPrefab = template.AddComponent<GhostFollower>();
            race.recorder = race.gameObject.AddComponent<GhostRecorder>();
            yield return null;
            yield return null;
            Put("other-scene", GhostRace.Followers.Count + "," + ObjectPool.CountPooled(race.followerPrefab));
            Services.GhostService.LoadedGhosts.Clear();
        }

        IEnumerator Pool()
        {
            GameObject template = new GameObject("Template");
            GhostRecorder prefab = template.AddComponent<GhostRecorder>();
            Put("pool-count-none", ObjectPool.CountPooled(prefab));
            ObjectPool.CreatePool(prefab);
            GhostRecorder first = ObjectPool.Spawn(prefab, new Vector3(1f, 2f, 3f));
            ObjectPool.Recycle(first);
            ObjectPool.CreatePool(prefab);
            Put("pool-kept", ObjectPool.CountPooled(prefab) + "," + first.gameObject.activeSelf + "," +
                             (first.transform.parent == ObjectPool.Instance.transform));
            GhostRecorder again = ObjectPool.Spawn(prefab, new Vector3(4f, 5f, 6f), Quaternion.Euler(0f, 0f, 90f));
            Put("pool-reused", (again == first) + "," + again.gameObject.activeSelf + "," +
                               again.transform.position + "," + (again.transform.parent == null) + "," +
                               ObjectPool.CountPooled(prefab));
            GhostRecorder second = ObjectPool.Spawn(prefab);
            GhostRecorder twice = ObjectPool.Spawn(prefab);
            ObjectPool.Recycle(again);
            ObjectPool.Recycle(second);
            Destroy(again.gameObject);
            Destroy(second.gameObject);
            GhostRecorder loose = ObjectPool.Spawn(new GameObject("Loose").AddComponent<GhostRecorder>());
            ObjectPool.Recycle(loose);
            yield return null;
            int before = ObjectPool.CountPooled(prefab);
            GhostRecorder fresh = ObjectPool.Spawn(prefab);
            Put("pool-destroyed", before + "," + (fresh != null && fresh != again && fresh != second) + "," +
                                  ObjectPool.CountPooled(prefab) + "," + (loose == null));
            ObjectPool.Recycle(twice);
            ObjectPool.Recycle(twice);
            yield return null;
            Put("pool-twice", (twice == null) + "," + ObjectPool.CountPooled(prefab));
        }
    }
}
