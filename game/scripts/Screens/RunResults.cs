using System.Collections.Generic;
using Enums;
using Hud;
using Levels;
using Profile;
using Rider;
using Scenes;
using Services;
using Signals;
using Skins;
using Sound;
using Util;
using Worlds;
using VeltoEngine;

namespace Screens
{
    /// The panel of a finished run: it slides in with the run's time
    /// against the best, both medals, the statistics and coins, dresses the
    /// player's character, stores the time, announces a better medal, a
    /// newly opened mountain and overall progress, then asks the score
    /// server for the rank and shows the places gained.
    public class RunResults : MonoBehaviour
    {
        public static readonly Signal NewBest = new Signal();
        public static readonly Signal MedalImproved = new Signal(typeof(Medal));
        public static readonly Signal NextUnlocked = new Signal(typeof(Mountain));
        public static readonly Signal ProgressReached = new Signal(typeof(int));

        // Light enough to read at 4.5:1 on the results' night-blue panels.
        public static readonly Color BetterColour = new Color(115f / 255f, 1f, 115f / 255f, 1f);
        public static readonly Color WorseColour = new Color(1f, 184f / 255f, 173f / 255f, 1f);

        public MenuButton buttonD;
        public Object unused;
        public Pix2dTextMesh timeLabel;
        public Pix2dTextMesh bestLabel;
        public MedalIcon runMedalIcon;
        public MedalIcon bestMedalIcon;
        public Pix2dTextMesh crashesLabel;
        public Pix2dTextMesh boostsLabel;
        public Pix2dTextMesh flipsLabel;
        public Pix2dTextMesh coinsLabel;
        public Pix2dTextMesh rankLabel;
        public Pix2dTextMesh rankGainLabel;
        public GameObject rankGainGroup;
        public VornSkinApplier skinApplier;
        public MedalAward forwardTarget;
        public MenuButton buttonA;
        public MenuButton nextButton;
        public MenuButton buttonC;
        public int rank;
        public float bestTime;
        public float runTime;

        static string Text(int value) { return value.ToString(System.Globalization.CultureInfo.InvariantCulture); }

        /// A box's text: what it counts, then the count.
        static string Captioned(string caption, string value) { return caption + " " + value; }

        static int Mountain { get { return LevelOrder.CurrentMountain; } }

        void Start()
        {
            Timer.timeSignal.AddListener(gameObject, nameof(ShowResults));
            VornController.StatsReported.AddListener(gameObject, nameof(ShowRunStats));
            CoinCounter.StatsSignal.AddListener(gameObject, nameof(ShowCoins));
            RaceProgressBar.finalPlace.AddListener(gameObject, nameof(Forward));
            buttonA.Clicked.AddListener(gameObject, nameof(Retry));
            nextButton.Clicked.AddListener(gameObject, nameof(LoadNext));
            buttonC.Clicked.AddListener(gameObject, nameof(LoadMenu));
            buttonD.Clicked.AddListener(gameObject, nameof(LoadScores));
            nextButton.SetInteractable(false);
            SetRenderers(false);
        }

        public void ShowRunStats(VornController.Stats stats)
        {
            crashesLabel.text = Captioned(Names.ResultTexts.Crashes, Text(stats.crashes));
            boostsLabel.text = Captioned(Names.ResultTexts.Boosts, Text(stats.boosts));
            flipsLabel.text = Captioned(Names.ResultTexts.Flips, Text(stats.flips));
            Debug.Log(Literals.ResultsShown + crashesLabel.text + ", " + boostsLabel.text + ", " + flipsLabel.text);
        }

        public void ShowCoins(CoinCounter.Stats stats)
        {
            coinsLabel.text = Captioned(Names.ResultTexts.Coins,
                                        Text(stats.coins) + Literals.CoinSeparator + Text(stats.extraCount));
            Debug.Log(Literals.ResultsShown + coinsLabel.text);
        }

        public void Forward(int place) { forwardTarget.ShowMedal(place); }

        public void SetRenderers(bool on)
        {
            foreach (Renderer view in GetComponentsInChildren<Renderer>())
                view.enabled = on;
        }

        public void Retry() { SceneLoader.LoadLevel(Names.Levels.Play); }
        public void LoadMenu() { SceneLoader.LoadLevel(Names.Levels.Start); }
        /// The leaderboard of the mountain just ridden.
        public void LoadScores() { SceneLoader.LoadLevel(Literals.LeaderboardScene); }

        /// The next mountain goes through run preparation, as a ride from
        /// the mountain selection does, so its medal ghosts race along.
        public void LoadNext()
        {
            nextButton.Clicked.RemoveListener(gameObject, nameof(LoadNext));
            LevelOrder.CurrentMountain = LevelOrder.NextMountain();
            SceneLoader.LoadLevel(Menus.Literals.RunPreparationScene);
        }

        /// The tutorial has no medal times: its runs earn no medal.
        static int MedalOf(float time) { return MedalRules.EarnedMedal((Mountain)Mountain, time); }

        public void ShowResults(float seconds)
        {
            SetRenderers(true);
            runTime = seconds;
            bestTime = StateModel.GetBestTime(Mountain);
            Twine.To(transform, 1f, new TweenParms().Prop(Hud.Literals.PositionMember, Vector3.zero)
                .Ease(EaseKind.ElasticOut).Delay(0.5f).OnComplete(OnShown));
            // A run without a selected player (the race loaded on its own)
            // shows its time; there is no one to store or rank it for.
            if (!StateModel.HasCurrent)
            {
                Debug.Log(Literals.ResultsWithoutPlayer);
                ShowTimes(runTime, bestTime);
                return;
            }
            PlayerObj player = StateModel.Current.Player;
            Debug.Log(Literals.ResultsPlayer + player.Name + " " + player.Colour8 + " " + player.Colour10 + " " +
                      player.Colour17 + " " + player.Colour18);
            if (skinApplier != null)
                skinApplier.ApplyDefaults(player.EquippedItems, player.Colour10, player.Colour8, player.Colour17,
                                          player.Colour18, 0);
            // A run that beats the best (or is the first) shows as the best it has just set.
            ShowTimes(runTime, bestTime == 0f || runTime < bestTime ? runTime : bestTime);
            bool stored = StateModel.SubmitBestTime(Mountain, runTime);
            SoundManager.PlayOneShot(stored ? SoundId.Effect28 : SoundId.Effect29, 1f, false);
            int oldMedal = MedalOf(bestTime);
            int newMedal = MedalOf(runTime);
            if (oldMedal < newMedal)
                MedalImproved.Send((Medal)newMedal);
            CheckProgress();
            bool last = Mountain == (int)Enums.Mountain.Mountain44;
            bool next = MedalOf(StateModel.GetBestTime(Mountain)) != 0 && !last;
            nextButton.SetInteractable(next);
            if (next && oldMedal == 0)
                NextUnlocked.Send((Mountain)LevelOrder.NextMountain());
        }

        /// The run's time, green where it is the best (a new best shows as
        /// both), and the best shown.
        void ShowTimes(float run, float best)
        {
            timeLabel.text = Captioned(Names.ResultTexts.Time, Helpers.TimeToText(run));
            bestLabel.text = Captioned(Names.ResultTexts.Best, Helpers.TimeToText(best));
            timeLabel.color = run <= best || best == 0f ? BetterColour : WorseColour;
            ShowMedal(runMedalIcon, MedalOf(run));
            ShowMedal(bestMedalIcon, MedalOf(best));
        }

        static void ShowMedal(MedalIcon icon, int medal)
        {
            if (icon == null)
                return;
            if (medal == 0)
                icon.GetComponent<Renderer>().enabled = false;
            icon.SetMedal((Medal)medal);
        }

        static void CheckProgress()
        {
            bool allGold = true;
            foreach (Mountain m in System.Enum.GetValues(typeof(Mountain)))
                if (MedalRules.HasMedalTimes(m) && MedalRules.MedalForTime(m, StateModel.GetBestTime((int)m)) != 3)
                    allGold = false;
            if (allGold && StateModel.GetProgress() != 2)
            {
                StateModel.SetProgress(2);
                ProgressReached.Send(2);
            }
            float lastBest = StateModel.GetBestTime((int)Enums.Mountain.Mountain44);
            if (MedalRules.MedalForTime(Enums.Mountain.Mountain44, lastBest) != 0 && StateModel.GetProgress() == 0)
            {
                StateModel.SetProgress(1);
                ProgressReached.Send(1);
            }
        }

        /// A local player (negative id) is registered with the player server
        /// here, under its own profile: the roster moves its save to the new
        /// id. Creating a player instead would select a second profile with
        /// an empty save, and offline that loses the run's progress.
        public void OnShown()
        {
            if (!StateModel.HasCurrent)
                return;
            if (StateModel.GetId() >= 0)
            {
                SubmitTimes(runTime, bestTime);
                return;
            }
            PlayerRoster.RegisterResult.AddListener(gameObject, nameof(OnPlayerRegistered));
            PlayerObj player = StateModel.Current.Player;
            CoroutineHost.Run(PlayerRoster.RegisterPlayer(player.Name, player.SecondName, player.Number,
                                                          player.EquippedItems, player.ClassColours));
        }

        /// The registration's answer: the new id, or 0 when it failed, which
        /// keeps the local player selected and submits nothing.
        public void OnPlayerRegistered(int id)
        {
            PlayerRoster.RegisterResult.RemoveListener(gameObject, nameof(OnPlayerRegistered));
            if (id == 0)
                return;
            PlayerRoster.SelectPlayer(id);
            SubmitTimes(runTime, bestTime);
        }

        /// Which rank the next answer is: of the new best, of the previous
        /// best after it, or of the kept best.
        const int NoRank = 0;
        const int NewBestRank = 1;
        const int OldBestRank = 2;
        const int KeptBestRank = 3;
        int rankStep;

        /// One listener answers every rank request in turn. A listener added
        /// inside a delivery would hear that same delivery, so the previous
        /// best's request must not register a second one from the first's
        /// handler: it would take the new best's rank as its own.
        void SubmitTimes(float run, float best)
        {
            LeaderboardService.PlaceSignal.AddListener(gameObject, nameof(OnRankAnswer));
            if (best >= run || best == 0f)
            {
                rankStep = NewBestRank;
                LeaderboardService.SubmitScore(run, Mountain, StateModel.GetId());
                NewBest.Send();
            }
            else
            {
                rankStep = KeptBestRank;
                LeaderboardService.SubmitScore(best, Mountain, StateModel.GetId());
            }
        }

        public void OnRankAnswer(int r)
        {
            if (rankStep == NewBestRank)
                OnNewBestRank(r);
            else if (rankStep == OldBestRank)
                OnOldBestRank(r);
            else if (rankStep == KeptBestRank)
                OnRank(r);
        }

        void OnNewBestRank(int r)
        {
            rank = r;
            rankLabel.text = Captioned(Names.ResultTexts.Rank, Text(r));
            rankStep = OldBestRank;
            LeaderboardService.SubmitScore(bestTime, Mountain, StateModel.GetId());
        }

        void OnOldBestRank(int old)
        {
            EndRanks();
            int gain = old - rank;
            if (gain <= 0)
                return;
            rankGainGroup.SetActive(true);
            rankGainLabel.text = Captioned(Names.ResultTexts.Gain, Text(gain));
            rankLabel.color = BetterColour;
        }

        void OnRank(int r)
        {
            EndRanks();
            rankLabel.text = Captioned(Names.ResultTexts.Rank, Text(r));
        }

        void EndRanks()
        {
            rankStep = NoRank;
            LeaderboardService.PlaceSignal.RemoveListener(gameObject, nameof(OnRankAnswer));
        }
    }
}
