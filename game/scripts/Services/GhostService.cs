using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Ghosts;
using Jobs;
using Json;
using Levels;
using Scenes;
using Screens;
using Signals;
using Util;
using VeltoEngine;

namespace Services
{
    /// Uploads a finished run's ghost and downloads the ghosts of the chosen
    /// players for the mountain being played. Compression runs on worker
    /// jobs; everything else in coroutines on hosts that a level load ends.
    ///
    /// LoadFinished comes once per load, when every download is accounted
    /// for (a ghost parsed, or a reply without one): an empty reply no
    /// longer ends the load while the others still run. Uploads wait as
    /// long as downloads, then report false. Limits count unscaled time.
    public class GhostService
    {
        public static List<int> GhostPlayers = new List<int>();
        public static List<GhostData> LoadedGhosts = new List<GhostData>();

        public static readonly Signal LoadStarted = new Signal();
        public static readonly Signal LoadFinished = new Signal();
        public static readonly Signal DownloadFailed = new Signal();
        public static readonly Signal UploadStarted = new Signal();
        public static readonly Signal UploadResult = new Signal(typeof(bool));

        /// Seconds of unscaled time a download or an upload may take.
        public const float RequestLimit = 30f;
        const float kBeforeFallback = 1f;

        // Each load counts its own downloads; one of an older load does not count.
        static int s_Load;
        static int s_Outstanding;

        public GhostService()
        {
            GhostPlayers = new List<int>();
            LoadedGhosts = new List<GhostData>();
        }

        /// Keeps the list itself, not a copy.
        public static void SetGhostPlayers(List<int> players)
        {
            Debug.Log(Literals.GhostPlayersLog + players.Count);
            GhostPlayers = players;
        }

        public static void ClearGhostPlayers()
        {
            GhostPlayers.Clear();
        }

        public static JSONObject SerializeSnapshots(Dictionary<float, Snapshot> samples)
        {
            return GhostFormat.Serialize(samples);
        }

        /// Problems are logged here, on the main thread.
        public static Dictionary<float, Snapshot> ParseSnapshots(string text)
        {
            List<string> problems = new List<string>();
            Dictionary<float, Snapshot> samples = GhostFormat.Parse(text, problems);
            foreach (string problem in problems)
                Debug.LogWarning(problem);
            return samples;
        }

        /// The parser under the name the ghost store calls; usable on a worker,
        /// as problems go into the list instead of the log.
        public static Dictionary<float, Snapshot> ParseGhost(string text, List<string> problems)
        {
            return GhostFormat.Parse(text, problems);
        }

        public static void LoadGhosts()
        {
            LoadedGhosts.Clear();
            s_Load++;
            LoadStarted.Send();
            if (GhostPlayers.Count == 0)
            {
                LoadFinished.Send();
                return;
            }
            s_Outstanding = GhostPlayers.Count;
            foreach (int player in GhostPlayers.ToArray())
                CoroutineHost.Run(Download(s_Load, player, LevelOrder.CurrentWorld, LevelOrder.CurrentMountain));
        }

        static string Number(int value) { return value.ToString(CultureInfo.InvariantCulture); }

        static IEnumerator Download(int load, int player, int world, int mountain)
        {
            Debug.Log(Literals.DownloadLog + Number(world) + " " + Number(mountain) + " " + Number(player));
            string url = GameSettings.Endpoint(Literals.GhostsDownloadRole) + Number(player) + Literals.WorldSeparator +
                         Number(world) + Literals.MountainSeparator + Number(mountain);
            WebWait wait = new WebWait(new WWW(url), RequestLimit, Literals.GhostsDownloadRole);
            while (wait.Step())
                yield return null;
            if (wait.TimedOut || wait.Failed)
            {
                Debug.LogWarning(wait.TimedOut ? Literals.DownloadTimedOut + url : Literals.DownloadFailedLog + wait.Error);
                DownloadFailed.Send();
                float waited = 0f;
                while (WebWait.Pause(ref waited, kBeforeFallback))
                    yield return null;
                SceneLoader.LoadLevel(Names.Levels.Start);
                yield break;
            }
            byte[] reply = wait.request.bytes;
            if (reply == null || reply.Length == 0)
            {
                Debug.Log(Literals.NoGhostLog + Number(player));
                Accounted(load);
                yield break;
            }
            JsonDecompressJob job = new JsonDecompressJob();
            job.input = reply;
            job.Start();
            while (!job.Update())
                yield return null;
            if (job.Failed || job.output == null)
            {
                Debug.LogWarning(Literals.BadGhostLog + Number(player));
                Accounted(load);
                yield break;
            }
            Debug.Log(Literals.GhostParsedLog + Number(mountain));
            if (load == s_Load)
                LoadedGhosts.Add(new GhostData(player, ParseSnapshots(job.output)));
            Accounted(load);
        }

        static void Accounted(int load)
        {
            if (load != s_Load)
                return;
            s_Outstanding--;
            if (s_Outstanding == 0)
                LoadFinished.Send();
        }

        public static void UploadGhost(int player, int world, int mountain, Dictionary<float, Snapshot> samples, float time)
        {
            UploadStarted.Send();
            CoroutineHost.Run(Upload(player, world, mountain, samples, time));
        }

        static IEnumerator Upload(int player, int world, int mountain, Dictionary<float, Snapshot> samples, float time)
        {
            Debug.Log(Literals.UploadLog + Number(player));
            JsonCompressJob job = new JsonCompressJob();
            job.input = SerializeSnapshots(samples);
            job.Start();
            while (!job.Update())
                yield return null;
            if (job.Failed || job.output == null)
            {
                Debug.LogError(Literals.NoGhostBytes);
                UploadResult.Send(false);
                yield break;
            }
            string role = player >= 0 ? Literals.GhostsUploadRole : Literals.GhostsUploadLocalRole;
            string url = GameSettings.Endpoint(role);
            WebFormBuilder form = new WebFormBuilder();
            form.AddField(Literals.IdField, Number(player));
            form.AddBinaryData(Literals.GhostField, job.output, Literals.GhostFileName);
            form.AddField(Literals.WorldField, Number(world));
            form.AddField(Literals.MountainField, Number(mountain));
            form.AddField(Literals.TimeField, time.ToString(CultureInfo.InvariantCulture));
            WebWait wait = new WebWait(new WWW(url, form), RequestLimit, role);
            while (wait.Step())
                yield return null;
            if (wait.TimedOut)
            {
                Debug.LogWarning(Literals.UploadTimedOut);
                UploadResult.Send(false);
            }
            else if (wait.Failed)
            {
                Debug.LogError(Literals.UploadFailedLog + wait.Error);
                UploadResult.Send(false);
            }
            else
            {
                string reply = wait.request.text.Trim();
                bool refused = reply.Contains(Literals.ErrorMarker);
                Debug.Log((refused ? Literals.UploadRefusedLog : Literals.UploadDoneLog) + reply);
                UploadResult.Send(!refused);
            }
        }
    }
}
