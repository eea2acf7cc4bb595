using System;
using System.Collections.Generic;
using Enums;
using Ghosts;
using Jobs;
using VeltoEngine;

namespace Services
{
    /// Turns ghost texts named "<Mountain>_<Medal>" into the medal ghost
    /// table, on a worker. The worker fills a table of its own; the main
    /// thread merges it into Ghosts when the job reports done, since the
    /// medal rules hold Ghosts by reference and read it on the main thread.
    /// A ghost loaded again for one mountain and medal replaces the first.
    public class GhostStore : ThreadedJob
    {
        public static readonly Dictionary<Mountain, Dictionary<Medal, GhostData>> Ghosts =
            new Dictionary<Mountain, Dictionary<Medal, GhostData>>();

        public Dictionary<string, string> ghostTexts = new Dictionary<string, string>();

        Dictionary<Mountain, Dictionary<Medal, GhostData>> loaded;
        readonly List<string> problems = new List<string>();
        bool merged;

        protected override void ThreadFunction()
        {
            loaded = LoadGhosts(ghostTexts, problems);
        }

        /// The table of the texts; names that are no mountain and medal go into problems.
        public static Dictionary<Mountain, Dictionary<Medal, GhostData>> LoadGhosts(Dictionary<string, string> texts,
                                                                                   List<string> problems)
        {
            Dictionary<Mountain, Dictionary<Medal, GhostData>> table = new Dictionary<Mountain, Dictionary<Medal, GhostData>>();
            foreach (KeyValuePair<string, string> entry in texts)
            {
                Mountain mountain;
                Medal medal;
                if (!SplitName(entry.Key, out mountain, out medal))
                {
                    problems.Add(Literals.BadGhostName + entry.Key);
                    continue;
                }
                Dictionary<float, Snapshot> samples = GhostService.ParseGhost(entry.Value, problems);
                Dictionary<Medal, GhostData> medals;
                if (!table.TryGetValue(mountain, out medals))
                    table[mountain] = medals = new Dictionary<Medal, GhostData>();
                medals[medal] = new GhostData(RankKey(medal), samples);
            }
            return table;
        }

        static bool SplitName(string name, out Mountain mountain, out Medal medal)
        {
            mountain = default(Mountain);
            medal = default(Medal);
            string[] parts = name.Split(Literals.GhostNameSeparator);
            return parts.Length == 2 && Enum.TryParse(parts[0], true, out mountain) &&
                   Enum.TryParse(parts[1], true, out medal);
        }

        public static int RankKey(Medal medal)
        {
            switch ((int)medal)
            {
                case 1: return -3;
                case 2: return -2;
                case 3: return -1;
                default: return 0;
            }
        }

        protected override void OnFinished()
        {
            if (!merged)
            {
                merged = true;
                foreach (string problem in problems)
                    Debug.LogWarning(problem);
                foreach (KeyValuePair<Mountain, Dictionary<Medal, GhostData>> mountain in loaded)
                {
                    Dictionary<Medal, GhostData> medals;
                    if (!Ghosts.TryGetValue(mountain.Key, out medals))
                        Ghosts[mountain.Key] = medals = new Dictionary<Medal, GhostData>();
                    foreach (KeyValuePair<Medal, GhostData> ghost in mountain.Value)
                        medals[ghost.Key] = ghost.Value;
                }
            }
            Debug.Log(Literals.GhostsLoaded);
        }
    }
}
