using System.Collections;
using VeltoEngine;

namespace Misc
{
    /// A developer's panel over the Game Center binding: authenticate, show a
    /// leaderboard, submit a score, report an achievement, reset them all.
    /// Test scenes only (it resets every achievement); the shipped scenes hold none.
    public class GameCenterTestPanel : MonoBehaviour
    {
        const string LeaderboardId = "test.leaderboard";
        const string AchievementId = "test.achievement";
        const string AuthenticatedLine = "GameCenterTestPanel: authenticated ";
        const string ScoreLine = "GameCenterTestPanel: score submitted ";
        const string AchievementLine = "GameCenterTestPanel: achievement reported ";
        const string ResetLine = "GameCenterTestPanel: achievements reset ";

        void Start()
        {
            Authenticate();
            SubscribeEvents();
            DelayedSubscribe();
        }

        public void Authenticate()
        {
            KTGameCenter.Instance.AuthenticateLocalUser();
        }

        public void DelayedSubscribe()
        {
            StartCoroutine(SubscribeLater());
        }

        IEnumerator SubscribeLater()
        {
            yield return new WaitForSeconds(0.5f);
            SubscribeEvents();
        }

        public void SubscribeEvents()
        {
            KTGameCenter centre = KTGameCenter.Instance;
            centre.AuthenticationEvent += OnAuthenticated;
            centre.ScoreSubmittedEvent += OnScoreSubmitted;
            centre.AchievementSubmittedEvent += OnAchievementSubmitted;
            centre.AchievementResetEvent += OnAchievementsReset;
        }

        void OnGUI()
        {
            GUI.skin.button.fontSize = 20;
            KTGameCenter centre = KTGameCenter.Instance;
            if (GUI.Button(new Rect(10, 150, 300, 60), "Show leaderboard"))
                centre.ShowLeaderboard(LeaderboardId);
            if (GUI.Button(new Rect(10, 250, 250, 60), "Submit 110"))
                centre.SubmitScore(110, LeaderboardId);
            if (GUI.Button(new Rect(300, 250, 250, 60), "Report achievement"))
                centre.SubmitAchievement(100, AchievementId, true);
            if (GUI.Button(new Rect(10, 350, 300, 60), "Reset achievements"))
                centre.ResetAchievements();
        }

        void OnAuthenticated(string text)
        {
            Debug.Log(AuthenticatedLine + text);
            StartCoroutine(LogPlayer());
        }

        IEnumerator LogPlayer()
        {
            yield return new WaitForSeconds(1f);
            KTGameCenter centre = KTGameCenter.Instance;
            Debug.Log("GameCenterTestPanel: player " + centre.PlayerId + " alias " + centre.Alias + " name " +
                      centre.DisplayName);
        }

        void OnScoreSubmitted(string leaderboardId, string error)
        {
            Debug.Log(ScoreLine + leaderboardId + " " + error);
        }

        void OnAchievementSubmitted(string achievementId, string error)
        {
            Debug.Log(AchievementLine + achievementId + " " + error);
        }

        void OnAchievementsReset(string error)
        {
            Debug.Log(ResetLine + error);
        }
    }
}
