using System;
using System.Collections.Generic;
using VeltoEngine;
using VeltoEngine.SocialPlatforms;

namespace VeltoTests
{
    /// A user and a leaderboard of another platform than the in-memory one.
    public class ForeignUser : UserProfile, ILocalUser
    {
        public void Authenticate(Action<bool> callback) {}
        public void LoadFriends(Action<bool> callback) {}
        public IUserProfile[] friends { get { return new IUserProfile[0]; } }
        public bool authenticated { get { return true; } }
        public bool underage { get { return false; } }
    }

    public class ForeignBoard : ILeaderboard
    {
        public void SetUserFilter(string[] userIDs) {}
        public void LoadScores(Action<bool> callback) {}
        public bool loading { get { return false; } }
        public string id { get; set; }
        public UserScope userScope { get; set; }
        public VeltoEngine.SocialPlatforms.Range range { get; set; }
        public TimeScope timeScope { get; set; }
        public IScore localUserScore { get { return null; } }
        public uint maxRange { get { return 0; } }
        public IScore[] scores { get { return new IScore[0]; } }
        public string title { get { return ""; } }
    }

    /// The in-memory platform as a script reaches it, through SocialAccess
    /// and the platform's objects. Every answer is a line of text.
    public static class LocalSocialProbe
    {
        const string kBoard = "mountain.times";
        static List<string> s_Calls = new List<string>();

        static string Try(Func<string> answer)
        {
            try { return answer(); }
            catch (Exception e) { return e.GetType().Name; }
        }

        public static void Install()
        {
            SocialAccess.Platform = new Local();
        }

        static string Scores(IScore[] scores)
        {
            List<string> parts = new List<string>();
            foreach (IScore score in scores)
                parts.Add(score.value + "#" + score.rank + "@" + score.userID);
            return string.Join(" ", parts.ToArray());
        }

        /// Requests made before the local user signs in answer nothing.
        public static string BeforeAuthentication()
        {
            s_Calls.Clear();
            SocialAccess.LoadAchievements(a => s_Calls.Add("achievements"));
            SocialAccess.LoadAchievementDescriptions(d => s_Calls.Add("descriptions"));
            SocialAccess.ReportProgress("summit", 10.0, ok => s_Calls.Add("progress"));
            SocialAccess.ReportScore(10, kBoard, ok => s_Calls.Add("score"));
            SocialAccess.LoadScores(kBoard, s => s_Calls.Add("scores"));
            SocialAccess.LoadUsers(new string[] { "1001" }, u => s_Calls.Add("users"));
            SocialAccess.LocalUser.LoadFriends(ok => s_Calls.Add("friends"));
            ILeaderboard board = SocialAccess.CreateLeaderboard();
            board.LoadScores(ok => s_Calls.Add("board"));
            return string.Join(",", s_Calls.ToArray()) + "|" + board.loading + "|" + SocialAccess.LocalUser.authenticated;
        }

        public static string Authenticate()
        {
            bool answer = false;
            SocialAccess.LocalUser.Authenticate(ok => answer = ok);
            ILocalUser user = SocialAccess.LocalUser;
            return answer + "," + user.authenticated + "," + user.underage + "," + user.id + "," + user.userName + "," +
                (user.image == null) + "," + (user == new Local().LocalUser);
        }

        static string Lattice(Texture2D texture)
        {
            char[] cells = new char[texture.width * texture.height];
            for (int y = 0; y < texture.height; ++y)
            {
                for (int x = 0; x < texture.width; ++x)
                {
                    Color pixel = texture.GetPixel(x, y);
                    bool white = pixel.r > 0.99f && pixel.g > 0.99f && pixel.b > 0.99f;
                    bool gray = Mathf.Abs(pixel.r - 0.5f) < 0.01f && Mathf.Abs(pixel.b - 0.5f) < 0.01f;
                    cells[y * texture.width + x] = white ? 'W' : gray ? 'G' : '?';
                }
            }
            return new string(cells);
        }

        /// The placeholder image of the sign-in, as its rows of white (W) and
        /// gray (G) from the bottom; whether the samples share it; and the
        /// images of players made without one.
        public static string Images()
        {
            Texture2D image = (Texture2D)SocialAccess.LocalUser.image;
            bool shared = true;
            SocialAccess.LocalUser.LoadFriends(ok => {});
            foreach (IUserProfile friend in SocialAccess.LocalUser.friends)
                shared &= friend.image == image;
            SocialAccess.LoadAchievementDescriptions(descriptions => {
                foreach (IAchievementDescription description in descriptions)
                    shared &= description.image == image;
            });
            UserProfile plain = new UserProfile();
            UserProfile named = new UserProfile("Tarn Lee", "1010", true);
            return image.width + "x" + image.height + ":" + Lattice(image) + "|" + shared + "|" +
                plain.image.width + "x" + plain.image.height + "|" +
                named.image.width + "x" + named.image.height + "," + named.state + "," + named.isFriend + "," + named.id;
        }

        /// The sample set one authentication brings.
        public static string SampleData()
        {
            List<string> parts = new List<string>();
            SocialAccess.LocalUser.LoadFriends(ok => parts.Add("friends loaded " + ok));
            IUserProfile[] friends = SocialAccess.LocalUser.friends;
            List<string> names = new List<string>();
            foreach (IUserProfile friend in friends)
                names.Add(friend.id + ":" + friend.isFriend + ":" + friend.state);
            parts.Add(string.Join(" ", names.ToArray()));

            SocialAccess.LoadUsers(new string[] { "1004", "1001", "1005", "nobody" }, users => {
                List<string> found = new List<string>();
                foreach (IUserProfile user in users)
                    found.Add(user.id + ":" + user.isFriend + ":" + user.state);
                parts.Add(string.Join(" ", found.ToArray()));
            });
            SocialAccess.LoadAchievementDescriptions(descriptions => {
                int points = 0;
                foreach (IAchievementDescription description in descriptions)
                    points += description.points;
                parts.Add(descriptions.Length + " descriptions, " + points + " points");
            });
            SocialAccess.LoadAchievements(achievements => parts.Add(achievements.Length + " achievements"));
            SocialAccess.LoadScores(kBoard, scores => parts.Add(Scores(scores)));
            return string.Join(";", parts.ToArray());
        }

        /// Reports in order; each report's answer and the achievements after it.
        public static string Progress(string[] ids, double[] progress)
        {
            List<string> parts = new List<string>();
            for (int i = 0; i < ids.Length; ++i)
            {
                bool answer = false;
                SocialAccess.ReportProgress(ids[i], progress[i], ok => answer = ok);
                List<string> achievements = new List<string>();
                SocialAccess.LoadAchievements(all => {
                    foreach (IAchievement achievement in all)
                        achievements.Add(achievement.id + "=" + achievement.percentCompleted + (achievement.completed ? "!" : "") +
                                         (achievement.hidden ? "h" : ""));
                });
                parts.Add(answer + ":" + string.Join(" ", achievements.ToArray()));
            }
            return string.Join(";", parts.ToArray());
        }

        /// A new score, then the leaderboard loaded as an object.
        public static string ReportAndLoad(long value)
        {
            bool reported = false;
            SocialAccess.ReportScore(value, kBoard, ok => reported = ok);
            ILeaderboard board = SocialAccess.CreateLeaderboard();
            board.id = kBoard;
            bool loaded = false;
            board.LoadScores(ok => loaded = ok);
            IScore local = board.localUserScore;
            return reported + "," + loaded + "," + board.title + "," + board.maxRange + "," + board.loading + "|" +
                Scores(board.scores) + "|" + local.value + "@" + local.userID + "#" + local.rank;
        }

        public static string MissingBoard()
        {
            bool reported = true;
            SocialAccess.ReportScore(1, "nowhere", ok => reported = ok);
            int count = -1;
            SocialAccess.LoadScores("nowhere", scores => count = scores.Length);
            ILeaderboard board = SocialAccess.CreateLeaderboard();
            board.id = "nowhere";
            bool loaded = false;
            board.LoadScores(ok => loaded = ok);
            return reported + "," + count + "," + loaded + "," + board.scores.Length;
        }

        public static string ForeignObjects()
        {
            Local platform = new Local();
            string user = Try(() => { platform.Authenticate(new ForeignUser(), null); return "accepted"; });
            string friends = Try(() => { platform.LoadFriends(new ForeignUser(), null); return "accepted"; });
            string board = Try(() => { platform.LoadScores(new ForeignBoard(), null); return "accepted"; });
            return user + "," + friends + "," + board;
        }

        public static string Creations()
        {
            IAchievement achievement = SocialAccess.CreateAchievement();
            ILeaderboard board = SocialAccess.CreateLeaderboard();
            SocialAccess.ShowAchievementsUI();
            SocialAccess.ShowLeaderboardUI();
            return achievement.GetType().Name + "," + board.GetType().Name;
        }
    }
}
