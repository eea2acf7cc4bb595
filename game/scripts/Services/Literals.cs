namespace Services
{
    /// The services' texts: endpoint roles, separators, markers and log lines.
    static class Literals
    {
        public const string ScoresSubmitRole = "scores.submit";
        public const string ScoresFetchRole = "scores.fetch";
        public const string PlayerSeparator = "/player/";
        public const string MountainSeparator = "/mountain/";
        public const string TimeSeparator = "/time/";
        public const string NoReplyMarker = "none";

        public const string SubmitLog = "LeaderboardService: submitting ";
        public const string FetchLog = "LeaderboardService: fetching ";
        public const string RequestFailed = "LeaderboardService: the request failed: ";
        public const string RequestTimedOut = "LeaderboardService: no answer in time from ";
        public const string NotAPlace = "LeaderboardService: the place reply is not a number: ";
        public const string NotAList = "LeaderboardService: the leaderboard reply is not JSON: ";
        public const string NoService = "LeaderboardService: no service awake; nothing is sent";
    }
}
