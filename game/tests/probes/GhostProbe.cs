using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using Enums;
using Ghosts;
using Jobs;
using Json;
using Levels;
using Scenes;
using Services;
using Util;
using VeltoEngine;

namespace GameProbes
{
    /// The ghost format, the worker jobs, the ghost store and the ghost
    /// service against the game's server. Logs "Ghost WHAT frame=N ..."
    /// lines; samples are written as float32 bits so the checker compares
    /// them exactly.
    public class GhostProbe : MonoBehaviour
    {
        static readonly int[] s_Uploaders = { 42, 43, -5 };
        bool m_Heard;
        bool m_Result;
        int m_Finished;

        void Awake()
        {
            Application.targetFrameRate = 60;
        }

        IEnumerator Start()
        {
            new GhostService();
            LevelOrder.SetCurrent(11);
            GhostService.UploadResult.AddListener(gameObject, "HeardUpload");
            GhostService.LoadFinished.AddListener(gameObject, "HeardLoadFinished");
            GhostService.LoadStarted.AddListener(gameObject, "HeardLoadStarted");
            GhostService.DownloadFailed.AddListener(gameObject, "HeardDownloadFailed");
            SceneLoader.LevelLoaded.AddListener(gameObject, "HeardLevelLoaded");
            Format();
            yield return StartCoroutine(Jobs());
            yield return StartCoroutine(Store());
            yield return StartCoroutine(Service());
            Log("done", "");
        }

        void Log(string what, string extra)
        {
            Debug.Log("Ghost " + what + " frame=" + Time.frameCount + " " + extra);
        }

        static string Bits(float value)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString("x8", CultureInfo.InvariantCulture);
        }

        static string Samples(Dictionary<float, Snapshot> samples)
        {
            StringBuilder text = new StringBuilder();
            foreach (KeyValuePair<float, Snapshot> entry in samples)
            {
                Snapshot s = entry.Value;
                text.Append(Bits(entry.Key)).Append(':').Append(Bits(s.time)).Append(',').Append(Bits(s.x)).Append(',')
                    .Append(Bits(s.y)).Append(',').Append(Bits(s.angle)).Append(',').Append(Bits(s.timeScale)).Append(',')
                    .Append(Uri.EscapeDataString(s.animation)).Append(';');
            }
            return text.ToString();
        }

        static Snapshot Sample(float step, float x, float y, float angle, string animation, float value)
        {
            return new Snapshot { time = step, x = x, y = y, angle = angle, animation = animation, timeScale = value };
        }

        /// A run of count samples whose fields change at different rates.
        public static Dictionary<float, Snapshot> Run(int seed, int count)
        {
            Dictionary<float, Snapshot> samples = new Dictionary<float, Snapshot>();
            for (int i = 0; i < count; i++)
                samples[i] = Sample(i, (float)Math.Round(seed + i * 0.37, 2), (float)Math.Round(Math.Sin(i * 0.1) * 5, 2),
                                    (i / 7) * 15f, i % 40 < 20 ? "ride" : "air \"x\"", i % 3 == 0 ? 1f : 0.5f);
            return samples;
        }

        void Format()
        {
            Dictionary<float, Snapshot> same = new Dictionary<float, Snapshot>();
            same[0f] = Sample(0f, GhostFormat.NoValue, 2f, 3f, "ride", 1f);
            same[1f] = Sample(1f, GhostFormat.NoValue, 2f, 3f, "ride", 1f);
            same[2f] = Sample(2f, float.NaN, 2f, 3f, "air", 1f);
            Log("format-serialize", "text=" + GhostService.SerializeSnapshots(same).Print(false));
            Log("format-roundtrip", "samples=" + Samples(GhostService.ParseSnapshots(GhostService.SerializeSnapshots(same).Print(false))));
            string[] texts =
            {
                "[{\"s\":0,\"y\":1},{\"s\":1,\"x\":4}]",
                "[{\"s\":0,\"x\":1},{\"s\":0,\"x\":2},{\"s\":1}]",
                "[{\"s\":0,\"x\":1},{\"x\":5},{\"s\":2}]",
                "<html>no</html>",
            };
            for (int i = 0; i < texts.Length; i++)
                Log("format-parse", "case=" + i + " samples=" + Samples(GhostService.ParseSnapshots(texts[i])));
        }

        IEnumerator Jobs()
        {
            int same = 0;
            for (int i = 0; i < 20; i++)
            {
                JSONObject tree = GhostService.SerializeSnapshots(Run(i, 50 + i * 10));
                JsonCompressJob compress = new JsonCompressJob { input = tree };
                compress.Start();
                while (!compress.Update())
                    yield return null;
                JsonDecompressJob decompress = new JsonDecompressJob { input = compress.output };
                decompress.Start();
                while (!decompress.Update())
                    yield return null;
                string printed = tree.Print(false);
                bool bytesSame = Convert.ToBase64String(compress.output) == Convert.ToBase64String(Helpers.CompressString(printed));
                if (bytesSame && decompress.output == printed &&
                    Samples(GhostService.ParseSnapshots(decompress.output)) == Samples(GhostService.ParseSnapshots(printed)))
                    same++;
            }
            Log("jobs", "same=" + same);
            JsonCompressJob broken = new JsonCompressJob();
            broken.Start();
            while (!broken.Update())
                yield return null;
            Log("thrown", "failed=" + broken.Failed + " error=" + (broken.Error == null ? "none" : broken.Error.GetType().Name));
            broken.Update();
        }

        IEnumerator Store()
        {
            Dictionary<string, string> texts = new Dictionary<string, string>();
            texts["mountain11_bronze"] = GhostService.SerializeSnapshots(Run(1, 10)).Print(false);
            texts["MOUNTAIN12_SILVER"] = GhostService.SerializeSnapshots(Run(2, 10)).Print(false);
            texts["Mountain13_Gold"] = GhostService.SerializeSnapshots(Run(3, 10)).Print(false);
            texts["Mountain13_7"] = GhostService.SerializeSnapshots(Run(4, 10)).Print(false);
            texts["Mountain99_Gold"] = "[]";
            texts["nounderscore"] = "[]";
            texts["Mountain14_Gold_2"] = "[]";
            texts["Mountain14_Gold"] = GhostService.SerializeSnapshots(Run(5, 10000)).Print(false);
            Dictionary<Mountain, Dictionary<Medal, GhostData>> held = GhostStore.Ghosts;
            GhostStore store = new GhostStore { ghostTexts = texts };
            int startFrame = Time.frameCount;
            store.Start();
            int polls = 0;
            while (!store.Update())
            {
                polls++;
                yield return null;
            }
            Log("store", "polls=" + polls + " frames=" + (Time.frameCount - startFrame) + " sameTable=" + ReferenceEquals(held, GhostStore.Ghosts));
            foreach (KeyValuePair<Mountain, Dictionary<Medal, GhostData>> mountain in GhostStore.Ghosts)
                foreach (KeyValuePair<Medal, GhostData> medal in mountain.Value)
                    Log("stored", "mountain=" + (int)mountain.Key + " medal=" + (int)medal.Key + " key=" + medal.Value.PlayerId +
                        " count=" + medal.Value.Samples.Count);
            // Loaded again: the second replaces the first.
            GhostStore again = new GhostStore();
            again.ghostTexts["Mountain11_Bronze"] = GhostService.SerializeSnapshots(Run(9, 3)).Print(false);
            again.Start();
            while (!again.Update())
                yield return null;
            Log("replaced", "count=" + GhostStore.Ghosts[Mountain.Mountain11][Medal.Bronze].Samples.Count);
        }

        IEnumerator WaitUpload()
        {
            m_Heard = false;
            while (!m_Heard)
                yield return null;
        }

        IEnumerator Service()
        {
            foreach (int player in s_Uploaders)
            {
                Dictionary<float, Snapshot> run = Run(player, 300);
                Log("uploading", "player=" + player + " samples=" + Samples(run));
                GhostService.UploadGhost(player, 0, 11, run, 61.25f);
                yield return StartCoroutine(WaitUpload());
                Log("uploaded", "player=" + player + " result=" + m_Result);
            }
            GhostService.UploadGhost(3, 0, 11, Run(3, 5), 1f);
            yield return StartCoroutine(WaitUpload());
            Log("uploaded", "player=3 result=" + m_Result);
            Time.timeScale = 0f;
            float unscaled = 0f;
            GhostService.UploadGhost(2, 0, 11, Run(2, 5), 1f);
            m_Heard = false;
            while (!m_Heard)
            {
                unscaled += Time.unscaledDeltaTime;
                yield return null;
            }
            Time.timeScale = 1f;
            Log("uploaded", "player=2 result=" + m_Result + " unscaled=" + unscaled.ToString("R", CultureInfo.InvariantCulture));

            GhostService.SetGhostPlayers(new List<int> { 42, 9, 43, 10, -5 });
            m_Finished = 0;
            GhostService.LoadGhosts();
            for (int i = 0; i < 120; i++)
                yield return null;
            Log("loaded", "finished=" + m_Finished + " ghosts=" + GhostService.LoadedGhosts.Count);
            foreach (GhostData ghost in GhostService.LoadedGhosts)
                Log("ghost", "player=" + ghost.PlayerId + " samples=" + Samples(ghost.Samples));

            GhostService.SetGhostPlayers(new List<int> { 42, 2 });
            GhostService.LoadGhosts();
            for (int i = 0; i < 60 * 33; i++)
                yield return null;
        }

        void HeardUpload(bool ok) { m_Heard = true; m_Result = ok; }
        void HeardLoadFinished() { m_Finished++; Log("LoadFinished", "ghosts=" + GhostService.LoadedGhosts.Count); }
        void HeardLoadStarted() { Log("LoadStarted", ""); }
        void HeardDownloadFailed() { Log("DownloadFailed", "unscaled=" + Time.unscaledTime.ToString("R", CultureInfo.InvariantCulture)); }
        void HeardLevelLoaded(string level) { Log("LevelLoaded", "level=" + level); }
    }
}
