using VeltoEngine;

namespace GameProbes
{
    /// Rides along the whole game on the bootstrap's object: logs
    /// "WholeGame level=NAME frame=N" each time a level has loaded and,
    /// WHOLE_GAME_SHOT frames later (60 when unset; "NAME=N" pairs, comma
    /// separated, give a level a delay of its own), captures the screen as
    /// "whole-K-NAME.png" (K counting the loads from 0) and logs
    /// "WholeGame shot=FILE frame=N" (on the main menu with a player, also
    /// "WholeGame completion=TEXT"; on the shop "WholeGame coins=TEXT", on
    /// the leaderboard "WholeGame rows=N"; on the results, for each medal
    /// icon, "WholeGame medal=NAME MEDAL shown|hidden"; on the world carousel
    /// "WholeGame world=INDEX WORLD name=TEXT second=TEXT"). When a run's timer stops, the results
    /// are captured the same way as "whole-K-Results.png" ("Results=N"
    /// gives their delay). WHOLE_GAME_TOUR ("K:NAME,NAME...") goes on from
    /// the screenshot of load K: it loads each named level in turn through
    /// the scene loader, each after the last one's screenshot.
    /// WHOLE_GAME_RIVALS ("ID,ID...") are the players whose ghosts race
    /// along, chosen as the mountain selection loads (as the leaderboard's
    /// tick boxes choose them).
    public class WholeGame : MonoBehaviour
    {
        const string DelaysVariable = "WHOLE_GAME_SHOT";
        const string TourVariable = "WHOLE_GAME_TOUR";
        const int DefaultDelay = 60;
        /// The main menu's completion text, logged with the menu's screenshot when it shows.
        const string CompletionLabel = "menu-player-label";
        /// The results' rank, logged with their screenshot as "WholeGame rank=TEXT".
        const string RankLabel = "results-rank-label";
        /// The shop's coins, logged with its screenshot as "WholeGame coins=TEXT".
        const string CoinsLabel = "shop-coins-label";
        /// The leaderboard's list: the rows it builds are this panel's children.
        const string LeaderboardRows = "leaderboard-rows";
        /// The results' medal icons.
        static readonly string[] MedalIcons = { "results-run-medal", "results-best-medal" };
        /// The world carousel's screen object.
        const string Carousel = "carousel-screen";
        const string RivalsVariable = "WHOLE_GAME_RIVALS";
        const string RivalsLevel = "Mountains";
        string m_Level = string.Empty;
        int m_Loads;
        int m_ShotFrame = -1;
        string m_Shot;
        int m_ShotLoad = -1;
        int m_TourFrom = -1;
        string[] m_Tour = new string[0];
        int m_Toured;

        const string ResultsShot = "Results";

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
            string tour = System.Environment.GetEnvironmentVariable(TourVariable);
            if (!string.IsNullOrEmpty(tour))
            {
                string[] parts = tour.Split(':');
                if (parts.Length != 2 || !int.TryParse(parts[0], out m_TourFrom))
                    Debug.LogError("WholeGame: " + TourVariable + " is not K:NAME,...: " + tour);
                else
                    m_Tour = parts[1].Split(',');
            }
            Hud.Timer.timeSignal.AddListener(gameObject, nameof(OnRunTime));
        }

        public void OnRunTime(float seconds)
        {
            m_Shot = "whole-" + m_Loads + "-" + ResultsShot + ".png";
            m_ShotFrame = Time.frameCount + DelayOf(ResultsShot);
            m_ShotLoad = m_Loads;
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

        void ChooseRivals()
        {
            string ids = System.Environment.GetEnvironmentVariable(RivalsVariable);
            if (string.IsNullOrEmpty(ids))
                return;
            System.Collections.Generic.List<int> rivals = new System.Collections.Generic.List<int>();
            foreach (string id in ids.Split(','))
            {
                int value;
                if (int.TryParse(id, out value))
                    rivals.Add(value);
                else
                    Debug.LogError("WholeGame: " + RivalsVariable + " is not ID,...: " + ids);
            }
            Services.GhostService.SetGhostPlayers(rivals);
        }

        static void LogMedals()
        {
            foreach (string name in MedalIcons)
            {
                GameObject found = GameObject.Find(name);
                if (found == null)
                    continue;
                Hud.MedalIcon icon = found.GetComponent<Hud.MedalIcon>();
                Debug.Log("WholeGame medal=" + name + " " + (int)icon.medal + " " +
                          (found.GetComponent<Renderer>().enabled ? "shown" : "hidden"));
            }
        }

        static void LogCarousel()
        {
            GameObject found = GameObject.Find(Carousel);
            if (found == null)
                return;
            Menus.WorldCarousel carousel = found.GetComponent<Menus.WorldCarousel>();
            Debug.Log("WholeGame world=" + carousel.index + " " + (int)carousel.worlds[carousel.index].World + " name=" +
                      carousel.nameText.text + " second=" + carousel.secondText.text);
        }

        void Update()
        {
            string level = Application.loadedLevelName;
            if (level != m_Level)
            {
                m_Level = level;
                Debug.Log("WholeGame level=" + level + " frame=" + Time.frameCount);
                if (level == RivalsLevel)
                    ChooseRivals();
                m_Shot = "whole-" + m_Loads + "-" + level + ".png";
                m_ShotFrame = Time.frameCount + DelayOf(level);
                m_ShotLoad = m_Loads;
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
                GameObject coins = GameObject.Find(CoinsLabel);
                if (coins != null)
                    Debug.Log("WholeGame coins=" + coins.GetComponent<Pix2dTextMesh>().text);
                GameObject list = GameObject.Find(LeaderboardRows);
                if (list != null)
                    Debug.Log("WholeGame rows=" + list.transform.childCount);
                LogMedals();
                LogCarousel();
                m_Shot = null;
                if (m_TourFrom >= 0 && m_ShotLoad >= m_TourFrom && m_Toured < m_Tour.Length)
                    Scenes.SceneLoader.LoadLevel(m_Tour[m_Toured++]);
            }
        }
    }
}
