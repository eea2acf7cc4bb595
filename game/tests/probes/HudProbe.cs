using System.Collections;
using System.Collections.Generic;
using System.IO;
using Enums;
using Game;
using Hud;
using Levels;
using Pickups;
using Prizes;
using Profile;
using Screens;
using Services;
using Ghosts;
using Worlds;
using VeltoEngine;

namespace GameProbes
{
    /// The HUD pieces and the run results panel: the prize icon's kinds,
    /// pop and fill, a word burst's letters, the coin counter's counts, and
    /// three finished runs through the results panel against the game's
    /// server. Answers go to hud-results.txt, "name value" a line.
    public class HudProbe : MonoBehaviour
    {
        const int ProfileId = 1;
        StreamWriter m_Results;
        readonly List<string> m_Heard = new List<string>();

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
            m_Results.Flush();
        }

        public void OnPressed() { m_Heard.Add("pressed"); }
        public void OnCoinStats(CoinCounter.Stats stats) { m_Heard.Add("stats:" + stats.coins + "," + stats.extraCount); }
        public void OnNewBest() { m_Heard.Add("new-best"); }
        public void OnMedal(Medal medal) { m_Heard.Add("medal:" + (int)medal); }
        public void OnNext(Mountain mountain) { m_Heard.Add("next:" + (int)mountain); }
        public void OnProgress(int progress) { m_Heard.Add("progress:" + progress); }
        public void OnPlace(int place) { m_Heard.Add("place:" + place); }

        static Pix2dSpriteCollectionData Collection(string[] names)
        {
            Texture2D white = new Texture2D(4, 4);
            Rect[] regions = new Rect[names.Length];
            Vector2[] anchors = new Vector2[names.Length];
            for (int i = 0; i < names.Length; i++)
            {
                regions[i] = new Rect(0, 0, 4, 4);
                anchors[i] = new Vector2(2f, 2f);
            }
            return Pix2dSpriteCollectionData.CreateFromTexture(white, Pix2dSpriteSizeSpec.FromPixelDensity(2f), names,
                                                               regions, anchors);
        }

        static string Frames(int count) { return count.ToString(); }

        IEnumerator Wait(int frames)
        {
            for (int i = 0; i < frames; i++)
                yield return null;
        }

        string Heard()
        {
            string text = string.Join(",", m_Heard.ToArray());
            m_Heard.Clear();
            return text;
        }

        static string F(float value) { return value.ToString(System.Globalization.CultureInfo.InvariantCulture); }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            m_Results = new StreamWriter(ProbeFiles.PathOf("hud-results.txt"));
            new MedalRules();
            new GameObject("Services").AddComponent<LeaderboardService>();
            new StateModel(new PlayerObj(ProfileId, "Hud", "Probe", 1, new List<VornSkinItem>(),
                                         new List<VornSkinItem>(), Color.white, Color.white, Color.white, Color.white));
            yield return StartCoroutine(Icon());
            yield return StartCoroutine(Word());
            yield return StartCoroutine(Coins());
            foreach (Mountain m in System.Enum.GetValues(typeof(Mountain)))
                Put("threshold-" + (int)m, ProbeFiles.FloatBits(MedalRules.GetThreshold(m, Medal.Bronze)) + "," +
                    ProbeFiles.FloatBits(MedalRules.GetThreshold(m, Medal.Silver)) + "," +
                    ProbeFiles.FloatBits(MedalRules.GetThreshold(m, Medal.Gold)));
            RunResults.NewBest.AddListener(gameObject, nameof(OnNewBest));
            RunResults.MedalImproved.AddListener(gameObject, nameof(OnMedal));
            RunResults.NextUnlocked.AddListener(gameObject, nameof(OnNext));
            RunResults.ProgressReached.AddListener(gameObject, nameof(OnProgress));
            LeaderboardService.PlaceSignal.AddListener(gameObject, nameof(OnPlace));
            // A first run, a slower one and a first run of the last mountain.
            yield return StartCoroutine(Results("first", 11, 0f));
            yield return StartCoroutine(Results("slower", 11, 0f));
            yield return StartCoroutine(Results("last", 44, 0f));
            Put("saved-progress", StateModel.GetProgress());
            yield return StartCoroutine(Boards());
            yield return StartCoroutine(Ending());
            yield return StartCoroutine(Screen());
            yield return StartCoroutine(Progress());
            yield return StartCoroutine(ProgressHeads());
            m_Results.Close();
            Debug.Log("HudProbe done");
        }

        IEnumerator Icon()
        {
            Pix2dSpriteCollectionData collection = Collection(new[]
                { "prize_shield", "prize_magnet", "prize_doublecoins", "prize_slowtime" });
            GameObject holder = new GameObject("KindIcon");
            GameObject face = new GameObject("Face");
            face.AddComponent<MeshFilter>();
            face.AddComponent<MeshRenderer>();
            Pix2dBaseSprite.AddSpriteComponent<Pix2dClippedSprite>(face, collection, "prize_slowtime");
            face.AddComponent<BoxCollider2D>();
            MenuButton button = face.AddComponent<MenuButton>();
            KindIcon icon = holder.AddComponent<KindIcon>();
            icon.button = button;
            icon.pressed.AddListener(gameObject, nameof(OnPressed));
            yield return null;
            Renderer view = face.GetComponent<Renderer>();
            Put("icon-start", view.enabled);
            List<string> shown = new List<string>();
            foreach (PrizeKind kind in new[] { PrizeKind.Shield, PrizeKind.DoubleCoins, PrizeKind.Magnet })
            {
                icon.Show(kind);
                float start = holder.transform.localScale.x;
                yield return StartCoroutine(Wait(45));
                shown.Add(icon.icon.CurrentSprite.name + ":" + view.enabled + ":" + F(start) + ":" +
                          F(holder.transform.localScale.x));
            }
            Put("icon-kinds", string.Join(",", shown.ToArray()));
            icon.SetFill(40f);
            Rect clip = icon.icon.ClipRect;
            Put("icon-fill", F(clip.x) + "," + F(clip.y) + "," + F(clip.width) + "," + F(clip.height));
            button.Clicked.Send();
            Put("icon-pressed", Heard() + "," + face.GetComponent<Collider2D>().enabled);
            icon.Show(PrizeKind.HundredCoins);
            bool afterHundred = holder.activeSelf;
            icon.Show(PrizeKind.Shield);
            Put("icon-gone", afterHundred + "," + holder.activeSelf + "," + icon.icon.CurrentSprite.name);
        }

        IEnumerator Word()
        {
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            Sinew.BoneData root = new Sinew.BoneData("root", null);
            data.bones.Add(root);
            Sinew.Skin skin = new Sinew.Skin("default");
            string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
            for (int i = 0; i < 9; i++)
            {
                data.slots.Add(new Sinew.SlotData(WordBurst.SlotName(i), root));
                foreach (char c in letters)
                    skin.AddAttachment(i, c.ToString(), new Sinew.RegionAttachment(c.ToString()));
            }
            data.skins.Add(skin);
            data.defaultSkin = skin;
            data.animations.Add(new Sinew.Animation("burst", new List<Sinew.Timeline>(), 0.25f));
            GameObject rig = new GameObject("Burst");
            rig.AddComponent<MeshFilter>();
            rig.AddComponent<MeshRenderer>();
            SkeletonAnimation animation = rig.AddComponent<SkeletonAnimation>();
            animation.skeleton = new Sinew.Skeleton(data);
            animation.state = new Sinew.AnimationState(new Sinew.AnimationStateData(data));
            WordBurst burst = rig.AddComponent<WordBurst>();
            yield return null;
            List<string> spelt = new List<string>();
            foreach (string word in new[] { "AWESOME", "WOW", "BIG AIR" })
            {
                burst.ShowWord(word);
                string read = "";
                for (int i = 0; i < 9; i++)
                {
                    Sinew.Attachment a = animation.skeleton.FindSlot(WordBurst.SlotName(i)).Attachment;
                    read += a == null ? "_" : a.name;
                }
                bool shown = rig.GetComponent<Renderer>().enabled;
                for (int i = 0; i < 10; i++)
                    animation.state.Update(0.05f);
                animation.state.Apply(animation.skeleton);
                spelt.Add(read + ":" + shown + ":" + rig.GetComponent<Renderer>().enabled);
            }
            Put("word", string.Join(",", spelt.ToArray()));
            Put("word-count", burst.words.Length);
            Destroy(rig);
        }

        IEnumerator Coins()
        {
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();
            GameObject panel = new GameObject("Coins");
            GameObject text = new GameObject("CoinLabel");
            text.transform.parent = panel.transform;
            CoinCounter counter = panel.AddComponent<CoinCounter>();
            counter.label = text.AddComponent<Pix2dTextMesh>();
            CoinCounter.StatsSignal.AddListener(gameObject, nameof(OnCoinStats));
            yield return null;
            float before = StateModel.GetCoins();
            Put("coins-hidden", F(panel.transform.localPosition.y));
            PrizeHandler.ActiveKind = PrizeKind.None;
            Coin.Collected.Send();
            Coin.Collected.Send();
            PrizeHandler.ActiveKind = PrizeKind.DoubleCoins;
            Coin.Collected.Send();
            PrizeHandler.ActiveKind = PrizeKind.None;
            Coin.SecondSignal.Send();
            yield return StartCoroutine(Wait(40));
            string shown = F(panel.transform.localPosition.y) + ":" + counter.label.text;
            yield return StartCoroutine(Wait(180));
            string hidden = F(panel.transform.localPosition.y);
            PrizeHandler.EffectStarted.Send(PrizeKind.Magnet);
            PrizeHandler.EffectStarted.Send(PrizeKind.HundredCoins);
            PrizeHandler.EffectStarted.Send(PrizeKind.HundredCoins);
            GameController.RunFinished.Send();
            Put("coins", counter.coins + "," + counter.extraCount + "|" + shown + "|" + hidden + "|" + Heard() + "|" +
                F(StateModel.GetCoins() - before));
            CoinCounter.StatsSignal.RemoveListener(gameObject, nameof(OnCoinStats));
            Destroy(panel);
            yield return null;
        }

        Json.JSONObject m_Board;
        bool m_BoardDone;

        public void OnBoard(Json.JSONObject board) { m_Board = board; }
        public void OnBoardFinished() { m_BoardDone = true; }

        static string Rows(List<Misc.ScoreRecord> records)
        {
            List<string> rows = new List<string>();
            foreach (Misc.ScoreRecord r in records)
                rows.Add(r.GetPlayerId() + ":" + ProbeFiles.FloatBits(r.GetTime()) + ":" + r.GetRank());
            return string.Join(",", rows.ToArray());
        }

        /// The server's boards (the checker names them) read around the
        /// player's time 30.5 at rank 20, and the local medal list for four
        /// best times of mountain 11.
        IEnumerator Boards()
        {
            LeaderboardService.FetchResult.AddListener(gameObject, nameof(OnBoard));
            LeaderboardService.FetchFinished.AddListener(gameObject, nameof(OnBoardFinished));
            for (int i = 0; i < 3; i++)
            {
                m_Board = null;
                m_BoardDone = false;
                LeaderboardService.FetchScores(11, 30.5f, ProfileId);
                for (int f = 0; f < 600 && !m_BoardDone; f++)
                    yield return null;
                Put("board-" + i, m_Board == null ? "none" : Rows(LeaderboardController.ParseList(m_Board, 30.5f, 20)));
            }
            float bronze = MedalRules.GetThreshold(Mountain.Mountain11, Medal.Bronze);
            float silver = MedalRules.GetThreshold(Mountain.Mountain11, Medal.Silver);
            float gold = MedalRules.GetThreshold(Mountain.Mountain11, Medal.Gold);
            float[] bests = { 0f, gold, (silver + bronze) / 2f, bronze + 5f, silver };
            for (int i = 0; i < bests.Length; i++)
                Put("medal-list-" + i, ProbeFiles.FloatBits(bests[i]) + "|" +
                    Rows(LeaderboardController.BuildMedalList(bests[i], ProfileId, bronze, silver, gold)));
        }

        /// The ending's cover: frames from the milestone to the load request,
        /// with a second milestone during the fade.
        IEnumerator Ending()
        {
            GameObject cover = new GameObject("Cover");
            cover.AddComponent<MeshFilter>();
            cover.AddComponent<MeshRenderer>();
            Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(cover, Collection(new[] { "cover" }), "cover");
            cover.GetComponent<Renderer>().enabled = false;
            EndingFader fader = cover.AddComponent<EndingFader>();
            yield return null;
            RunResults.ProgressReached.Send(1);
            int frames = 0;
            for (; frames < 200 && !fader.loaded; frames++)
            {
                if (frames == 30)
                    RunResults.ProgressReached.Send(2);
                yield return null;
            }
            Put("ending", frames + "," + cover.GetComponent<Renderer>().enabled + "," +
                ProbeFiles.FloatBits(fader.coverSprite.color.a));
        }

        string m_Shot;

        void LateUpdate()
        {
            if (m_Shot == null)
                return;
            Application.CaptureScreenshot(m_Shot);
            m_Shot = null;
        }

        /// Three flat colours for the row backgrounds: own, normal, ticked.
        static Pix2dSpriteCollectionData RowLooks()
        {
            return ProbeSprites.Flat(new[] { "row_own", "row_normal", "row_ticked" },
                                     new[] { new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f), new Color(0f, 0f, 1f, 1f) });
        }

        static LeaderboardItemView RowTemplate()
        {
            GameObject row = new GameObject("RowTemplate");
            LeaderboardItemView view = row.AddComponent<LeaderboardItemView>();
            view.pressButton = Button(row.transform, "Press");
            view.nameText = Label(row.transform, "Name");
            view.timeText = Label(row.transform, "Time");
            view.rankText = Label(row.transform, "Rank");
            GameObject look = new GameObject("Background");
            look.transform.parent = row.transform;
            look.transform.localPosition = new Vector3(0f, 0f, 1f);
            look.transform.localScale = new Vector3(100f, 16f, 1f);
            look.AddComponent<MeshFilter>();
            look.AddComponent<MeshRenderer>();
            view.background = Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(look, RowLooks(), "row_normal");
            GameObject box = new GameObject("Box");
            box.transform.parent = row.transform;
            view.selectBox = box.AddComponent<ToggleButton>();
            row.SetActive(false);
            return view;
        }

        /// The online list of the screen board on a controller with its own
        /// camera: the rows' order, ranks, states and the preselected
        /// rivals, and a screenshot of the backgrounds.
        IEnumerator Screen()
        {
            LevelOrder.CurrentMountain = 11;
            StateModel.Current.Player.SetBestTime(11, 30.5f);
            m_Board = null;
            m_BoardDone = false;
            LeaderboardService.FetchScores(11, 30.5f, ProfileId);
            for (int f = 0; f < 600 && !m_BoardDone; f++)
                yield return null;
            GameObject eye = new GameObject("Eye");
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 160f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;
            eye.transform.position = new Vector3(30f, -140f, -10f);
            GameObject root = new GameObject("ListRoot");
            root.transform.position = new Vector3(0f, 0f, 0f);
            GameObject holder = new GameObject("Leaderboard");
            holder.SetActive(false);
            LeaderboardController board = holder.AddComponent<LeaderboardController>();
            board.rowPrefab = RowTemplate();
            board.listRoot = root;
            holder.SetActive(true);
            yield return null;
            board.localMode = false;
            board.playerRank = 20;
            board.ShowList(m_Board);
            yield return null;
            yield return null;
            List<string> rows = new List<string>();
            foreach (LeaderboardItemView row in board.rows)
                rows.Add(row.GetPlayerId() + ":" + row.GetRank() + ":" + row.state + ":" +
                         ProbeFiles.FloatBits(row.transform.position.y));
            Put("screen-rows", string.Join(",", rows.ToArray()));
            List<string> chosen = new List<string>();
            foreach (int id in board.selectedIds)
                chosen.Add(id.ToString());
            Put("screen-rivals", string.Join(",", chosen.ToArray()));
            Put("screen-view", ProbeFiles.FloatBits(view.orthographicSize) + "," + ProbeFiles.FloatBits(30f) + "," +
                ProbeFiles.FloatBits(-140f) + "," + ScreenSize());
            m_Shot = "leaderboard.png";
            yield return null;
            yield return null;
            yield return null;
            // A fifth rival ticked by the player un-ticks the first chosen.
            LeaderboardItemView last = board.rows[board.rows.Count - 1];
            last.selectBox.SetOn();
            last.OnBoxToggled(true);
            chosen.Clear();
            foreach (int id in board.selectedIds)
                chosen.Add(id.ToString());
            Put("screen-fifth", string.Join(",", chosen.ToArray()) + "|" + board.rows[0].state);

            // The tabs: C then B keeps C active; after a reset tab A takes no press, lit tab C does.
            GameObject bar = new GameObject("Tabs");
            bar.SetActive(false);
            LeaderboardTabs tabs = bar.AddComponent<LeaderboardTabs>();
            tabs.tabA = new GameObject("TabA").AddComponent<SelectButton>();
            tabs.tabB = new GameObject("TabB").AddComponent<SelectButton>();
            tabs.tabC = new GameObject("TabC").AddComponent<SelectButton>();
            bar.SetActive(true);
            yield return null;
            tabs.tabC.Select();
            bool afterC = tabs.IsTabCActive();
            tabs.tabB.Select();
            bool afterB = tabs.IsTabCActive();
            tabs.Reset();
            tabs.tabA.OnObjectPressed(tabs.tabA.gameObject.GetInstanceID());
            // The lit tab C still takes its press after the reset.
            tabs.tabC.OnObjectPressed(tabs.tabC.gameObject.GetInstanceID());
            Put("screen-tabs", afterC + "," + afterB + "," + tabs.IsTabCActive() + "," + tabs.tabA.selected + "," +
                tabs.tabC.selected);

            // The popup opens once for a tapped row and reports its close.
            GameObject pop = new GameObject("Popup");
            PlayerDetailsPopup popup = pop.AddComponent<PlayerDetailsPopup>();
            popup.nameText = Label(pop.transform, "PopupName");
            popup.secondText = Label(pop.transform, "PopupSecond");
            popup.flagLabelText = Label(pop.transform, "PopupFlag");
            popup.rankText = Label(pop.transform, "PopupRank");
            board.detailsPopup = popup;
            board.detailsPopup.closed.AddListener(board.gameObject, nameof(LeaderboardController.OnPopupClosed));
            GameObject group = new GameObject("Buttons");
            board.buttonGroup = group.AddComponent<ButtonGroup>();
            GameObject back = new GameObject("Back");
            back.transform.parent = group.transform;
            MenuButton backButton = back.AddComponent<MenuButton>();
            yield return null;
            popup.SetVisible(false);
            Services.PlayerRoster.Players[40] = new PlayerObj(40, "Ada", "Quick", 3, new List<VornSkinItem>(),
                                                              new List<VornSkinItem>(), Color.white, Color.white,
                                                              Color.white, Color.white);
            LeaderboardItemView tapped = board.rowsById[40];
            tapped.OnPressed();
            string first = popup.IsVisible() + ":" + popup.nameText.text + ":" + popup.rankText.text;
            bool buttonsWhileShown = backButton.IsInteractable();
            board.rowsById[41].OnPressed();
            string second = popup.record.GetPlayerId().ToString();
            popup.Close();
            Put("screen-popup", first + "|" + second + "|" + popup.IsVisible());
            Put("screen-buttons", buttonsWhileShown + "," + backButton.IsInteractable());

            // The scroll to the player's row: the top, the bottom and the middle.
            GameObject area = new GameObject("Area");
            board.scrollArea = area.AddComponent<Pix2dUIScrollableArea>();
            board.scrollArea.contentRoot = root;
            board.scrollArea.VisibleLength = 100f;
            List<string> scrolls = new List<string>();
            foreach (float focus in new[] { 4f, board.rows.Count - 4f, board.rows.Count - 5f })
            {
                LeaderboardController.focusRow = focus;
                board.scrollArea.SetValueQuietly(0.5f);
                board.ScrollToFocus();
                scrolls.Add(ProbeFiles.FloatBits(focus) + ":" + ProbeFiles.FloatBits(board.scrollArea.Value));
            }
            Put("screen-scroll", board.rows.Count + "|" + ProbeFiles.FloatBits(LeaderboardItemView.rowHeight) + "|" +
                ProbeFiles.FloatBits(board.scrollArea.ContentLength) + "|" + string.Join(",", scrolls.ToArray()));

            // A row prefab with only its press area: every row of the list is
            // still built, a player's row and a medal ghost's alike, and the
            // press still reports the row.
            GameObject bare = new GameObject("BareRow");
            LeaderboardItemView bareView = bare.AddComponent<LeaderboardItemView>();
            bareView.pressButton = Button(bare.transform, "Press");
            bare.SetActive(false);
            GameObject plain = new GameObject("PlainBoard");
            plain.SetActive(false);
            LeaderboardController plainBoard = plain.AddComponent<LeaderboardController>();
            plainBoard.rowPrefab = bareView;
            plainBoard.listRoot = new GameObject("PlainRoot");
            plain.SetActive(true);
            yield return null;
            plainBoard.playerRank = 20;
            plainBoard.ShowList(m_Board);
            int online = plainBoard.rows.Count;
            plainBoard.ShowLocal();
            List<string> bareRows = new List<string>();
            foreach (LeaderboardItemView row in plainBoard.rows)
                bareRows.Add(row.GetPlayerId() + ":" + row.GetRank() + ":" + row.state);
            string heard = "none";
            plainBoard.rows[0].tapped.AddListener(gameObject, nameof(OnBareTapped));
            m_BareTapped = null;
            plainBoard.rows[0].OnPressed();
            heard = m_BareTapped ?? heard;
            Put("screen-bare", online + "|" + string.Join(",", bareRows.ToArray()) + "|" + heard);
        }

        public void OnFinalPlace(int place) { m_Heard.Add("final:" + place); }

        string m_BareTapped;
        public void OnBareTapped(Misc.ScoreRecord record) { m_BareTapped = record.GetPlayerId().ToString(); }

        static Ghosts.GhostFollower Runner(int id, float x)
        {
            GameObject go = new GameObject("Ghost" + id);
            go.transform.position = new Vector3(x, 0f, 0f);
            Ghosts.GhostFollower follower = go.AddComponent<Ghosts.GhostFollower>();
            follower.enabled = false;
            follower.playerId = id;
            return follower;
        }

        static readonly Vector3 BarPlace = new Vector3(-100f, 40f, 5f);

        RaceProgressBar Bar(string name, float finishX, Vector3 at, GameObject markerPrefab)
        {
            new GameObject("Finish" + name).AddComponent<Course.FinishLine>().transform.position =
                new Vector3(finishX, 0f, 0f);
            GameObject barObject = new GameObject("Bar" + name);
            barObject.transform.position = at;
            barObject.AddComponent<MeshFilter>();
            barObject.AddComponent<MeshRenderer>();
            Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(barObject, Collection(new[] { "bar" }), "bar");
            barObject.transform.localScale = new Vector3(100.5f, 1f, 1f);
            GameObject holder = new GameObject("Progress" + name);
            holder.SetActive(false);
            RaceProgressBar bar = holder.AddComponent<RaceProgressBar>();
            bar.placeText = Label(holder.transform, "Place");
            bar.barSprite = barObject.transform;
            bar.bar = barObject;
            bar.markerPrefab = markerPrefab;
            holder.SetActive(true);
            return bar;
        }

        string Markers(RaceProgressBar bar)
        {
            List<string> seen = new List<string>();
            foreach (Menus.PositionalBubbleHead head in bar.markers)
                seen.Add(head.GetPlayerId() + ":" + ProbeFiles.FloatBits(head.transform.position.x) + ":" +
                         ProbeFiles.FloatBits(head.transform.position.z));
            return bar.placeText.text + "|" + string.Join(",", seen.ToArray());
        }

        /// The race's progress bar over a finish at x 500 with two ghosts:
        /// its scale, the place as the player passes one and the other moves
        /// on, the final place, a second bar without a finish past x 0, and a
        /// third that starts before the course's finish line exists.
        IEnumerator Progress()
        {
            GameObject level = new GameObject("Race");
            level.SetActive(false);
            GameController.Instance = level.AddComponent<GameController>();
            RaceProgressBar.finalPlace.AddListener(gameObject, nameof(OnFinalPlace));
            List<Ghosts.GhostFollower> ghosts = new List<Ghosts.GhostFollower> { Runner(7, 250f), Runner(8, 50f) };
            GhostRace.Followers.Clear();
            GhostRace.Followers.AddRange(ghosts);
            GhostRace.PlayerX = 100f;
            RaceProgressBar bar = Bar("A", 500f, BarPlace, null);
            yield return null;
            Put("progress-bar", ProbeFiles.FloatBits(bar.barLength) + "," + ProbeFiles.FloatBits(bar.unitsPerWorldX));
            yield return null;
            Put("progress-1", Markers(bar));
            GhostRace.PlayerX = 300f;
            ghosts[1].transform.position = new Vector3(620f, 0f, 0f);
            yield return null;
            string passed = Markers(bar) + "|" + Colour(bar.placeText.color);
            ghosts[1].transform.position = new Vector3(650f, 0f, 0f);
            yield return null;
            Put("progress-2", passed + "|" + Markers(bar));
            m_Heard.Clear();
            GameController.RunFinished.Send();
            Put("progress-final", Heard());
            Destroy(bar.gameObject);
            RaceProgressBar stuck = Bar("B", 0f, BarPlace, null);
            yield return null;
            yield return null;
            Put("progress-none", Markers(stuck) + "|" + ProbeFiles.FloatBits(stuck.unitsPerWorldX));
            Destroy(stuck.gameObject);
            // A bar that starts before its course is built takes its scale when the level is.
            RaceProgressBar late = Bar("D", 400f, BarPlace, null);
            Course.FinishLine finish = Course.FinishLine.current;
            Course.FinishLine.current = null;
            yield return null;
            string unscaled = ProbeFiles.FloatBits(late.unitsPerWorldX);
            Course.FinishLine.current = finish;
            Levels.LevelBuilder.LevelBuilt.Send();
            Put("progress-late", unscaled + "," + ProbeFiles.FloatBits(late.unitsPerWorldX));
            Destroy(late.gameObject);
        }

        // The heads' flat colours: the head square (the player's tinted), then
        // the two badge squares of medals 1 to 3.
        static readonly string[] HeadLooks =
            { "head", "badge-a-1", "badge-b-1", "badge-a-2", "badge-b-2", "badge-a-3", "badge-b-3" };
        static readonly Color[] HeadColours =
        {
            Color.white, new Color(1f, 0f, 0f, 1f), new Color(1f, 1f, 0f, 1f), new Color(0f, 0f, 1f, 1f),
            new Color(0f, 1f, 1f, 1f), new Color(1f, 0.5f, 0f, 1f), new Color(0f, 1f, 0f, 1f),
        };
        public const float HeadsFinish = 400f;
        static readonly Vector3 HeadsBarPlace = new Vector3(-100f, 1040f, 5f);
        const float HeadsView = 150f;

        /// A rig of one root bone and no pictures, read through a data asset
        /// (its text, the HudRig resource, stands in for a document), so that
        /// a face cloned with its head builds its own skeleton.
        static SkeletonDataAsset EmptyRig()
        {
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            data.bones.Add(new Sinew.BoneData("root", null));
            return ProbeSprites.RigAsset(ProbeSprites.Collection("none"), "HudRig", data);
        }

        static Pix2dSprite HeadPart(string name, Transform head, Pix2dSpriteCollectionData looks, string look, float up)
        {
            Pix2dSprite part = ProbeSprites.Sprite(new GameObject(name), looks, look);
            part.transform.parent = head;
            part.transform.localPosition = new Vector3(0f, up, 0f);
            part.transform.localScale = Vector3.one;
            return part;
        }

        /// The bar's marker: a 10-unit head square with its face dressed over
        /// the empty rig and a medal badge of two squares 12 and 24 units
        /// above it, hidden; kept out of sight, since clones of it are drawn.
        static GameObject HeadTemplate()
        {
            Pix2dSpriteCollectionData looks = ProbeSprites.Flat(HeadLooks, HeadColours);
            GameObject head = new GameObject("HeadTemplate");
            ProbeSprites.Sprite(head, looks, "head");
            head.transform.position = new Vector3(-5000f, -5000f, 0f);
            head.transform.localScale = new Vector3(10f, 10f, 1f);
            Menus.PositionalBubbleHead bubble = head.AddComponent<Menus.PositionalBubbleHead>();
            GameObject face = new GameObject("Face");
            face.transform.parent = head.transform;
            face.transform.localPosition = Vector3.zero;
            face.AddComponent<MeshFilter>();
            face.AddComponent<MeshRenderer>();
            SkeletonAnimation rig = face.AddComponent<SkeletonAnimation>();
            rig.dataAsset = EmptyRig();
            rig.Initialize();
            bubble.skinApplier = face.AddComponent<Skins.VornSkinApplier>();
            bubble.badge = head.AddComponent<Menus.MedalBadge>();
            bubble.badge.spriteA = HeadPart("BadgeA", head.transform, looks, "badge-a-1", 1.2f);
            bubble.badge.spriteB = HeadPart("BadgeB", head.transform, looks, "badge-b-1", 2.4f);
            bubble.badge.Hide();
            return head;
        }

        /// The bar's heads drawn: the player and three medal ghosts on a bar
        /// over a finish at x 400, their markers placed by progress, with a
        /// camera of its own over them and a screenshot.
        IEnumerator ProgressHeads()
        {
            Catalogue.CatalogueItems.EnsureLoaded(new Catalogue.CatalogueItems());
            GameObject level = new GameObject("RaceHeads");
            level.SetActive(false);
            GameController.Instance = level.AddComponent<GameController>();
            List<Ghosts.GhostFollower> ghosts = new List<Ghosts.GhostFollower> { Runner(-3, 60f), Runner(-2, 300f), Runner(-1, 340f) };
            GhostRace.Followers.Clear();
            GhostRace.Followers.AddRange(ghosts);
            GhostRace.PlayerX = 180f;
            GameObject template = HeadTemplate();
            RaceProgressBar bar = Bar("C", HeadsFinish, HeadsBarPlace, template);
            yield return null;
            GhostRace.FollowersReady.Send(ghosts);
            GameObject eye = new GameObject("HeadsEye");
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = HeadsView;
            view.depth = 10f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;
            eye.transform.position = new Vector3(0f, 1050f, -10f);
            yield return null;
            yield return null;
            List<string> heads = new List<string>();
            foreach (Menus.PositionalBubbleHead head in bar.markers)
                heads.Add(head.GetPlayerId() + ":" + ProbeFiles.FloatBits(head.transform.position.x) + ":" +
                          ProbeFiles.FloatBits(head.transform.position.y));
            Put("heads", ProbeFiles.FloatBits(bar.unitsPerWorldX) + "|" + string.Join(",", heads.ToArray()));
            Put("heads-view", ProbeFiles.FloatBits(HeadsView) + "," + ProbeFiles.FloatBits(0f) + "," +
                ProbeFiles.FloatBits(1050f) + "," + ScreenSize());
            m_Shot = "race-heads.png";
            yield return null;
            yield return null;
            Destroy(eye);
            Destroy(bar.gameObject);
        }

        static string ScreenSize() { return VeltoEngine.Screen.width + "," + VeltoEngine.Screen.height; }

        static Pix2dTextMesh Label(Transform parent, string name)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            return go.AddComponent<Pix2dTextMesh>();
        }

        static MenuButton Button(Transform parent, string name)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            return go.AddComponent<MenuButton>();
        }

        /// One finished run on a fresh panel: the run time is the mountain's
        /// bronze threshold plus a step per case, so every run earns a medal.
        IEnumerator Results(string name, int mountain, float unused)
        {
            LevelOrder.CurrentMountain = mountain;
            float bronze = MedalRules.GetThreshold((Mountain)mountain, Medal.Bronze);
            float run = name == "slower" ? Mathf.Round(bronze * 100f) / 100f : Mathf.Round(bronze * 100f) / 100f - 1f;
            GameObject panel = new GameObject("Results");
            panel.transform.localPosition = new Vector3(0f, 500f, 0f);
            RunResults results = panel.AddComponent<RunResults>();
            Transform t = panel.transform;
            results.timeLabel = Label(t, "Time");
            results.bestLabel = Label(t, "Best");
            results.crashesLabel = Label(t, "Crashes");
            results.boostsLabel = Label(t, "Boosts");
            results.flipsLabel = Label(t, "Flips");
            results.coinsLabel = Label(t, "CoinsText");
            results.rankLabel = Label(t, "Rank");
            results.rankGainLabel = Label(t, "Gain");
            results.rankGainGroup = new GameObject("GainGroup");
            results.rankGainGroup.SetActive(false);
            results.buttonA = Button(t, "Retry");
            results.nextButton = Button(t, "Next");
            results.buttonC = Button(t, "Menu");
            results.buttonD = Button(t, "Shop");
            yield return null;
            string hiddenAtStart = results.timeLabel.GetComponent<Renderer>().enabled + ":" + results.nextButton.IsInteractable();
            float bestBefore = StateModel.GetBestTime(mountain);
            Timer.timeSignal.Send(run);
            Rider.VornController.Stats stats = new Rider.VornController.Stats();
            stats.crashes = 3;
            stats.boosts = 4;
            stats.flips = 5;
            Rider.VornController.StatsReported.Send(stats);
            CoinCounter.StatsSignal.Send(new CoinCounter.Stats(12, 2));
            string shown = results.timeLabel.GetComponent<Renderer>().enabled + ":" + results.timeLabel.text + ":" +
                           results.bestLabel.text + ":" + Colour(results.timeLabel.color) + ":" +
                           results.nextButton.IsInteractable() + ":" + results.crashesLabel.text + "/" +
                           results.boostsLabel.text + "/" + results.flipsLabel.text + "/" + results.coinsLabel.text;
            // The slide (0.5 s delay and 1 s) and the server's answers.
            for (int i = 0; i < 600 && (m_Heard.FindAll(h => h.StartsWith("place:")).Count < (name == "slower" ? 1 : 2)); i++)
                yield return null;
            yield return StartCoroutine(Wait(5));
            Put("results-" + name, ProbeFiles.FloatBits(run) + "|" + ProbeFiles.FloatBits(bestBefore) + "|" + hiddenAtStart + "|" + shown + "|" +
                F(panel.transform.localPosition.y) + "|" + results.rankLabel.text + ":" + Colour(results.rankLabel.color) +
                ":" + results.rankGainGroup.activeSelf + ":" + results.rankGainLabel.text + "|" + Heard() + "|" +
                ProbeFiles.FloatBits(StateModel.GetBestTime(mountain)));
            Destroy(panel);
            Destroy(results.rankGainGroup);
            yield return null;
        }

        static string Colour(Color c)
        {
            return F(Mathf.Round(c.r * 100f) / 100f) + ";" + F(Mathf.Round(c.g * 100f) / 100f) + ";" +
                   F(Mathf.Round(c.b * 100f) / 100f);
        }
    }
}
