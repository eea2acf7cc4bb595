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
    /// the leaderboard "WholeGame rows=N"; on a screen with a list, each row
    /// as "WholeGame row=ROOT|NAME|X|Y|TEXT|..." with its world place and its
    /// texts in order). The roster's list is filled FillDelay frames after
    /// the roster loads, as a tap on the list fills it; after the
    /// leaderboard's screenshot the player's own row is pressed and the
    /// popup captured PopupDelay frames later as
    /// "whole-K-Leaderboard-popup.png", logged as "WholeGame popup=FILE
    /// frame=N" and "WholeGame popup-texts=NAME|SECOND|FLAG|RANK", before the
    /// tour goes on. When a run's timer stops, the results
    /// are captured the same way as "whole-K-Results.png" ("Results=N"
    /// gives their delay). WHOLE_GAME_TOUR ("K:NAME,NAME...") goes on from
    /// the screenshot of load K: it loads each named level in turn through
    /// the scene loader, each after the last one's screenshot.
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
        /// The leaderboard's list: the rows it builds are this root's children.
        const string LeaderboardRows = "leaderboard-list-root";
        /// The lists whose rows are logged with a screenshot.
        static readonly string[] ListRoots = { "leaderboard-list-root", "roster-list-root" };
        const string RosterLevel = "Roster";
        const string RosterScreen = "roster-screen";
        const string FillMessage = "PopulateList";
        const int FillDelay = 5;
        const string LeaderboardLevel = "Leaderboard";
        const int PopupDelay = 10;
        const string PopupSuffix = "-popup";
        static readonly string[] PopupTexts = { "leaderboard-popup-name-label", "leaderboard-popup-second-label",
                                                "leaderboard-popup-flag-label", "leaderboard-popup-rank-label" };
        int m_FillFrame = -1;
        int m_PressFrame = -1;
        bool m_PopupPressed;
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

        void Update()
        {
            string level = Application.loadedLevelName;
            if (level != m_Level)
            {
                m_Level = level;
                Debug.Log("WholeGame level=" + level + " frame=" + Time.frameCount);
                m_Shot = "whole-" + m_Loads + "-" + level + ".png";
                m_ShotFrame = Time.frameCount + DelayOf(level);
                m_ShotLoad = m_Loads;
                m_Loads++;
                m_FillFrame = level == RosterLevel ? Time.frameCount + FillDelay : -1;
            }
            if (Time.frameCount == m_FillFrame)
            {
                GameObject roster = GameObject.Find(RosterScreen);
                if (roster != null)
                    roster.SendMessage(FillMessage);
            }
            if (m_Shot != null && Time.frameCount == m_ShotFrame && m_Shot.EndsWith(PopupSuffix + ".png"))
            {
                Application.CaptureScreenshot(m_Shot);
                Debug.Log("WholeGame popup=" + m_Shot + " frame=" + Time.frameCount);
                string[] texts = new string[PopupTexts.Length];
                for (int i = 0; i < texts.Length; i++)
                {
                    GameObject label = GameObject.Find(PopupTexts[i]);
                    texts[i] = label == null ? "none" : label.GetComponent<Pix2dTextMesh>().text;
                }
                Debug.Log("WholeGame popup-texts=" + string.Join("|", texts));
                m_Shot = null;
                GoOn();
                return;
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
                LogRows();
                m_Shot = null;
                // The screenshot is taken at the frame's end: the row is
                // pressed in the next frame, so this one shows the popup hidden.
                if (m_Level == LeaderboardLevel && !m_PopupPressed)
                {
                    m_PopupPressed = true;
                    m_PressFrame = Time.frameCount + 1;
                    return;
                }
                GoOn();
            }
            if (Time.frameCount == m_PressFrame)
            {
                if (PressOwnRow())
                {
                    m_Shot = "whole-" + m_ShotLoad + "-" + m_Level + PopupSuffix + ".png";
                    m_ShotFrame = Time.frameCount + PopupDelay;
                }
                else
                {
                    Debug.LogError("WholeGame: the leaderboard has no row of the player to press");
                    GoOn();
                }
            }
        }

        void GoOn()
        {
            if (m_TourFrom >= 0 && m_ShotLoad >= m_TourFrom && m_Toured < m_Tour.Length)
                Scenes.SceneLoader.LoadLevel(m_Tour[m_Toured++]);
        }

        static void LogRows()
        {
            foreach (string name in ListRoots)
            {
                GameObject root = GameObject.Find(name);
                if (root == null)
                    continue;
                for (int i = 0; i < root.transform.childCount; i++)
                {
                    Transform row = root.transform.GetChild(i);
                    System.Text.StringBuilder line = new System.Text.StringBuilder("WholeGame row=" + name + "|" + row.name);
                    line.Append("|" + row.position.x.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
                    line.Append("|" + row.position.y.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
                    foreach (Pix2dTextMesh text in row.GetComponentsInChildren<Pix2dTextMesh>())
                        line.Append("|" + text.text);
                    Debug.Log(line.ToString());
                }
            }
        }

        /// The leaderboard's row of the current player pressed through its
        /// press area's signal, as a tap on it; false without that row.
        static bool PressOwnRow()
        {
            if (!Profile.StateModel.HasCurrent)
                return false;
            int me = Profile.StateModel.GetId();
            foreach (Screens.LeaderboardItemView row in FindObjectsOfType(typeof(Screens.LeaderboardItemView)))
            {
                if (row.record != null && row.GetPlayerId() == me && row.pressButton != null)
                {
                    row.pressButton.Clicked.Send();
                    return true;
                }
            }
            return false;
        }
    }
}
