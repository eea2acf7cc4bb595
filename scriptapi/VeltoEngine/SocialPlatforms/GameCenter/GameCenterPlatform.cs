using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
    /// The Game Center social platform. The engine answers its requests by
    /// calling the static methods below by name: the list answers (Clear...,
    /// Set...) may come from another thread before the trigger, the answers
    /// that call a script's callback come on the main thread, one per frame.
    public class GameCenterPlatform : ISocialService
    {
        static Action<bool> s_AuthenticateCallback;
        static Action<bool> s_FriendsCallback;
        static Action<IAchievementDescription[]> s_AchievementDescriptionLoaderCallback;
        static Action<IAchievement[]> s_AchievementLoaderCallback;
        static Action<bool> s_ProgressCallback;
        static Action<bool> s_ScoreCallback;
        static Action<IScore[]> s_ScoreLoaderCallback;
        static Action<bool> s_LeaderboardCallback;
        static Action<IUserProfile[]> s_UsersCallback;
        static Action<bool> s_ResetAchievements;

        static AchievementDescription[] s_AchievementDescriptions = new AchievementDescription[0];
        static UserProfile[] s_Friends = new UserProfile[0];
        static UserProfile[] s_Users = new UserProfile[0];
        static LocalUser s_Local;
        static List<GcLeaderboard> s_Leaderboards = new List<GcLeaderboard>();

        // Requests.

        public ILocalUser LocalUser
        {
            get
            {
                if (s_Local == null)
                    s_Local = new LocalUser();
                if (Internal_Authenticated() && s_Local.id == "0")
                    PopulateLocalUser();
                return s_Local;
            }
        }

        public void Authenticate(ILocalUser user, Action<bool> callback)
        {
            s_AuthenticateCallback = callback;
            Internal_Authenticate();
        }

        public void LoadFriends(ILocalUser user, Action<bool> callback)
        {
            s_FriendsCallback = callback;
            Internal_LoadFriends();
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            s_UsersCallback = callback;
            Internal_LoadUsers(userIDs);
        }

        public void ReportProgress(string achievementID, double progress, Action<bool> callback)
        {
            if (!VerifyAuthentication())
                return;
            s_ProgressCallback = callback;
            Internal_ReportProgress(achievementID, progress);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyAuthentication())
                return;
            s_AchievementDescriptionLoaderCallback = callback;
            Internal_LoadAchievementDescriptions();
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyAuthentication())
                return;
            s_AchievementLoaderCallback = callback;
            Internal_LoadAchievements();
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
                return;
            s_ScoreCallback = callback;
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            if (!VerifyAuthentication())
                return;
            s_ScoreLoaderCallback = callback;
            Internal_LoadScores(leaderboardID);
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
                return;
            s_LeaderboardCallback = callback;
            Leaderboard generic = (Leaderboard)board;
            GcLeaderboard gc = new GcLeaderboard(generic);
            s_Leaderboards.Add(gc);
            gc.LoadScores(generic);
        }

        public bool GetLoading(ILeaderboard board)
        {
            if (!VerifyAuthentication())
                return false;
            foreach (GcLeaderboard gc in s_Leaderboards)
                if (gc.Contains((Leaderboard)board))
                    return gc.Loading();
            return false;
        }

        public void ShowAchievementsUI()
        {
            Internal_ShowAchievementsUI();
        }

        public void ShowLeaderboardUI()
        {
            Internal_ShowLeaderboardUI();
        }

        /// Forgets the progress of every achievement of the local player.
        public static void ResetAllAchievements(Action<bool> callback)
        {
            s_ResetAchievements = callback;
            Internal_ResetAllAchievements();
        }

        /// Whether achievements reported from now on show the platform's banner when completed.
        public static void ShowDefaultAchievementCompletionBanner(bool value)
        {
            Internal_ShowDefaultAchievementBanner(value);
        }

        public static void ShowLeaderboardUI(string leaderboardID, TimeScope timeScope)
        {
            Internal_ShowSpecificLeaderboardUI(leaderboardID, (int)timeScope);
        }

        bool VerifyAuthentication()
        {
            if (LocalUser.authenticated)
                return true;
            Debug.Log("Must authenticate first");
            return false;
        }

        static void PopulateLocalUser()
        {
            if (s_Local == null)
                s_Local = new LocalUser();
            s_Local.SetAuthenticated(Internal_Authenticated());
            s_Local.SetUserName(Internal_UserName());
            s_Local.SetUserID(Internal_UserID());
            s_Local.SetUnderage(Internal_Underage());
            s_Local.SetImage(Internal_UserImage());
        }

        // Answers, called by the engine.

        static void AuthenticateCallbackWrapper(int result)
        {
            PopulateLocalUser();
            Action<bool> callback = s_AuthenticateCallback;
            s_AuthenticateCallback = null;
            if (callback != null)
                callback(result == 1);
        }

        static void FriendsCallbackWrapper(int result)
        {
            Action<bool> callback = s_FriendsCallback;
            s_FriendsCallback = null;
            if (callback != null)
                callback(result == 1);
        }

        static void ClearFriends(int size)
        {
            s_Friends = new UserProfile[Math.Max(size, 0)];
        }

        static void SetFriends(GcUserProfileData data, int number)
        {
            data.AddToArray(s_Friends, number);
        }

        static void SetFriendImage(Texture texture, int number)
        {
            SetUserImage(s_Friends, texture, number);
        }

        static void TriggerFriendsCallbackWrapper(int result)
        {
            if (s_Local == null)
                s_Local = new LocalUser();
            s_Local.SetFriends(s_Friends);
            FriendsCallbackWrapper(result);
        }

        static void ClearUsers(int size)
        {
            s_Users = new UserProfile[Math.Max(size, 0)];
        }

        static void SetUser(GcUserProfileData data, int number)
        {
            data.AddToArray(s_Users, number);
        }

        static void SetUserImage(Texture texture, int number)
        {
            SetUserImage(s_Users, texture, number);
        }

        static void TriggerUsersCallbackWrapper()
        {
            Action<IUserProfile[]> callback = s_UsersCallback;
            s_UsersCallback = null;
            if (callback != null)
                callback(s_Users);
        }

        static void SetUserImage(UserProfile[] array, Texture texture, int number)
        {
            if (number >= 0 && number < array.Length && array[number] != null)
                array[number].SetImage(texture);
            else
                Debug.Log("Failed to set the image of user profile " + number);
        }

        static void ClearAchievementDescriptions(int size)
        {
            s_AchievementDescriptions = new AchievementDescription[Math.Max(size, 0)];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            if (number >= 0 && number < s_AchievementDescriptions.Length)
                s_AchievementDescriptions[number] = data.ToAchievementDescription();
            else
                Debug.Log("Failed to set achievement description " + number);
        }

        static void SetAchievementDescriptionImage(Texture texture, int number)
        {
            if (number >= 0 && number < s_AchievementDescriptions.Length && s_AchievementDescriptions[number] != null)
                s_AchievementDescriptions[number].SetImage(texture);
            else
                Debug.Log("Failed to set the image of achievement description " + number);
        }

        static void TriggerAchievementDescriptionCallback()
        {
            Action<IAchievementDescription[]> callback = s_AchievementDescriptionLoaderCallback;
            s_AchievementDescriptionLoaderCallback = null;
            if (callback != null)
                callback(s_AchievementDescriptions);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            Achievement[] achievements = new Achievement[result == null ? 0 : result.Length];
            for (int i = 0; i < achievements.Length; ++i)
                achievements[i] = result[i].ToAchievement();
            Action<IAchievement[]> callback = s_AchievementLoaderCallback;
            s_AchievementLoaderCallback = null;
            if (callback != null)
                callback(achievements);
        }

        static void ProgressCallbackWrapper(int success)
        {
            Action<bool> callback = s_ProgressCallback;
            s_ProgressCallback = null;
            if (callback != null)
                callback(success == 1);
        }

        static void ScoreCallbackWrapper(int success)
        {
            Action<bool> callback = s_ScoreCallback;
            s_ScoreCallback = null;
            if (callback != null)
                callback(success == 1);
        }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            Score[] scores = new Score[result == null ? 0 : result.Length];
            for (int i = 0; i < scores.Length; ++i)
                scores[i] = result[i].ToScore();
            Action<IScore[]> callback = s_ScoreLoaderCallback;
            s_ScoreLoaderCallback = null;
            if (callback != null)
                callback(scores);
        }

        static void LeaderboardCallbackWrapper(int result)
        {
            // Finished loads give their engine handles back.
            s_Leaderboards.RemoveAll(gc =>
            {
                if (gc.Loading())
                    return false;
                gc.Dispose();
                return true;
            });
            Action<bool> callback = s_LeaderboardCallback;
            s_LeaderboardCallback = null;
            if (callback != null)
                callback(result == 1);
        }

        static void TriggerResetAchievementCallback(int result)
        {
            Action<bool> callback = s_ResetAchievements;
            s_ResetAchievements = null;
            if (callback != null)
                callback(result == 1);
        }

        /// Drops the leaderboards whose loads are over (their handles go with them).
        public static void ClearLeaderboards()
        {
            foreach (GcLeaderboard gc in s_Leaderboards)
                gc.Dispose();
            s_Leaderboards.Clear();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Authenticate();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Internal_Authenticated();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_UserName();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_UserID();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Internal_Underage();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Texture Internal_UserImage();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_LoadFriends();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_LoadAchievementDescriptions();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_LoadAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ReportProgress(string id, double progress);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ReportScore(long score, string category);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_LoadScores(string category);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ShowAchievementsUI();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ShowLeaderboardUI();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_LoadUsers(string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ResetAllAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ShowDefaultAchievementBanner(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);
    }
}
