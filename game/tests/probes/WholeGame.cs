using VeltoEngine;

namespace GameProbes
{
    /// Rides along the whole game on the bootstrap's object: logs
    /// "WholeGame level=NAME frame=N" each time a level has loaded and,
    /// WHOLE_GAME_SHOT frames later (60 when unset; "NAME=N" pairs, comma
    /// separated, give a level a delay of its own), captures the screen as
    /// "whole-K-NAME.png" (K counting the loads from 0) and logs
    /// "WholeGame shot=FILE frame=N" (on the main menu with a player, also
    /// "WholeGame completion=TEXT"). When a run's timer stops, the results
    /// are captured the same way as "whole-K-Results.png" ("Results=N"
    /// gives their delay).
    public class WholeGame : MonoBehaviour
    {
        const string DelaysVariable = "WHOLE_GAME_SHOT";
        const int DefaultDelay = 60;
        /// The main menu's completion text, logged with the menu's screenshot when it shows.
        const string CompletionLabel = "menu-player-label";
        /// The results' rank, logged with their screenshot as "WholeGame rank=TEXT".
        const string RankLabel = "results-rank-label";
        string m_Level = string.Empty;
        int m_Loads;
        int m_ShotFrame = -1;
        string m_Shot;

        const string ResultsShot = "Results";

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
            Hud.Timer.timeSignal.AddListener(gameObject, nameof(OnRunTime));
        }

        public void OnRunTime(float seconds)
        {
            m_Shot = "whole-" + m_Loads + "-" + ResultsShot + ".png";
            m_ShotFrame = Time.frameCount + DelayOf(ResultsShot);
            m_Loads++;
        }

        int DelayOf(string level)
        {
            string pairs = System.Environment.GetEnvironmentVariable(DelaysVariable);
            if (string.IsNullOrEmpty(pairs))
                return DefaultDelay;
            foreach (string pair in pairs.Split(','))
            {
                string[] parts = pair.Split('=');
                int frames;
                if (parts.Length == 2 && parts[0] == level && int.TryParse(parts[1], out frames))
                    return frames;
            }
            return DefaultDelay;
        }

        void Update()
        {
            string level = Application.loadedLevelName;
            if (level != m_Level)
            {
                m_Level = level;
                Debug.Log("WholeGame level=" + level + " frame=" + Time.frameCount);
                m_Shot = "whole-" + m_Loads + "-" + level + ".png";
                m_ShotFrame = Time.frameCount + DelayOf(level);
                m_Loads++;
            }
            if (m_Shot != null && Time.frameCount == m_ShotFrame)
            {
                Application.CaptureScreenshot(m_Shot);
                Debug.Log("WholeGame shot=" + m_Shot + " frame=" + Time.frameCount);
                GameObject completion = GameObject.Find(CompletionLabel);
                if (completion != null && completion.GetComponent<Renderer>().enabled)
                    Debug.Log("WholeGame completion=" + completion.GetComponent<Pix2dTextMesh>().text);
                GameObject rank = GameObject.Find(RankLabel);
                if (rank != null && rank.GetComponent<Renderer>().enabled)
                    Debug.Log("WholeGame rank=" + rank.GetComponent<Pix2dTextMesh>().text);
                m_Shot = null;
            }
        }
    }
}
