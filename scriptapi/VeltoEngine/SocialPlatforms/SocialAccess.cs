using System;

namespace VeltoEngine.SocialPlatforms
{
    /// The one entry point of scripts to the social service of the device.
    /// Every call goes, unchanged, to the active platform.
    public static class SocialAccess
    {
        public static ISocialService Platform
        {
            get { return PlatformSelector.Instance; }
            set { PlatformSelector.Instance = value; }
        }

        public static ILocalUser LocalUser
        {
            get { return Platform.LocalUser; }
        }

        public static void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            Platform.LoadUsers(userIDs, callback);
        }

        public static void ReportProgress(string achievementID, double progress, Action<bool> callback)
        {
            Platform.ReportProgress(achievementID, progress, callback);
        }

        public static void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            Platform.LoadAchievementDescriptions(callback);
        }

        public static void LoadAchievements(Action<IAchievement[]> callback)
        {
            Platform.LoadAchievements(callback);
        }

        public static IAchievement CreateAchievement()
        {
            return Platform.CreateAchievement();
        }

        public static void ReportScore(long score, string board, Action<bool> callback)
        {
            Platform.ReportScore(score, board, callback);
        }

        public static void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            Platform.LoadScores(leaderboardID, callback);
        }

        public static ILeaderboard CreateLeaderboard()
        {
            return Platform.CreateLeaderboard();
        }

        public static void ShowAchievementsUI()
        {
            Platform.ShowAchievementsUI();
        }

        public static void ShowLeaderboardUI()
        {
            Platform.ShowLeaderboardUI();
        }
    }
}
