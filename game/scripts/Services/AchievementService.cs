using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Enums;
using Game;
using Hud;
using Levels;
using Profile;
using Rider;
using Screens;
using VeltoEngine;

namespace Services
{
    /// Turns game events into Game Center achievements: one rule per
    /// signal, each achievement submitted at 100% until Game Center
    /// confirms it, then flagged in the preferences and never sent again.
    /// Keeps the Game Center alias for the menu's label.
    public class AchievementService : MonoBehaviour
    {
        public static string PlayerName = Literals.NoPlayerName;

        public readonly List<int> wornItems = new List<int>();
        bool subscribed;

        static KTGameCenter Binding { get { return KTGameCenter.Instance; } }

        public static string Identifier(Achievement a) { return ((int)a).ToString(CultureInfo.InvariantCulture); }

        /// The member names (the preference keys) by number, made once: the
        /// rules ask for them on every delivery.
        static readonly string[] s_Keys = MakeKeys();

        static string[] MakeKeys()
        {
            string[] keys = new string[32];
            foreach (Achievement a in System.Enum.GetValues(typeof(Achievement)))
                keys[(int)a] = a.ToString();
            return keys;
        }

        static string KeyOf(Achievement a)
        {
            int n = (int)a;
            return n > 0 && n < s_Keys.Length && s_Keys[n] != null ? s_Keys[n] : a.ToString();
        }

        /// Each flag read from the preferences once a run: only this service
        /// sets them, so the answer stays true until it sets one.
        static readonly int[] s_Flags = new int[32];
        const int Unread = 0;
        const int Unset = 1;
        const int Set = 2;

        public static bool HasAchievementFlag(Achievement a)
        {
            int n = (int)a;
            if (n <= 0 || n >= s_Flags.Length)
                return PlayerPrefs.HasKey(KeyOf(a));
            if (s_Flags[n] == Unread)
                s_Flags[n] = PlayerPrefs.HasKey(KeyOf(a)) ? Set : Unset;
            return s_Flags[n] == Set;
        }

        public static void SetAchievementFlag(Achievement a)
        {
            PlayerPrefs.SetInt(KeyOf(a), 1);
            int n = (int)a;
            if (n > 0 && n < s_Flags.Length)
                s_Flags[n] = Set;
        }

        public static void SubmitAchievement(Achievement a)
        {
            if (HasAchievementFlag(a))
                return;
            // A plain reference test first: most deliveries find no binding or no sign-in.
            KTGameCenter binding = Binding;
            if (ReferenceEquals(binding, null) || binding == null || !binding.IsAuthenticated())
                return;
            binding.SubmitAchievement(100, Identifier(a), true);
        }

        public static void ShowAchievements()
        {
            KTGameCenter binding = Binding;
            if (binding == null)
                return;
            binding.AuthenticateLocalUser();
            if (binding.IsAuthenticated())
                binding.ShowAchievements();
        }

        public static void ResetAchievements()
        {
            KTGameCenter binding = Binding;
            if (binding != null && binding.IsAuthenticated())
                binding.ResetAchievements();
        }

        void Awake() { RegisterListeners(); }

        void Start()
        {
            RegisterListeners();
            StartCoroutine(SubscribeBindingEvents());
        }

        void OnDestroy() { UnsubscribeBindingEvents(); }

        public void RegisterListeners()
        {
            GameController.RunFinished.AddListener(gameObject, nameof(OnMountainEvent));
            RunResults.MedalImproved.AddListener(gameObject, nameof(OnMedalWon));
            RunResults.NextUnlocked.AddListener(gameObject, nameof(OnNextMountain));
            RunResults.ProgressReached.AddListener(gameObject, nameof(OnGameCompletion));
            LeaderboardService.PlaceSignal.AddListener(gameObject, nameof(OnPlaceReceived));
            GameController.PlayerDied.AddListener(gameObject, nameof(OnDeath));
            VornController.StatsReported.AddListener(gameObject, nameof(OnCharacterStats));
            VornController.AirTime.AddListener(gameObject, nameof(OnCharacterPeak));
            VornController.FlipCompleted.AddListener(gameObject, nameof(OnCountValue));
            CoinCounter.StatsSignal.AddListener(gameObject, nameof(OnCoinStats));
            SkinShop.productBought.AddListener(gameObject, nameof(AnalyticsService.OnProductChosen));
            SkinShop.shopChanged.AddListener(gameObject, nameof(OnWornItemsChanged));
            SkinShop.cartTotalChanged.AddListener(gameObject, nameof(OnScoreValue));
        }

        public void OnMountainEvent()
        {
            if (LevelOrder.CurrentMountain == (int)Mountain.Mountain11)
                SubmitAchievement(Achievement.FirstMountain);
        }

        public void OnMedalWon(Medal medal)
        {
            SubmitAchievement(Achievement.FirstMedal);
            if (medal == Medal.Gold)
                SubmitAchievement(Achievement.FirstGold);
        }

        public void OnNextMountain(Mountain mountain)
        {
            if (mountain == Mountain.Mountain21)
                SubmitAchievement(Achievement.SecondWorldOpen);
            if (mountain == Mountain.Mountain31)
                SubmitAchievement(Achievement.ThirdWorldOpen);
            if (mountain == Mountain.Mountain41)
                SubmitAchievement(Achievement.FourthWorldOpen);
        }

        public void OnGameCompletion(int completion)
        {
            if (completion == 1)
                SubmitAchievement(Achievement.LastMountainMedal);
            if (completion == 2)
                SubmitAchievement(Achievement.AllGold);
            if (StateModel.GetCounter(1) + StateModel.GetCounter(2) + StateModel.GetCounter(0) == 0f)
                SubmitAchievement(Achievement.NoDeaths);
        }

        /// Places 1 to 4 either side of zero; the most negative place has no
        /// magnitude and awards nothing.
        public void OnPlaceReceived(int place)
        {
            if (place == int.MinValue)
                return;
            int magnitude = place < 0 ? -place : place;
            if (magnitude >= 1 && magnitude <= 4)
                SubmitAchievement((Achievement)(27 + magnitude));
        }

        /// A level raced without a player (the tutorial from the menu, a
        /// direct load) has no death counters to read.
        public void OnDeath(Death death)
        {
            if (!StateModel.HasCurrent)
                return;
            int kind = (int)death;
            if (kind == 0 && StateModel.GetCounter(0) > 20f)
                SubmitAchievement(Achievement.ManyDeathsKind0);
            if (kind == 2 && StateModel.GetCounter(2) > 20f)
                SubmitAchievement(Achievement.ManyDeathsKind2);
            if (kind == 1 && StateModel.GetCounter(1) > 20f)
                SubmitAchievement(Achievement.ManyDeathsKind1);
        }

        public void OnCharacterStats(VornController.Stats stats)
        {
            if (stats.boosts > 65)
                SubmitAchievement(Achievement.ManyBoosts);
            if (stats.flips > 20)
                SubmitAchievement(Achievement.ManyFlips);
            if (stats.jumps > 40)
                SubmitAchievement(Achievement.ManyJumps);
            Debug.Log(Literals.StatsJumps + stats.jumps.ToString(CultureInfo.InvariantCulture));
            if (stats.boosts == 1 && stats.jumps == 0)
                SubmitAchievement(Achievement.OneBoostNoJump);
        }

        public void OnCharacterPeak(float value)
        {
            if (value > 4f)
                SubmitAchievement(Achievement.LongAir);
        }

        public void OnCoinStats(CoinCounter.Stats stats)
        {
            if (stats.coins == stats.extraCount)
                SubmitAchievement(Achievement.EvenCoins);
        }

        bool Wears(params int[] items)
        {
            foreach (int item in items)
                if (!wornItems.Contains(item))
                    return false;
            return true;
        }

        public void OnWornItemsChanged(List<VornSkinItem> items)
        {
            wornItems.Clear();
            if (items != null)
                foreach (VornSkinItem item in items)
                    wornItems.Add((int)item);
            if (Wears(136, 126))
                SubmitAchievement(Achievement.LookC);
            if (Wears(108, 128))
                SubmitAchievement(Achievement.LookA);
            if (Wears(129, 139, 118))
                SubmitAchievement(Achievement.LookB);
            if (Wears(104, 41))
                SubmitAchievement(Achievement.LookD);
            if (Wears(124, 188))
                SubmitAchievement(Achievement.LookE);
            if (Wears(124))
                SubmitAchievement(Achievement.LookF);
        }

        public void OnScoreValue(int value)
        {
            if (value > 2000)
                SubmitAchievement(Achievement.CostlyLook);
            if (value > 4000)
                SubmitAchievement(Achievement.PriceyLook);
        }

        public void OnCountValue(int value)
        {
            if (value == 1)
                SubmitAchievement(Achievement.FirstFlip);
        }

        IEnumerator SubscribeBindingEvents()
        {
            yield return new WaitForSeconds(0.5f);
            KTGameCenter binding = Binding;
            if (binding == null)
            {
                Debug.LogWarning(Literals.NoGameCenter);
                yield break;
            }
            binding.AuthenticationEvent += OnAuthenticationResult;
            binding.ScoreSubmittedEvent += OnScoreSubmitted;
            binding.AchievementSubmittedEvent += OnAchievementSubmitted;
            binding.AchievementResetEvent += OnAchievementsReset;
            subscribed = true;
        }

        public void UnsubscribeBindingEvents()
        {
            KTGameCenter binding = Binding;
            if (!subscribed || binding == null)
                return;
            binding.AuthenticationEvent -= OnAuthenticationResult;
            binding.ScoreSubmittedEvent -= OnScoreSubmitted;
            binding.AchievementSubmittedEvent -= OnAchievementSubmitted;
            binding.AchievementResetEvent -= OnAchievementsReset;
            subscribed = false;
        }

        void OnAuthenticationResult(string text)
        {
            Debug.Log(Literals.AuthenticationResult + text);
            StartCoroutine(ReadPlayerAlias());
        }

        void OnScoreSubmitted(string first, string second)
        {
            Debug.Log(Literals.ScoreSubmitted + first + " " + second);
        }

        /// A confirmation flags the achievement; an error or an identifier
        /// that is no decimal number sets nothing (the latter with a warning,
        /// not an exception).
        void OnAchievementSubmitted(string identifier, string error)
        {
            Debug.Log(Literals.AchievementSubmitted + identifier + " " + error);
            if (!string.IsNullOrEmpty(error))
                return;
            int number;
            if (!int.TryParse(identifier, NumberStyles.Integer, CultureInfo.InvariantCulture, out number) ||
                !System.Enum.IsDefined(typeof(Achievement), number))
            {
                Debug.LogWarning(Literals.NotAnAchievement + identifier);
                return;
            }
            Achievement a = (Achievement)number;
            Debug.Log(Literals.AchievementFlagged + a);
            SetAchievementFlag(a);
        }

        void OnAchievementsReset(string text)
        {
            Debug.Log(Literals.AchievementsReset + text);
        }

        IEnumerator ReadPlayerAlias()
        {
            yield return new WaitForSeconds(1f);
            KTGameCenter binding = Binding;
            if (binding == null)
                yield break;
            if (!string.IsNullOrEmpty(binding.Alias))
                PlayerName = binding.Alias;
            Debug.Log(Literals.AliasBefore + binding.Alias + Literals.DisplayNameBefore + binding.DisplayName +
                      Literals.PlayerIdBefore + binding.PlayerId);
        }
    }
}
