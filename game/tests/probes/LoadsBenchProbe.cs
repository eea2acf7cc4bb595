using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using Scenes;
using VeltoEngine;

namespace GameProbes
{
    /// The scene loader's load against LoadLevelAsync called directly, in
    /// refreshes of the virtual clock and in processor time, three rounds
    /// each on the loader's surviving object: a direct load of one level,
    /// then the loader's load of another, each from its call to the level
    /// shown. The loader's one-second wait is taken off by a wait of the same
    /// length started in the same refresh. Logs "ratio ..." and "game_..."
    /// lines, then "LoadsBench done".
    public class LoadsBenchProbe : MonoBehaviour
    {
        const int Rounds = 3, Settle = 10;
        const string DirectLevel = "Ordinary", LoaderLevel = "Menu";

        readonly List<int> m_DirectFrames = new List<int>(), m_LoaderFrames = new List<int>();
        readonly List<double> m_DirectMs = new List<double>(), m_LoaderMs = new List<double>();
        int m_Shown = -1, m_Signalled = -1;
        int m_WaitEnd = -1;
        double m_WaitEndMs;

        static double Ms()
        {
            return Process.GetCurrentProcess().TotalProcessorTime.TotalMilliseconds;
        }

        void OnLevelWasLoaded(int level) { m_Shown = Time.frameCount; }

        public void OnLoaded(string level) { m_Signalled = Time.frameCount; }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            SceneLoader.LevelLoaded.AddListener(gameObject, nameof(OnLoaded));
            for (int round = 0; round < Rounds; round++)
            {
                for (int i = 0; i < Settle; i++)
                    yield return null;
                m_Shown = -1;
                int call = Time.frameCount;
                double start = Ms();
                Application.LoadLevelAsync(DirectLevel);
                while (m_Shown < 0)
                    yield return null;
                m_DirectFrames.Add(m_Shown - call);
                m_DirectMs.Add(Ms() - start);

                for (int i = 0; i < Settle; i++)
                    yield return null;
                m_Signalled = -1;
                m_WaitEnd = -1;
                SceneLoader.LoadLevel(LoaderLevel);
                StartCoroutine(Wait());
                while (m_WaitEnd < 0)
                    yield return null;
                // The loader's load ends with its LevelLoaded, after its own wait.
                while (m_Signalled < 0)
                    yield return null;
                m_LoaderFrames.Add(m_Signalled - m_WaitEnd);
                m_LoaderMs.Add(Ms() - m_WaitEndMs);
            }
            int direct = Median(m_DirectFrames), loader = Median(m_LoaderFrames);
            Say("game_loads_refreshes: loader " + loader + " after its wait, direct " + direct + " (goal: within 1; " +
                     string.Join(",", Texts(m_LoaderFrames)) + " / " + string.Join(",", Texts(m_DirectFrames)) + ")");
            Say("ratio game_loads_loader_vs_direct_cpu: " + F(MedianMs(m_LoaderMs) / MedianMs(m_DirectMs)) +
                     " (loader " + F(MedianMs(m_LoaderMs)) + " ms after its wait, direct " + F(MedianMs(m_DirectMs)) + " ms)");
            Say("LoadsBench done");
        }

        IEnumerator Wait()
        {
            yield return new WaitForSeconds(1f);
            m_WaitEnd = Time.frameCount;
            m_WaitEndMs = Ms();
        }

        static void Say(string text) { VeltoEngine.Debug.Log(text); }

        static string F(double v) { return v.ToString("F2", CultureInfo.InvariantCulture); }

        static string[] Texts(List<int> values)
        {
            string[] texts = new string[values.Count];
            for (int i = 0; i < values.Count; i++)
                texts[i] = values[i].ToString(CultureInfo.InvariantCulture);
            return texts;
        }

        static int Median(List<int> values)
        {
            List<int> sorted = new List<int>(values);
            sorted.Sort();
            return sorted[sorted.Count / 2];
        }

        static double MedianMs(List<double> values)
        {
            List<double> sorted = new List<double>(values);
            sorted.Sort();
            return sorted[sorted.Count / 2];
        }
    }
}
