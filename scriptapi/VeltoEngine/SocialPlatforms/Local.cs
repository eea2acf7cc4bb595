using System;
using System.Collections.Generic;

namespace VeltoEngine.SocialPlatforms
{
    /// A social platform that needs no online service: users, achievements
    /// and one leaderboard live in lists in memory, filled with a fixed
    /// sample set whenever the local user authenticates, and every request is
    /// answered at once from them. Reports change the lists only; nothing is
    /// stored. Install it with SocialAccess.Platform = new Local().
    public class Local : ISocialService
    {
        List<UserProfile> m_Friends = new List<UserProfile>();
        List<UserProfile> m_Users = new List<UserProfile>();
        List<AchievementDescription> m_AchievementDescriptions = new List<AchievementDescription>();
        List<Achievement> m_Achievements = new List<Achievement>();
        List<Leaderboard> m_Leaderboards = new List<Leaderboard>();
        Texture m_DefaultTexture;

        // Shared by every Local object.
        static LocalUser m_LocalUser;
        static Comparison<Score> s_ScoreComparison;

        const string kLocalUserID = "1000";
        const string kLocalUserName = "Velto Rider";
        const string kLeaderboardID = "mountain.times";
        const string kLeaderboardTitle = "Mountain times";
        const string kScoreSuffix = " points";
        const string kNotAuthenticated = "The local user is not authenticated: authenticate it first.";
        const string kNoSuchLeaderboard = "There is no leaderboard of that ID.";
        const string kNoSuchAchievement = "There is no achievement of that ID.";

        public ILocalUser LocalUser
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalUser();
                return m_LocalUser;
            }
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!VerifyUser())
                return;
            List<UserProfile> found = new List<UserProfile>();
            foreach (string userID in userIDs)
            {
                foreach (UserProfile user in m_Users)
                {
                    if (user.id == userID)
                        found.Add(user);
                }
                foreach (UserProfile friend in m_Friends)
                {
                    if (friend.id == userID)
                        found.Add(friend);
                }
            }
            callback(found.ToArray());
        }

        /// Raises the first achievement of the ID whose progress is not above
        /// the new one; else adds one when the ID is described.
        public void ReportProgress(string achievementID, double progress, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Achievement achievement in m_Achievements)
            {
                if (achievement.id == achievementID && achievement.percentCompleted <= progress)
                {
                    if (progress >= 100.0)
                        achievement.SetCompleted(true);
                    achievement.SetHidden(false);
                    achievement.SetLastReportedDate(DateTime.Now);
                    achievement.percentCompleted = progress;
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            foreach (AchievementDescription description in m_AchievementDescriptions)
            {
                if (description.id == achievementID)
                {
                    m_Achievements.Add(new Achievement(achievementID, progress, progress >= 100.0, false, DateTime.Now));
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError(kNoSuchAchievement);
            if (callback != null)
                callback(false);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_AchievementDescriptions.ToArray());
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_Achievements.ToArray());
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        /// Appends an unranked score of the local user; ranks come with the next load.
        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == board)
                {
                    List<Score> scores = new List<Score>((Score[])leaderboard.scores);
                    scores.Add(new Score(board, score, LocalUser.id, DateTime.Now, score + kScoreSuffix, 0));
                    leaderboard.SetScores(scores.ToArray());
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError(kNoSuchLeaderboard);
            if (callback != null)
                callback(false);
        }

        public void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == leaderboardID)
                {
                    SortScores(leaderboard);
                    if (callback != null)
                        callback(leaderboard.scores);
                    return;
                }
            }
            Debug.LogError(kNoSuchLeaderboard);
            if (callback != null)
                callback(new Score[0]);
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public void ShowAchievementsUI()
        {
            Debug.Log("The in-memory social platform has no achievements view.");
        }

        public void ShowLeaderboardUI()
        {
            Debug.Log("The in-memory social platform has no leaderboard view.");
        }

        /// Signs the local user in and fills the lists with the sample set
        /// (again on every authentication: nothing clears them).
        public void Authenticate(ILocalUser user, Action<bool> callback)
        {
            LocalUser thisUser = (LocalUser)user;
            m_DefaultTexture = CreateDummyTexture(32, 32);
            PopulateStaticData();
            thisUser.SetAuthenticated(true);
            thisUser.SetUnderage(false);
            thisUser.SetUserID(kLocalUserID);
            thisUser.SetUserName(kLocalUserName);
            thisUser.SetImage(m_DefaultTexture);
            if (callback != null)
                callback(true);
        }

        public void LoadFriends(ILocalUser user, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            ((LocalUser)user).SetFriends(m_Friends.ToArray());
            if (callback != null)
                callback(true);
        }

        /// Takes title and scores from every leaderboard of its ID, then ranks them.
        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            Leaderboard target = (Leaderboard)board;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == target.id)
                {
                    target.SetTitle(leaderboard.title);
                    target.SetScores(leaderboard.scores);
                    target.SetMaxRange((uint)leaderboard.scores.Length);
                }
            }
            SortScores(target);
            SetLocalPlayerScore(target);
            if (callback != null)
                callback(true);
        }

        /// Every request completes before it returns: nothing is ever loading.
        public bool GetLoading(ILeaderboard board)
        {
            VerifyUser();
            return false;
        }

        bool VerifyUser()
        {
            if (!LocalUser.authenticated)
            {
                Debug.LogError(kNotAuthenticated);
                return false;
            }
            return true;
        }

        /// Ranks the shared Score objects 1, 2, ... from the highest value;
        /// the leaderboard's array keeps its order.
        void SortScores(Leaderboard board)
        {
            List<Score> sorted = new List<Score>((Score[])board.scores);
            if (s_ScoreComparison == null)
                s_ScoreComparison = (first, second) => second.value.CompareTo(first.value);
            sorted.Sort(s_ScoreComparison);
            for (int i = 0; i < sorted.Count; ++i)
                sorted[i].SetRank(i + 1);
        }

        void SetLocalPlayerScore(Leaderboard board)
        {
            foreach (Score score in board.scores)
            {
                if (score.userID == LocalUser.id)
                {
                    board.SetLocalUserScore(score);
                    return;
                }
            }
        }

        void PopulateStaticData()
        {
            m_Friends.Add(new UserProfile("Fern Ridge", "1001", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Basalt Jones", "1002", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Scree Walker", "1003", true, UserState.Online, m_DefaultTexture));
            m_Users.Add(new UserProfile("Moraine Kid", "1004", false, UserState.Offline, m_DefaultTexture));
            m_Users.Add(new UserProfile("Col Runner", "1005", false, UserState.Offline, m_DefaultTexture));

            m_AchievementDescriptions.Add(new AchievementDescription("summit", "First summit", m_DefaultTexture,
                "Reached the top of a mountain.", "Reach the top of a mountain.", false, 10));
            m_AchievementDescriptions.Add(new AchievementDescription("gold", "Gold medal", m_DefaultTexture,
                "Beat a mountain's gold time.", "Beat a mountain's gold time.", false, 20));
            m_AchievementDescriptions.Add(new AchievementDescription("coins", "Coin collector", m_DefaultTexture,
                "Collected a hundred coins.", "Collect a hundred coins.", false, 15));

            Leaderboard leaderboard = new Leaderboard();
            leaderboard.SetTitle(kLeaderboardTitle);
            leaderboard.id = kLeaderboardID;
            DateTime yesterday = DateTime.Now.AddDays(-1);
            leaderboard.SetScores(new Score[] {
                new Score(kLeaderboardID, 300, m_Friends[0].id, yesterday, "300" + kScoreSuffix, 1),
                new Score(kLeaderboardID, 255, m_Friends[1].id, yesterday, "255" + kScoreSuffix, 2),
                new Score(kLeaderboardID, 55, m_Friends[2].id, yesterday, "55" + kScoreSuffix, 3),
                new Score(kLeaderboardID, 10, m_Users[0].id, yesterday, "10" + kScoreSuffix, 4),
            });
            m_Leaderboards.Add(leaderboard);
        }

        /// White where x AND y is above 0, gray elsewhere: a lattice that
        /// shows the image is a placeholder.
        static Texture CreateDummyTexture(int width, int height)
        {
            Texture2D texture = new Texture2D(width, height);
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                    texture.SetPixel(x, y, (x & y) > 0 ? Color.white : Color.gray);
            }
            texture.Apply();
            return texture;
        }
    }
}
