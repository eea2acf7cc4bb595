public delegate void ScoreSubmittedHandler(string leaderboardId, string error);
