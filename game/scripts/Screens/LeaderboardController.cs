using System.Collections.Generic;
using System.Globalization;
using Enums;
using Json;
using Levels;
using Menus;
using Misc;
using Profile;
using Scenes;
using Services;
using Util;
using Worlds;
using VeltoEngine;

namespace Screens
{
    /// The leaderboard screen: the online list around the player, ranked
    /// densely from the player's rank, or the local list of the three medal
    /// ghosts with the player's best among them; one row per player, up to
    /// four ticked rows as rivals in the line-up and handed to the ghost
    /// service, a popup for a tapped row (the screen's buttons off while it
    /// shows). The list scrolls to keep the player's row near the middle.
    public class LeaderboardController : MonoBehaviour
    {
        public static float focusRow;
        public static float focusShift;

        public LeaderboardItemView rowPrefab;
        public GameObject listRoot;
        public RivalLineup rivalLineup;
        public MenuButton backButtonA;
        public MenuButton backButtonB;
        public Pix2dTextMesh titleText;
        public MountainIcon mountainPicture;
        public LeaderboardTabs tabs;
        public PlayerDetailsPopup detailsPopup;
        public Pix2dUIScrollableArea scrollArea;
        public ButtonGroup buttonGroup;
        public readonly Dictionary<int, LeaderboardItemView> rowsById = new Dictionary<int, LeaderboardItemView>();
        /// The rows in the order they were added.
        public readonly List<LeaderboardItemView> rows = new List<LeaderboardItemView>();
        public readonly List<int> selectedIds = new List<int>();
        public readonly List<int> medalGhostIds = new List<int>();
        public float rowSpacing = 20f;
        public bool localMode;

        static int Mountain { get { return LevelOrder.CurrentMountain; } }
        static int PlayerId { get { return StateModel.HasCurrent ? StateModel.GetId() : 0; } }
        static float BestTime { get { return StateModel.GetBestTime(Mountain); } }

        void Awake()
        {
            GhostService.ClearGhostPlayers();
            medalGhostIds.AddRange(MedalGhostIds);
            rowPrefab.MeasureRowHeight();
            if (backButtonA != null)
                backButtonA.Clicked.AddListener(gameObject, nameof(OnBackA));
            if (backButtonB != null)
                backButtonB.Clicked.AddListener(gameObject, nameof(OnBackB));
            if (detailsPopup != null)
                detailsPopup.closed.AddListener(gameObject, nameof(OnPopupClosed));
            if (tabs != null)
            {
                tabs.tabBChosen.AddListener(gameObject, nameof(OnTabB));
                tabs.tabAChosen.AddListener(gameObject, nameof(OnTabA));
                tabs.tabCChosen.AddListener(gameObject, nameof(OnTabC));
            }
            LeaderboardService.FetchResult.AddListener(gameObject, nameof(ShowList));
            LeaderboardService.SubmitFailed.AddListener(gameObject, nameof(OnServicesFailed));
            LeaderboardService.TimedOut.AddListener(gameObject, nameof(OnServicesFailed));
            LeaderboardService.PlaceSignal.AddListener(gameObject, nameof(OnRankReceived));
            if (SceneLoader.LastLevel == Names.Levels.Start)
            {
                focusRow = 0f;
                focusShift = 0f;
            }
        }

        void Start()
        {
            if (detailsPopup != null)
                detailsPopup.SetVisible(false);
            if (titleText != null)
                View.TextFit.Show(titleText, MountainTitles.Of((Mountain)Mountain));
            if (mountainPicture != null)
                mountainPicture.SetMountain((Mountain)Mountain);
        }

        void OnDestroy() { LeaderboardService.FetchResult.RemoveListener(gameObject, nameof(ShowList)); }

        public void RequestOnline()
        {
            localMode = false;
            selectedIds.Clear();
            if (rivalLineup != null)
                rivalLineup.Show(new List<int>());
            LeaderboardService.SubmitScore(BestTime, Mountain, PlayerId);
        }

        public void ShowLocal()
        {
            LeaderboardService.Cancel();
            localMode = true;
            selectedIds.Clear();
            ShowList(null);
        }

        public void OnRankReceived(int rank)
        {
            Debug.Log(Literals.RankReceived + rank.ToString(CultureInfo.InvariantCulture));
            if (LevelOrder.GetBestRank(Mountain) == -1)
                LevelOrder.RecordBestRank(Mountain, rank);
            playerRank = rank;
            LeaderboardService.FetchScores(Mountain, BestTime, PlayerId);
        }

        /// Tab A asks for the online list, tab C shows the medal list, tab B does nothing.
        public void OnTabA() { RequestOnline(); }
        public void OnTabC() { ShowLocal(); }
        public void OnTabB() { }

        public void OnServicesFailed()
        {
            Debug.Log(Literals.ServicesFailed);
            if (tabs != null)
                tabs.Reset();
        }

        public void OnPopupClosed()
        {
            Debug.Log(Literals.PopupClosed);
            if (buttonGroup != null)
                buttonGroup.SetButtonsOn(true);
        }

        public void OnBackA() { SceneLoader.LoadLevel(Names.Levels.Start); }
        /// Back to the race through run preparation, which loads the ticked rivals' ghosts.
        public void OnBackB() { SceneLoader.LoadLevel(Menus.Literals.RunPreparationScene); }

        public void SetFocusRow(float row)
        {
            if (SceneLoader.LastLevel == Names.Levels.Play && focusRow != 0f)
                focusShift = focusRow - row;
            focusRow = row;
        }

        /// The rows of an online answer, or of the local medal list for null.
        public void ShowList(JSONObject json)
        {
            if (json != null && localMode)
                return;
            records.Clear();
            ClearRows();
            float y = -50f;
            float t = BestTime;
            int me = PlayerId;
            if (json != null)
            {
                records = ParseList(json, t, playerRank);
                bool playerShown = false;
                int lastRank = 0;
                foreach (ScoreRecord record in records)
                {
                    if (t != 0f && record.GetTime() >= t && !playerShown)
                    {
                        playerShown = true;
                        AddRow(new ScoreRecord(me, t, playerRank, 0), y);
                        y -= rowSpacing;
                    }
                    if (record.GetPlayerId() != me)
                    {
                        lastRank = record.GetRank();
                        AddRow(record, y);
                        y -= rowSpacing;
                    }
                }
                if (!playerShown)
                    AddRow(new ScoreRecord(me, t, lastRank + 1, 0), y);
            }
            else
            {
                Mountain m = (Mountain)Mountain;
                records = BuildMedalList(t, me, MedalRules.GetThreshold(m, Medal.Bronze),
                                         MedalRules.GetThreshold(m, Medal.Silver), MedalRules.GetThreshold(m, Medal.Gold));
                if (rivalLineup != null)
                    rivalLineup.Show(medalGhostIds);
                foreach (ScoreRecord record in records)
                {
                    AddRow(record, y);
                    y -= rowSpacing;
                }
            }
            PreselectRivals();
            ScrollToFocus();
        }

        /// The player's row near the middle: the top when it is among the
        /// first four rows, the bottom when fewer than five rows follow it.
        public void ScrollToFocus()
        {
            if (scrollArea == null)
                return;
            scrollArea.ContentLength = scrollArea.MeasureContentLength();
            if (focusRow < 5f)
                scrollArea.SetValueQuietly(0f);
            else if (rows.Count - focusRow < 5f)
                scrollArea.SetValueQuietly(1f);
            else
            {
                float v = (LeaderboardItemView.rowHeight + rowSpacing) * (focusRow - 2f);
                float c = scrollArea.ContentLength, visible = scrollArea.VisibleLength;
                float w = v / c * (c + visible) - visible / 2f;
                scrollArea.Value = w / c / 2f;
            }
        }

        void AddRow(ScoreRecord record, float y)
        {
            LeaderboardItemView row = (LeaderboardItemView)Instantiate(rowPrefab);
            Vector3 root = listRoot.transform.position;
            row.gameObject.SetActive(true);
            row.transform.position = new Vector3(30f, root.y + y, root.z);
            row.transform.parent = listRoot.transform;
            row.name = Literals.RowPrefix + rows.Count.ToString(CultureInfo.InvariantCulture);
            row.Setup(record);
            if (record.GetPlayerId() == PlayerId)
            {
                focusRow = rows.Count + 1;
                bool tabC = tabs != null ? tabs.IsTabCActive() : localMode;
                if (LevelOrder.GetBestRank(Mountain) != -1 && !tabC)
                    LevelOrder.RecordBestRank(Mountain, playerRank);
            }
            LeaderboardItemView old;
            if (rowsById.TryGetValue(record.GetPlayerId(), out old))
                rows.Remove(old);
            rowsById[record.GetPlayerId()] = row;
            rows.Add(row);
            row.selected.AddListener(gameObject, nameof(OnRowSelected));
            row.deselected.AddListener(gameObject, nameof(OnRowDeselected));
            row.tapped.AddListener(gameObject, nameof(OnRowTapped));
        }

        void ClearRows()
        {
            foreach (LeaderboardItemView row in rows)
            {
                row.selected.Clear();
                row.deselected.Clear();
                row.tapped.Clear();
                row.gameObject.SetActive(false);
                Destroy(row.gameObject);
            }
            rows.Clear();
            rowsById.Clear();
        }

        /// Up to four rows just above the player's are ticked as rivals; with
        /// more qualifying (equal times share a rank), the last four stay.
        void PreselectRivals()
        {
            LeaderboardItemView own;
            if (!rowsById.TryGetValue(PlayerId, out own))
                return;
            own.SetState(LeaderboardItemView.OwnRow);
            int ownRank = own.record.GetRank();
            foreach (LeaderboardItemView row in rows.ToArray())
            {
                int rank = row.record.GetRank();
                if (rank >= ownRank - 4 && rank < ownRank && row.GetPlayerId() != PlayerId)
                {
                    row.MarkSelected();
                    OnRowSelected(row);
                }
            }
        }

        public void OnRowSelected(LeaderboardItemView row)
        {
            int id = row.GetPlayerId();
            if (id < 0 || selectedIds.Contains(id))
                return;
            if (selectedIds.Count > 3)
            {
                LeaderboardItemView oldest;
                if (rowsById.TryGetValue(selectedIds[0], out oldest))
                    oldest.SetState(LeaderboardItemView.NormalRow);
                selectedIds.RemoveAt(0);
            }
            selectedIds.Add(id);
            if (rivalLineup != null)
                rivalLineup.Show(selectedIds);
            GhostService.SetGhostPlayers(new List<int>(selectedIds));
        }

        public void OnRowDeselected(LeaderboardItemView row)
        {
            int id = row.GetPlayerId();
            if (!selectedIds.Contains(id))
                return;
            row.SetState(LeaderboardItemView.NormalRow);
            Debug.Log(Literals.RivalRemoved + selectedIds.Count.ToString(CultureInfo.InvariantCulture));
            selectedIds.Remove(id);
            if (rivalLineup != null)
                rivalLineup.Show(selectedIds);
            GhostService.SetGhostPlayers(new List<int>(selectedIds));
        }

        public void OnRowTapped(ScoreRecord record)
        {
            Debug.Log(Literals.RowTapped + record.GetPlayerId());
            if (detailsPopup == null || detailsPopup.IsVisible())
                return;
            detailsPopup.Show(record);
            detailsPopup.SetVisible(true);
            if (buttonGroup != null)
                buttonGroup.SetButtonsOn(false);
        }
        public const string AboveKey = "above";
        public const string BelowKey = "below";
        public const string TimeKey = "time";
        public const string IdKey = "id";

        /// The three medal ghosts' ids: medal 3, 2 and 1.
        public static readonly int[] MedalGhostIds = { -1, -2, -3 };

        public List<ScoreRecord> records = new List<ScoreRecord>();
        public int playerRank = -1;

        /// A field's text: a string as it stands, a number as the reader kept it; null otherwise.
        static string FieldText(JSONObject entry, string name)
        {
            JSONObject field = entry == null ? null : entry.GetField(name);
            if (field == null)
                return null;
            if (field.IsString)
                return field.text;
            if (field.IsNumber)
                return field.number.ToString("R", CultureInfo.InvariantCulture);
            return null;
        }

        static bool ReadEntry(JSONObject entry, out int id, out float time)
        {
            id = 0;
            time = 0f;
            string timeText = FieldText(entry, TimeKey);
            string idText = FieldText(entry, IdKey);
            if (timeText == null || idText == null ||
                !float.TryParse(timeText, NumberStyles.Float, CultureInfo.InvariantCulture, out time) ||
                !int.TryParse(idText, NumberStyles.Integer, CultureInfo.InvariantCulture, out id))
                return false;
            time = Helpers.RoundTo(time, 2);
            return true;
        }

        static List<JSONObject> Entries(JSONObject json, string key)
        {
            JSONObject array = json == null ? null : json.GetField(key);
            if (array == null || !array.IsArray)
            {
                Debug.LogWarning(Literals.BoardWithoutArray + key);
                return new List<JSONObject>();
            }
            return array.children;
        }

        /// The records of the score server's answer: the entries above the
        /// player ranked up to the player's rank, then the entries from the
        /// player down, equal times sharing a rank and the player's time
        /// keeping the player's. An entry without its time or id, or a
        /// missing array, is left out with a warning; what was read stays.
        public static List<ScoreRecord> ParseList(JSONObject json, float playerTime, int playerRank)
        {
            List<ScoreRecord> list = new List<ScoreRecord>();
            List<JSONObject> above = Entries(json, AboveKey);
            List<ScoreRecord> read = new List<ScoreRecord>();
            foreach (JSONObject entry in above)
            {
                int id;
                float time;
                if (ReadEntry(entry, out id, out time))
                    read.Add(new ScoreRecord(id, time, 0, 0));
                else
                    Debug.LogWarning(Literals.BoardEntrySkipped + AboveKey);
            }
            for (int i = 0; i < read.Count; i++)
                list.Add(new ScoreRecord(read[i].GetPlayerId(), read[i].GetTime(), playerRank - read.Count + i, 0));
            int rank = playerRank;
            float previous = -1f;
            foreach (JSONObject entry in Entries(json, BelowKey))
            {
                int id;
                float time;
                if (!ReadEntry(entry, out id, out time))
                {
                    Debug.LogWarning(Literals.BoardEntrySkipped + BelowKey);
                    continue;
                }
                if (time != playerTime && time != previous)
                    rank += 1;
                list.Add(new ScoreRecord(id, time, rank, 0));
                previous = time;
            }
            return list;
        }

        /// The local list: the medal ghosts at the medal thresholds (bronze,
        /// silver, gold) and the player's best, which ranks above a ghost
        /// whose time it equals; no time ranks last.
        public static List<ScoreRecord> BuildMedalList(float playerTime, int playerId, float bronze, float silver,
                                                       float gold)
        {
            int place;
            if (playerTime != 0f && playerTime <= gold)
                place = 0;
            else if (playerTime != 0f && playerTime <= silver)
                place = 1;
            else if (playerTime != 0f && playerTime <= bronze)
                place = 2;
            else
                place = 3;
            float[] times = { gold, silver, bronze };
            List<ScoreRecord> list = new List<ScoreRecord>();
            for (int i = 0, ghost = 0; i < 4; i++)
            {
                if (i == place)
                    list.Add(new ScoreRecord(playerId, playerTime, i + 1, 0));
                else
                {
                    list.Add(new ScoreRecord(MedalGhostIds[ghost], times[ghost], i + 1, 0));
                    ghost++;
                }
            }
            return list;
        }
    }
}
