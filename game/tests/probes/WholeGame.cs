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
    /// "WholeGame world=INDEX WORLD name=TEXT second=TEXT");
    /// on a screen with a list, each row
    /// as "WholeGame row=ROOT|NAME|X|Y|TEXT|..." with its world place and its
    /// texts in order). After the
    /// leaderboard's screenshot the player's own row is pressed and the
    /// popup captured PopupDelay frames later as
    /// "whole-K-Leaderboard-popup.png", logged as "WholeGame popup=FILE
    /// frame=N" and "WholeGame popup-texts=NAME|SECOND|FLAG|RANK", before the
    /// scenario's taps go on. When a run's timer stops, the results
    /// are captured the same way as "whole-K-Results.png" ("Results=N"
    /// gives their delay). The probe loads no level: the scenario's taps
    /// take the game from screen to screen.
    /// WHOLE_GAME_TAPS ("LEVEL@N=X:Y", comma separated) taps the design
    /// point (X, Y) of the 960 x 640 design N frames after LEVEL has loaded,
    /// as the touch reader would: through its camera and layers the collider
    /// under the point hears a press and a release, logged as
    /// "WholeGame tap=LEVEL hit=NAME". With the shop's screenshot go its
    /// cart rows ("WholeGame cart-row=NAME name=TEXT price=TEXT"), the
    /// total ("WholeGame shop-total=TEXT colour=R,G,B") and the shown item
    /// ("WholeGame shop-item=KEY value=TEXT").
    /// WHOLE_GAME_RIVALS ("ID,ID...") are the players whose ghosts race
    /// along, chosen as the mountain selection loads (as the leaderboard's
    /// tick boxes choose them).
    public class WholeGame : MonoBehaviour
    {
        const string DelaysVariable = "WHOLE_GAME_SHOT";
        const int DefaultDelay = 60;
        /// The main menu's completion text, logged with the menu's screenshot when it shows.
        const string CompletionLabel = "menu-player-label";
        /// The results' rank, logged with their screenshot as "WholeGame rank=TEXT".
        const string RankLabel = "results-rank-label";
        /// The shop's coins, logged with its screenshot as "WholeGame coins=TEXT".
        const string CoinsLabel = "shop-coins-label";
        const string TapsVariable = "WHOLE_GAME_TAPS";
        const float DesignWidth = 960f;
        const float DesignHeight = 640f;
        /// The shop's cart: the rows it builds are this holder's children.
        const string CartRows = "shop-list-root";
        /// The cart's scroll area, logged with the rows as "WholeGame
        /// cart-scroll=ENABLED content=LENGTH visible=LENGTH".
        const string CartScroll = "shop-list-scroll";
        const string CartTotal = "shop-total-label";
        const string ItemKey = "shop-info-name-label";
        const string ItemValue = "shop-info-price-label";
        int m_LoadFrame;
        /// The results' medal icons.
        static readonly string[] MedalIcons = { "results-run-medal", "results-best-medal" };
        /// The world carousel's screen object.
        const string Carousel = "carousel-screen";
        const string RivalsVariable = "WHOLE_GAME_RIVALS";
        /// The race's progress bar's object (the markers' origin).
        const string ProgressOrigin = "ProgressOrigin";
        const string RivalsLevel = "Mountains";
        /// The leaderboard's list: the rows it builds are this root's children.
        const string LeaderboardRows = "leaderboard-list-root";
        /// The lists whose rows are logged with a screenshot.
        static readonly string[] ListRoots = { "leaderboard-list-root", "roster-list-root" };
        const string LeaderboardLevel = "Leaderboard";
        const int PopupDelay = 10;
        const string PopupSuffix = "-popup";
        /// The medal list: after the popup's screenshot the popup is closed
        /// and the medal tab pressed; MedalsDelay frames later the screen is
        /// captured as "whole-K-Leaderboard-medals.png", logged as "WholeGame
        /// medals=FILE frame=N" with each row as "WholeGame medal-row=...".
        const string MedalsSuffix = "-medals";
        const int MedalsDelay = 6;
        static readonly string[] PopupTexts = { "leaderboard-popup-name-label", "leaderboard-popup-second-label",
                                                "leaderboard-popup-flag-label", "leaderboard-popup-rank-label" };
        int m_PressFrame = -1;
        int m_MedalsFrame = -1;
        bool m_PopupPressed;
        string m_Level = string.Empty;
        int m_Loads;
        int m_ShotFrame = -1;
        string m_Shot;
        int m_ShotLoad = -1;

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

        /// The race's progress bar: "WholeGame progress=PLAYERX MARKERS PLACE"
        /// (the player's world x as hex float bits, the marker count, the place text).
        static void LogProgress()
        {
            GameObject found = GameObject.Find(ProgressOrigin);
            if (found == null)
                return;
            Hud.RaceProgressBar bar = found.GetComponent<Hud.RaceProgressBar>();
            Debug.Log("WholeGame progress=" + ProbeFiles.FloatBits(Ghosts.GhostRace.PlayerX) + " " +
                      bar.markers.Count + " " + bar.placeText.text);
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
                m_LoadFrame = Time.frameCount;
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
                // The popup shows in this frame's capture: it closes in the next one.
                if (m_Level == LeaderboardLevel)
                    m_MedalsFrame = Time.frameCount + 1;
                return;
            }
            if (Time.frameCount == m_MedalsFrame)
            {
                if (ShowMedalList())
                {
                    m_Shot = "whole-" + m_ShotLoad + "-" + m_Level + MedalsSuffix + ".png";
                    m_ShotFrame = Time.frameCount + MedalsDelay;
                }
            }
            if (m_Shot != null && Time.frameCount == m_ShotFrame && m_Shot.EndsWith(MedalsSuffix + ".png"))
            {
                Application.CaptureScreenshot(m_Shot);
                Debug.Log("WholeGame medals=" + m_Shot + " frame=" + Time.frameCount);
                LogRows("medal-row");
                m_Shot = null;
                return;
            }
            TapsDue(level, Time.frameCount - m_LoadFrame);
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
                LogCart();
                LogMedals();
                LogCarousel();
                LogProgress();
                LogRows();
                m_Shot = null;
                // The screenshot is taken at the frame's end: the row is
                // pressed in the next frame, so this one shows the popup hidden.
                if (m_Level == LeaderboardLevel && !m_PopupPressed)
                {
                    m_PopupPressed = true;
                    m_PressFrame = Time.frameCount + 1;
                }
                return;
            }
            if (Time.frameCount == m_PressFrame)
            {
                if (PressOwnRow())
                {
                    m_Shot = "whole-" + m_ShotLoad + "-" + m_Level + PopupSuffix + ".png";
                    m_ShotFrame = Time.frameCount + PopupDelay;
                }
                else
                    Debug.LogError("WholeGame: the leaderboard has no row of the player to press");
            }
        }

        /// The leaderboard's popup closed and its medal tab pressed, as taps
        /// on CLOSE and on the tab would; false without them.
        static bool ShowMedalList()
        {
            Screens.PlayerDetailsPopup popup = FindObjectOfType<Screens.PlayerDetailsPopup>();
            Screens.LeaderboardTabs tabs = FindObjectOfType<Screens.LeaderboardTabs>();
            if (popup == null || tabs == null || tabs.tabC == null)
            {
                Debug.LogError("WholeGame: the leaderboard has no popup or no medal tab to press");
                return false;
            }
            popup.Close();
            tabs.tabC.Selected.Send();
            return true;
        }

        static void LogRows(string kind = "row")
        {
            foreach (string name in ListRoots)
            {
                GameObject root = GameObject.Find(name);
                if (root == null)
                    continue;
                for (int i = 0; i < root.transform.childCount; i++)
                {
                    Transform row = root.transform.GetChild(i);
                    System.Text.StringBuilder line = new System.Text.StringBuilder("WholeGame " + kind + "=" + name + "|" + row.name);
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

        void TapsDue(string level, int frames)
        {
            string taps = System.Environment.GetEnvironmentVariable(TapsVariable);
            if (string.IsNullOrEmpty(taps))
                return;
            foreach (string tap in taps.Split(','))
            {
                string[] parts = tap.Split('@', '=', ':');
                int at;
                float x, y;
                if (parts.Length != 4 || !int.TryParse(parts[1], out at) ||
                    !float.TryParse(parts[2], System.Globalization.NumberStyles.Float,
                                    System.Globalization.CultureInfo.InvariantCulture, out x) ||
                    !float.TryParse(parts[3], System.Globalization.NumberStyles.Float,
                                    System.Globalization.CultureInfo.InvariantCulture, out y))
                    Debug.LogError("WholeGame: " + TapsVariable + " holds " + tap + ", not LEVEL@N=X:Y");
                else if (parts[0] == level && at == frames)
                    Tap(level, x, y);
            }
        }

        static void Tap(string level, float x, float y)
        {
            Touches.TouchInput reader = FindObjectOfType<Touches.TouchInput>();
            if (reader == null)
            {
                Debug.LogError("WholeGame: no touch reader to tap on " + level);
                return;
            }
            Vector3 world = reader.worldCamera.ScreenToWorldPoint(new Vector3(
                x * Screen.width / DesignWidth, (DesignHeight - y) * Screen.height / DesignHeight, 0f));
            Collider2D hit = Physics2D.Raycast(new Vector2(world.x, world.y), Vector2.zero, float.PositiveInfinity,
                                               reader.layerMask).collider;
            Debug.Log("WholeGame tap=" + level + " hit=" + (hit != null ? hit.gameObject.name : "none"));
            if (hit == null)
                return;
            Touches.TouchInput.BeganOnObject.Send(hit.gameObject.GetInstanceID());
            Touches.TouchInput.EndedOnObject.Send(hit.gameObject.GetInstanceID());
        }

        static string Text(string name)
        {
            GameObject holder = GameObject.Find(name);
            return holder != null ? holder.GetComponent<Pix2dTextMesh>().text : null;
        }

        static void LogCart()
        {
            GameObject rows = GameObject.Find(CartRows);
            if (rows == null)
                return;
            for (int i = 0; i < rows.transform.childCount; i++)
            {
                Transform child = rows.transform.GetChild(i);
                Screens.CartRow row = child.GetComponent<Screens.CartRow>();
                if (row != null)
                    Debug.Log("WholeGame cart-row=" + child.name + " name=" + row.nameText.text + " price=" +
                              row.priceText.text);
            }
            Color total = GameObject.Find(CartTotal).GetComponent<Pix2dTextMesh>().color;
            Debug.Log("WholeGame shop-total=" + Text(CartTotal) + " colour=" + Channel(total.r) + "," +
                      Channel(total.g) + "," + Channel(total.b));
            Debug.Log("WholeGame shop-item=" + Text(ItemKey) + " value=" + Text(ItemValue));
            GameObject scroll = GameObject.Find(CartScroll);
            Pix2dUIScrollableArea area = scroll != null ? scroll.GetComponent<Pix2dUIScrollableArea>() : null;
            if (area != null)
                Debug.Log("WholeGame cart-scroll=" + area.enabled + " content=" +
                          area.ContentLength.ToString("R", System.Globalization.CultureInfo.InvariantCulture) +
                          " visible=" + area.VisibleLength.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
        }

        static string Channel(float value)
        {
            return value.ToString("F2", System.Globalization.CultureInfo.InvariantCulture);
        }
    }
}
